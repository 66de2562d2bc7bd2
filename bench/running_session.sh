# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# The session the running-program benchmarks measure in, sourced by them: a private Xvfb with
# openbox, a private PulseAudio server whose default source is the monitor of a null sink that a
# 1 kHz sine plays into, and instances of the program recording from it, each with a home and
# runtime directory of its own. Everything lives in one temporary directory and is stopped when
# the sourcing script exits. Sourcing only defines; the script calls begin_session first.
#
# Needs: Xvfb, openbox, xdotool, xprop, pulseaudio, pactl, pacat, perl.

readonly kScreen=2560x1600x24
# The main window's caption (the application's title, on its hidden leader window, has a capital A).
readonly kWindowName="Spectrum analysis"
readonly kToneHz=1000
readonly kToneAmplitude=8192
readonly kRate=44100
readonly kServerStartSeconds=20
readonly kWindowWaitSeconds=20
readonly kRecordingWaitSeconds=10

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

# User + system CPU time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Run time of each thread of a process so far, and how many times it has been given a CPU (after
# each wake-up, and again after each time another task took the CPU from it): one
# "nanoseconds times name" line each.
thread_times() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s\n' "$(cut -d' ' -f1,3 "$task/schedstat")" "$(cat "$task/comm")"
    done 2>/dev/null
}

# Stops what the session started, last started first, and removes its directory.
end_session() {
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
# Every process started in the background goes into $pids.
begin_session() {
    work=$(mktemp -d "$1")
    pids=()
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

# Starts a PulseAudio daemon with its own defaults in the directory $1, loading the modules read
# from standard input and then its socket there; exports PULSE_SERVER and PULSE_CLIENTCONFIG for
# it, sets $pulse_pid and returns once it answers.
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
    export PULSE_SERVER="unix:$dir/native"
    export PULSE_CLIENTCONFIG="$dir/client.conf"
    wait_for "$kServerStartSeconds" pactl info || { cat "$dir/daemon.log" >&2; exit 1; }
}

# Starts the audio server, a null sink whose monitor is the default source, and exports
# PULSE_SERVER and PULSE_CLIENTCONFIG for it; then plays the sine into the sink in a loop.
# With the server's own defaults, as on a desktop: sound reaches clients through shared memory.
start_sound_server() {
    start_pulse_daemon "$work/pulse" <<EOF
load-module module-null-sink sink_name=nul
set-default-sink nul
set-default-source nul.monitor
EOF
    pids+=("$pulse_pid")

    # Ten periods of the sine (441 samples) repeat without a seam; played in a loop into the sink.
    perl -e 'print pack("s<*", map { my $v = $ARGV[0] * sin(2 * 3.14159265358979 * $ARGV[1] * $_ / $ARGV[2]);
        int($v + ($v < 0 ? -0.5 : 0.5)) } 0 .. 441 * 100 - 1)' "$kToneAmplitude" "$kToneHz" "$kRate" \
        >"$work/tone.s16le"
    mkfifo "$work/tone.fifo"
    sh -c 'while cat "$1"; do :; done' feeder "$work/tone.s16le" >"$work/tone.fifo" &
    pids+=("$!")
    pacat --playback --raw -d nul --format=s16le --rate="$kRate" --channels=1 <"$work/tone.fifo" \
        >"$work/playback.log" 2>&1 &
    pids+=("$!")
}

# Starts the program $1 with a home and runtime directory of its own under $work/$2 (its output
# goes to $work/$2/program.log); sets $program_pid and $program_started ($EPOCHREALTIME just
# before the start).
start_program() {
    local program=$1 dir="$work/$2"
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/runtime"
    # shellcheck disable=SC2034  # read by the sourcing script
    program_started=$EPOCHREALTIME
    env HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
        XDG_CACHE_HOME="$dir/home/.cache" DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/runtime/no-bus" \
        QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" >"$dir/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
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

recording_streams() { pactl list short source-outputs | wc -l; }
# Succeeds once there are more recording streams than $1.
streams_above() { (($(recording_streams) > $1)); }

# Starts recording in the main window $1 (Alt+S is the Start button's accelerator) of the program
# whose output went to the log $2, and waits for its stream to appear on the sound server.
start_recording() {
    local before
    before=$(recording_streams)
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key --window "$1" alt+s
    wait_for "$kRecordingWaitSeconds" streams_above "$before" \
        || { echo "the program did not start recording" >&2; cat "$2" >&2; exit 1; }
}
