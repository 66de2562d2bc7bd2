# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# The session the running-program benchmarks measure in, sourced by them: a private Xvfb with
# openbox; private sound servers with the defaults a desktop has (PulseAudio's stereo 44.1 kHz;
# PipeWire's stereo 48 kHz graph with WirePlumber and its PulseAudio service on a private D-Bus
# bus), each in a runtime directory of its own, with a null sink whose monitor is the default
# source and a player streaming a 1 kHz sine into the default sink as a music player does; and
# instances of the program recording from it, each with a home and runtime directory of its own.
# Everything lives in one temporary directory and is stopped when the sourcing script exits.
# Sourcing only defines; the script calls begin_session first.
#
# What a script starts for one sound server goes into $phase_pids and is stopped by end_phase, so
# the servers can be measured one after the other under the same X server.
#
# Needs: Xvfb, openbox, xdotool, xprop, pulseaudio, pipewire, wireplumber, pipewire-pulse,
# dbus-daemon, pw-profiler, pactl, pacat, perl, taskset.

readonly kScreen=2560x1600x24
# The main window's caption (the application's title, on its hidden leader window, has a capital A).
readonly kWindowName="Spectrum analysis"
readonly kToneHz=1000
readonly kToneAmplitude=8192
readonly kToneRate=44100
# A music player asks for about this much latency: the server tops its buffer up a few times a
# second, and never makes the graph run faster for it.
readonly kPlayerLatencyMs=100
readonly kPipeWireRate=48000
readonly kServerStartSeconds=20
readonly kWindowWaitSeconds=20
readonly kRecordingWaitSeconds=10
# How long the graph is watched for its quantum.
readonly kProfileSeconds=1.2

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local limit=$1
    shift
    local deadline=$(($(now_ms) + limit * 1000))
    until "$@" >/dev/null 2>&1; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.02
    done
}

# Run time of each thread of a process so far, and how many times it has been given a CPU (after
# each wake-up, and again after each time another task took the CPU from it): one
# "nanoseconds times name" line each. Threads a library starts often keep the process's name, so
# the main thread's name is followed by "(main)". Read with the shell's own builtins: a process
# started per thread would make the snapshot last long enough to skew the share of a window it
# bounds.
thread_times() {
    local task run_time times name
    for task in /proc/"$1"/task/*; do
        # A thread that ends meanwhile is left out.
        if { read -r run_time _ times <"$task/schedstat" && read -r name <"$task/comm"; } \
            2>/dev/null; then
            [[ ${task##*/} != "$1" ]] || name+=" (main)"
            echo "$run_time $times $name"
        fi
    done
}

# Nanoseconds each of the processes given has run so far, one line each, all its threads counted,
# those that have ended too: the process's CPU-time clock (as clock_getcpuclockid gives it), read
# from the scheduler's own accounting. The clock ticks of /proc/PID/stat are 10 ms each, too
# coarse for processes that run a few tenths of a second in a measuring window, and summing the
# threads alive at each end of a window loses the time of those that ended within it.
run_ns() {
    perl -MTime::HiRes=clock_gettime -e '
        for my $pid (@ARGV) {
            my $clock = do { use integer; ((~($pid + 0)) << 3) | 2 };
            my $seconds = clock_gettime($clock);
            print $seconds >= 0 ? sprintf("%.0f\n", $seconds * 1e9) : "-\n";
        }' "$@"
}

# The machine's load average of the last one, five and fifteen minutes, and its number of cores.
load_average() { echo "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc --all) cores"; }

# Blocks of 2048 samples at 44.1 kHz.
readonly kBlocksPerSecond=21.533

# Share of one core, in per cent, of $1 nanoseconds of CPU time over $2 seconds.
core_share() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.2f", 100 * ns / 1e9 / s }'; }

# The voluntary context switches of the process $1's main thread, the GUI thread, so far.
gui_switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/task/$1/status"; }

# How many of $1 events over $2 seconds come to a block.
per_block() { awk -v n="$1" -v s="$2" -v b="$kBlocksPerSecond" 'BEGIN { printf "%.2f", n / s / b }'; }

# The CPUs this script, and so everything it starts, may run on (as taskset -c lists them).
cpus_allowed() { taskset -pc $$ | sed 's/.*: //'; }

# The cost benchmarks run on one CPU unless told otherwise: on a virtual machine a wake-up that
# crosses from one virtual CPU to another costs several times one that stays, and the scheduler
# moves the threads between CPUs every few tens of seconds, so figures taken on several CPUs
# depend on where the threads happened to run. Runs the script again as "$@" on the last CPU it
# may use (the one it was given, when started on one), unless SPECTRUM_BENCH_ALL_CPUS=1.
readonly kPinnedMark=SPECTRUM_BENCH_PINNED
run_on_one_cpu() {
    [[ ${SPECTRUM_BENCH_ALL_CPUS:-0} == 1 || -n ${!kPinnedMark:-} ]] && return 0
    local cpu
    cpu=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -n1 | sed 's/.*-//')
    export "$kPinnedMark=1"
    exec taskset -c "$cpu" "$@"
}

# One line on where the script runs, and how to have it run otherwise.
describe_cpus() {
    if [[ -n ${!kPinnedMark:-} ]]; then
        echo "runs on one CPU, $(cpus_allowed), through taskset, as its figures are compared;" \
            "SPECTRUM_BENCH_ALL_CPUS=1 runs it on every CPU, as users' desktops do"
    else
        echo "CPUs it runs on: $(cpus_allowed) (of $(nproc --all))"
    fi
}

# "met" when the figure $1 is at most the target $2, "MISSED" otherwise (also for a figure "-").
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v != "-" && v <= t ? "met" : "MISSED") }'; }

# The last line of a benchmark: whether every target was met, as $1 ("yes" or "no") says.
print_verdict() {
    if [[ $1 == yes ]]; then
        echo "verdict: every target met"
    else
        echo "verdict: a target MISSED"
    fi
}

# Stops the processes of $phase_pids, last started first, and forgets them.
end_phase() {
    local i
    for ((i = ${#phase_pids[@]} - 1; i >= 0; i--)); do
        kill "${phase_pids[i]}" 2>/dev/null || true
    done
    for i in "${phase_pids[@]}"; do
        wait "$i" 2>/dev/null || true
    done
    phase_pids=()
}

# Stops the processes given and forgets them, so that nothing is signalled again later by an id
# that may have been reused.
stop_and_forget() {
    kill "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
    local pid gone kept
    for gone in "$@"; do
        kept=()
        for pid in "${phase_pids[@]}"; do [[ $pid == "$gone" ]] || kept+=("$pid"); done
        phase_pids=("${kept[@]}")
        kept=()
        for pid in "${pids[@]}"; do [[ $pid == "$gone" ]] || kept+=("$pid"); done
        pids=("${kept[@]}")
    done
}

# Stops what the session started, last started first, and removes its directory.
end_session() {
    end_phase
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

# Makes the session's directory ($work) from the template $1 and stops everything at exit.
# Every process started in the background goes into $pids, or into $phase_pids when it belongs
# to one sound server's phase.
begin_session() {
    work=$(mktemp -d "$1")
    pids=()
    phase_pids=()
    trap end_session EXIT
}

# Starts Xvfb and openbox; sets $xvfb to the X server's process id and exports DISPLAY.
start_x_server() {
    mkdir -p "$work/x"
    Xvfb -displayfd 3 -screen 0 "$kScreen" -nolisten tcp -noreset 3>"$work/x/display" \
        >"$work/x/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    wait_for "$kServerStartSeconds" grep -q . "$work/x/display" \
        || { cat "$work/x/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/x/display")"
    export DISPLAY

    cat >"$work/x/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
</openbox_config>
EOF
    HOME="$work/x" XDG_CONFIG_HOME="$work/x" XDG_RUNTIME_DIR="$work/x" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/x/no-bus" \
        openbox --sm-disable --config-file "$work/x/openbox.xml" >"$work/x/openbox.log" 2>&1 &
    pids+=("$!")
    wait_for "$kServerStartSeconds" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || { cat "$work/x/openbox.log" >&2; exit 1; }
}

# --- Sound servers -------------------------------------------------------------------------------
# Each start function leaves, for the script's own tools (pactl, pacat), PULSE_SERVER and
# PULSE_CLIENTCONFIG exported, and sets:
#   $sound_servers          the server's processes, "name:pid" each, in the order they started;
#   $program_environment    env(1) arguments that point the program at the server as a desktop
#                           session does.
sound_servers=()
program_environment=()

# Starts a PulseAudio daemon with its own defaults in the directory $1, loading the modules read
# from standard input and then its socket there; sets $pulse_pid and returns once it answers. The
# program finds it through PULSE_SERVER, which makes it use its PulseAudio driver.
start_pulse_daemon() {
    local dir="$1"
    mkdir -p "$dir"
    chmod 700 "$dir"
    {
        cat
        echo "load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native"
    } >"$dir/default.pa"
    echo "autospawn = no" >"$dir/client.conf"
    env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" \
        PULSE_RUNTIME_PATH="$dir" PULSE_STATE_PATH="$dir" \
        pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 \
        --use-pid-file=no --realtime=no --high-priority=no --log-target=stderr \
        -F "$dir/default.pa" >"$dir/daemon.log" 2>&1 &
    pulse_pid=$!
    phase_pids+=("$pulse_pid")
    sound_servers=("pulseaudio:$pulse_pid")
    export PULSE_SERVER="unix:$dir/native"
    export PULSE_CLIENTCONFIG="$dir/client.conf"
    export PULSE_COOKIE="$dir/cookie"
    program_environment=()
    wait_for "$kServerStartSeconds" pactl info || { cat "$dir/daemon.log" >&2; exit 1; }
}

# Starts a session bus, PipeWire (its stereo 48 kHz graph), WirePlumber and PipeWire's PulseAudio
# service in the directory $1, with their runtime directory $1/runtime ($pipewire_runtime), and
# returns once the PulseAudio service answers. The program is started as in a desktop session
# whose PipeWire runs in that runtime directory: without PULSE_SERVER, so a build with the native
# PipeWire driver takes it, and with PulseAudio's runtime path at the service's socket, so an
# older build reaches the same graph through the PulseAudio service.
start_pipewire_stack() {
    local dir="$1"
    pipewire_runtime="$dir/runtime"
    local name
    for name in runtime home config state data; do
        mkdir -p "$dir/$name"
        chmod 700 "$dir/$name"
    done
    # The private WirePlumber opens none of the machine's devices and has no logind module (it
    # comes only with the Bluetooth monitor). The system's 50-*-config.lua files switch the
    # monitors on and its 90-enable-all.lua starts them, so these go between the two.
    local wireplumber="$dir/config/wireplumber"
    mkdir -p "$wireplumber/main.lua.d" "$wireplumber/bluetooth.lua.d"
    printf '%s\n' "alsa_monitor.enabled = false" "v4l2_monitor.enabled = false" \
        "libcamera_monitor.enabled = false" >"$wireplumber/main.lua.d/60-no-devices.lua"
    echo "bluez_monitor.enabled = false" >"$wireplumber/bluetooth.lua.d/60-no-bluetooth.lua"
    echo "autospawn = no" >"$dir/client.conf"

    local environment=(env -i PATH="$PATH" HOME="$dir/home" XDG_RUNTIME_DIR="$pipewire_runtime"
        PIPEWIRE_RUNTIME_DIR="$pipewire_runtime" XDG_CONFIG_HOME="$dir/config"
        XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$pipewire_runtime/bus"
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$pipewire_runtime/no-system-bus")
    "${environment[@]}" dbus-daemon --session --nofork --nopidfile \
        --address="unix:path=$pipewire_runtime/bus" >"$dir/dbus-daemon.log" 2>&1 &
    phase_pids+=("$!")
    wait_for "$kServerStartSeconds" test -S "$pipewire_runtime/bus" \
        || { cat "$dir/dbus-daemon.log" >&2; exit 1; }
    # WirePlumber and the PulseAudio service end at once when they find no PipeWire socket.
    "${environment[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
    phase_pids+=("$!")
    sound_servers=("pipewire:$!")
    wait_for "$kServerStartSeconds" test -S "$pipewire_runtime/pipewire-0" \
        || { cat "$dir/pipewire.log" >&2; exit 1; }
    for name in wireplumber pipewire-pulse; do
        "${environment[@]}" "$name" >"$dir/$name.log" 2>&1 &
        phase_pids+=("$!")
        sound_servers+=("$name:$!")
    done
    export PULSE_SERVER="unix:$pipewire_runtime/pulse/native" PULSE_CLIENTCONFIG="$dir/client.conf"
    export PULSE_COOKIE="$dir/cookie"
    program_environment=(-u PULSE_SERVER PIPEWIRE_RUNTIME_DIR="$pipewire_runtime"
        PULSE_RUNTIME_PATH="$pipewire_runtime/pulse")
    wait_for "$kServerStartSeconds" pactl info || { cat "$dir"/*.log >&2; exit 1; }
}

# Makes $2 the server's default of kind $1 ("sink" or "source"). On PipeWire the default holds
# once WirePlumber has made the session's metadata and follows it, so it is set until it does.
set_default() {
    local kind=$1 name=$2
    local deadline=$(($(now_ms) + kServerStartSeconds * 1000))
    until [[ $(pactl "get-default-$kind") == "$name" ]]; do
        (($(now_ms) < deadline)) || { echo "$name does not become the default $kind" >&2; exit 1; }
        pactl "set-default-$kind" "$name" >/dev/null 2>&1 || true
        sleep 0.05
    done
}

# Starts the sound server $1 ("pulseaudio" or "pipewire") in $work/$1 with a null sink called nul
# at the server's defaults (stereo; 44.1 kHz on PulseAudio, PipeWire's 48 kHz graph) as the
# default sink, and its monitor as the default source, as a desktop with one sound card has; sets
# $sound_server_label to the server's description.
# shellcheck disable=SC2034  # $sound_server_label is read by the sourcing script
start_desktop_audio() {
    case $1 in
    pulseaudio)
        start_pulse_daemon "$work/pulseaudio" <<EOF
load-module module-null-sink sink_name=nul
EOF
        sound_server_label="PulseAudio $(pulseaudio --version | awk '{ print $2 }')"
        sound_server_label+=", stereo 44.1 kHz null sink"
        ;;
    pipewire)
        start_pipewire_stack "$work/pipewire"
        pactl load-module module-null-sink sink_name=nul >/dev/null
        sound_server_label="PipeWire $(pipewire --version | awk '/^Linked/ { print $NF }')"
        sound_server_label+=" with WirePlumber and pipewire-pulse, stereo 48 kHz null sink"
        ;;
    *) echo "unknown sound server $1" >&2; exit 1 ;;
    esac
    set_default sink nul
    set_default source nul.monitor
}

# Process id of the sound server's process called $1, or nothing.
sound_server_pid() {
    local entry
    for entry in "${sound_servers[@]}"; do
        [[ ${entry%%:*} == "$1" ]] && echo "${entry#*:}"
    done
    return 0
}

# The inputs a benchmark can record, each what the player streams into the default sink:
#   silence  digital zero;
#   tone     a 1 kHz sine at -12 dBFS: its trace changes a few columns a block;
#   music    music-like sound: pink noise at about -20 dBFS RMS with four tones over it (110 Hz,
#            440 Hz, 1.76 kHz and 5 kHz, each at -30 dBFS), peaks near -7 dBFS: a broadband
#            spectrum whose trace changes across the whole plot on every block, as a microphone's
#            or a record's does;
#   noise    white noise at full scale: the worst case.
# Every input is made here from a fixed seed; nothing is downloaded.
readonly kInputs="silence tone music noise"
readonly kMusicNoiseRms=3277
readonly kMusicToneAmplitude=1036
readonly kMusicToneHz="110 440 1760 5000"

# A name of $kInputs for the input $1, or an error for anything else.
check_inputs() {
    local input
    for input in "$@"; do
        [[ " $kInputs " == *" $input "* ]] \
            || { echo "unknown input '$input': choose among $kInputs" >&2; exit 1; }
    done
}

# What the input $1 is, for the figures' headings.
input_label() {
    case $1 in
    silence) echo "silence" ;;
    tone) echo "a $kToneHz Hz sine" ;;
    music) echo "music-like sound (pink noise at -20 dBFS RMS with four tones)" ;;
    noise) echo "white noise at full scale" ;;
    esac
}

# Writes ten seconds of the input $1 to standard output: stereo 44.1 kHz s16le, both channels the
# same, so the mono the program records has the input's level. Ten seconds repeat with no seam
# for the sine, and the loop starts cat once per ten seconds.
make_input() {
    # shellcheck disable=SC2086  # the tones' frequencies, one argument each
    perl -e '
        my ($kind, $rate, $tone_amplitude, $tone_hz, $noise_rms, $music_amplitude, @music_hz)
            = @ARGV;
        my $count = $rate * 10;
        my $pi = 3.14159265358979;
        my @mono;
        srand(33);
        if ($kind eq "silence") {
            @mono = (0) x $count;
        } elsif ($kind eq "tone") {
            @mono = map { $tone_amplitude * sin(2 * $pi * $tone_hz * $_ / $rate) } 0 .. $count - 1;
        } elsif ($kind eq "noise") {
            @mono = map { int(rand(65536)) - 32768 } 1 .. $count;
        } else {
            # White noise through a three-pole filter whose response falls 3 dB an octave.
            my ($b0, $b1, $b2, $sum) = (0, 0, 0, 0);
            for (1 .. $count) {
                my $white = 2 * rand() - 1;
                $b0 = 0.99765 * $b0 + $white * 0.0990;
                $b1 = 0.96300 * $b1 + $white * 0.2965;
                $b2 = 0.57000 * $b2 + $white * 1.0526;
                my $pink = $b0 + $b1 + $b2 + $white * 0.1848;
                push @mono, $pink;
                $sum += $pink * $pink;
            }
            my $scale = $noise_rms / sqrt($sum / $count);
            for my $i (0 .. $count - 1) {
                $mono[$i] *= $scale;
                $mono[$i] += $music_amplitude * sin(2 * $pi * $_ * $i / $rate) for @music_hz;
            }
        }
        print pack("s<*", map {
            my $s = int($_ + ($_ < 0 ? -0.5 : 0.5));
            $s = $s > 32767 ? 32767 : $s < -32768 ? -32768 : $s;
            ($s, $s) } @mono)' \
        "$1" "$kToneRate" "$kToneAmplitude" "$kToneHz" "$kMusicNoiseRms" "$kMusicToneAmplitude" \
        $kMusicToneHz
}

# Starts the player: the input $1 (tone when not given), stereo at 44.1 kHz as music comes,
# streamed in a loop into the default sink with a music player's latency; sets $player_pids.
start_player() {
    local input=${1:-tone}
    if [[ ! -e $work/$input.s16le ]]; then
        make_input "$input" >"$work/$input.s16le"
        mkfifo "$work/$input.fifo"
    fi
    sh -c 'while cat "$1"; do :; done' feeder "$work/$input.s16le" >"$work/$input.fifo" &
    player_pids=("$!")
    pacat --playback --raw --format=s16le --rate="$kToneRate" --channels=2 \
        --latency-msec="$kPlayerLatencyMs" <"$work/$input.fifo" >"$work/player.log" 2>&1 &
    player_pids+=("$!")
    phase_pids+=("${player_pids[@]}")
}

stop_player() { stop_and_forget "${player_pids[@]}"; }

# The quantum, in frames, the PipeWire graph in $pipewire_runtime ran at over about a second, as
# its profiler reports each cycle of the driving node (column 4 of pw-profiler's lines is the
# driver's period in microseconds; quantum = period x rate); the values seen, the most frequent
# first, or "idle" when the graph ran no cycle.
graph_quantum() {
    local dir="$work/profile"
    mkdir -p "$dir"
    rm -f "$dir/profile"
    # The profiler writes its plotting scripts into the directory it runs in.
    (cd "$dir" && PIPEWIRE_RUNTIME_DIR="$pipewire_runtime" \
        timeout -s INT "$kProfileSeconds" pw-profiler -o "$dir/profile" >/dev/null 2>&1) || true
    [[ -s $dir/profile ]] || { echo idle; return; }
    awk -v rate="$kPipeWireRate" '$4 > 0 { count[int($4 * rate / 1e6 + 0.5)]++ }
        END { for (q in count) print count[q], q }' "$dir/profile" \
        | sort -rn | awk '{ printf "%s%s", (NR > 1 ? "," : ""), $2 } END { print "" }'
}

# --- The program ---------------------------------------------------------------------------------

# Starts the program $1 with a home and runtime directory of its own under $work/$2 (its output
# goes to $work/$2/program.log), pointed at the sound server as $program_environment says; sets
# $program_pid and $program_started ($EPOCHREALTIME just before the start).
start_program() {
    local program=$1 dir="$work/$2"
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/runtime"
    # shellcheck disable=SC2034  # read by the sourcing script
    program_started=$EPOCHREALTIME
    env "${program_environment[@]}" HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
        XDG_CONFIG_HOME="$dir/home/.config" XDG_CACHE_HOME="$dir/home/.cache" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/runtime/no-bus" \
        QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" >"$dir/program.log" 2>&1 &
    program_pid=$!
    phase_pids+=("$program_pid")
}

# The main window of the program with process id $1: its viewable window of that name (the
# hidden leader window has the name too).
find_window() {
    xdotool search --all --pid "$1" --onlyvisible --name "^${kWindowName}\$" 2>/dev/null | head -n1
}
window_found() { [[ -n $(find_window "$1") ]]; }

# Waits for the main window of the program with process id $1 (whose output went to the log $2)
# and prints it.
wait_for_window() {
    wait_for "$kWindowWaitSeconds" window_found "$1" \
        || { echo "the main window did not appear" >&2; cat "$2" >&2; return 1; }
    find_window "$1"
}

# The server's recording streams, natively made ones included (PipeWire's PulseAudio service
# lists every stream of its graph).
recording_streams() { pactl list short source-outputs | wc -l; }
streams_above() { (($(recording_streams) > $1)); }
streams_below() { (($(recording_streams) < $1)); }

# Presses the key $3 in the main window $1 of the program whose output went to the log $2, and
# waits until the sound server's count of recording streams passes the test $4 (streams_above or
# streams_below) against the count before; $5 names the change for the message when it does not.
press_for_recording() {
    local window=$1 log=$2 key=$3 settled=$4 change=$5 before
    before=$(recording_streams)
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --window "$window" "$key"
    wait_for "$kRecordingWaitSeconds" "$settled" "$before" \
        || { echo "the program did not $change recording" >&2; cat "$log" >&2; exit 1; }
}

# Starts recording in the main window $1 (Alt+S is the Start button's accelerator) of the program
# whose output went to the log $2, and waits for its stream to appear on the sound server.
start_recording() { press_for_recording "$1" "$2" alt+s streams_above start; }

# Stops recording in the main window $1 (Alt+P is the Stop button's accelerator) of the program
# whose output went to the log $2, and waits for its stream to leave the sound server.
stop_recording() { press_for_recording "$1" "$2" alt+p streams_below stop; }
