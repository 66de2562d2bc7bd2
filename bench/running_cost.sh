#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the running program costs: it records from the monitor of a null sink on each private
# sound server at the defaults a desktop has (PulseAudio, stereo 44.1 kHz; PipeWire with
# WirePlumber and pipewire-pulse, its stereo 48 kHz graph), while a player streams an input into
# the sink with a music player's 100 ms of latency, under a private Xvfb with openbox. The inputs
# are silence, a 1 kHz sine, music-like sound and white noise at full scale (running_session.sh
# makes them): a tone changes a few columns of the trace a block, broadband sound all of them.
# On PipeWire the program is started as in a desktop session (no PULSE_SERVER), so a build with
# the native driver records natively and an older one through the PulseAudio service. On each
# server, for each input, it records first at the designed window size, then with a 1920 x 1080
# client area, and this prints against the targets for that input:
#   - the program's CPU time over 20 s (all its threads), as a share of one core, and how it
#     divides among the program's threads (the main thread, which is the GUI thread; the capture
#     and sound-server client threads; Qt's X event reader), with how often each thread was given
#     a CPU: on this kind of machine each time costs more than most of the work it does;
#   - the GUI thread's voluntary context switches per block (21.5 blocks a second): each is a
#     wake-up, which costs more than the block's work on this kind of machine;
#   - the X server's CPU time over the same 20 s;
#   - the program's resident memory;
#   - the time from the process's start to its main window being mapped and viewable.
# The program alone is measured here; what recording costs the sound servers and the X server
# together is bench/system_cost.sh's to measure.
# The host's speed drifts within minutes, so each size is measured over several 20 s windows in
# a row; all are printed with the machine's load average, and the targets are judged on the
# median window, whose threads are shown. Where the threads run matters too: on a virtual
# machine a wake-up from one virtual CPU to another costs several times one within a CPU, so it
# runs on one CPU (taskset) unless SPECTRUM_BENCH_ALL_CPUS=1, as bench/system_cost.sh explains,
# and says where it runs first.
# Everything it starts lives in a temporary directory, each server in its own runtime directory,
# and is stopped at the end.
#
# Usage: bench/running_cost.sh [program]   (default: build/default/src/app/spectrum-analysis)
# Needs: Xvfb, openbox, xdotool, xev, xwininfo, xprop, pulseaudio, pipewire, wireplumber,
# pipewire-pulse, dbus-daemon, pactl, pacat, perl, stdbuf, taskset.
# The session it measures in is set up by running_session.sh beside it.
# SPECTRUM_COST_SECONDS=n measures over windows of n seconds instead of 20;
# SPECTRUM_COST_WINDOWS=n measures n windows at each size instead of 3;
# SPECTRUM_COST_SERVERS=... which servers, of "pulseaudio pipewire" (default both);
# SPECTRUM_COST_INPUTS=...  which inputs, of "silence tone music noise" (default all four);
# SPECTRUM_BENCH_ALL_CPUS=1 runs on every CPU instead of one.
# Set SPECTRUM_COST_HOLD=seconds to keep everything running that long after the figures (at the
# large size, on each server, for each input), for instance to profile the program; its process
# id is printed.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/src/app/spectrum-analysis}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"
run_on_one_cpu "$0" "$@"

readonly kMeasureSeconds=${SPECTRUM_COST_SECONDS:-20}
readonly kWindows=${SPECTRUM_COST_WINDOWS:-3}
readonly kServers=${SPECTRUM_COST_SERVERS:-pulseaudio pipewire}
readonly kMeasuredInputs=${SPECTRUM_COST_INPUTS:-$kInputs}
# shellcheck disable=SC2086  # a list of names
check_inputs $kMeasuredInputs
readonly kSettleSeconds=3
readonly kStartGraceSeconds=2
readonly kDesignedWidth=761
readonly kDesignedHeight=514
readonly kLargeWidth=1920
readonly kLargeHeight=1080
# Targets, for silence, the tone and white noise.
readonly kProgramCpuDesigned=0.8
readonly kProgramCpuLarge=1.5
readonly kServerCpu=1
readonly kResidentMb=60
readonly kShownMs=300
readonly kGuiSwitchesPerBlock=1.5
# Targets with music-like sound: the program on each server, its GUI thread at each size, and
# the X server.
readonly kMusicProgramCpuPulse=0.5
readonly kMusicProgramCpuPipeWire=0.6
readonly kMusicGuiCpuDesigned=0.2
readonly kMusicGuiCpuLarge=0.4
readonly kMusicServerCpu=0.2

resident_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

begin_session /tmp/spectrum-cost-XXXXXX
start_x_server

# Events on the root window's children, each stamped as it arrives: the MapNotify of the window
# manager's frame around the main window tells when it was shown, without polling.
mkfifo "$work/x/events.fifo"
stdbuf -oL xev -root -event substructure >"$work/x/events.fifo" 2>/dev/null &
pids+=("$!")
while IFS= read -r line; do
    printf '%s %s\n' "$EPOCHREALTIME" "$line"
done <"$work/x/events.fifo" >"$work/x/events" &
pids+=("$!")
# xev has no way to say it is listening; it needs far less than this.
sleep 0.5

client_size() {
    local w h
    w=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    h=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    echo "$w $h"
}

# Measures one window: sets $app_pct, $gui_pct, $gui_switches, $x_pct and $thread_shares (a line
# per thread).
measure_window() {
    local before after started ended seconds threads0 threads1 switches0 switches1
    threads0=$(thread_times "$app")
    switches0=$(gui_switches "$app")
    mapfile -t before < <(run_ns "$app" "$xvfb")
    started=$EPOCHREALTIME
    sleep "$kMeasureSeconds"
    ended=$EPOCHREALTIME
    mapfile -t after < <(run_ns "$app" "$xvfb")
    switches1=$(gui_switches "$app")
    threads1=$(thread_times "$app")
    [[ ${after[0]} != - ]] || { echo "the program has exited" >&2; exit 1; }
    seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')
    app_pct=$(core_share $((after[0] - before[0])) "$seconds")
    x_pct=$(core_share $((after[1] - before[1])) "$seconds")
    gui_switches=$(per_block $((switches1 - switches0)) "$seconds")
    gui_pct=$(awk '$NF == "(main)" { print $1 }' <(echo "$threads0") <(echo "$threads1") \
        | awk -v s="$seconds" 'NR == 1 { first = $1 } END { printf "%.2f", ($1 - first) / 1e7 / s }')
    # Threads are told apart by name (the GUI thread is the main one), those of one name summed.
    thread_shares=$(awk -v s="$kMeasureSeconds" '{ name = $0; sub(/^[^ ]+ [^ ]+ /, "", name) }
        NR == FNR { before[name] += $1; runs_before[name] += $2; next }
        { after[name] += $1; runs_after[name] += $2 }
        END { for (name in after) if (after[name] > before[name])
            printf "      thread %-22s %6.2f %%, on a CPU %5.1f times a second\n", name,
                (after[name] - before[name]) / 1e7 / s, (runs_after[name] - runs_before[name]) / s }' \
        <(echo "$threads0") <(echo "$threads1"))
}

# Sets the targets of the input $1 on the server $2 at the size $3 ("designed" or "large"):
# $program_target, $gui_target ("-" where there is none) and $x_target.
targets_for() {
    local input=$1 server=$2 size=$3
    if [[ $input == music ]]; then
        if [[ $size == designed ]]; then
            program_target=$kMusicProgramCpuPulse
            [[ $server == pulseaudio ]] || program_target=$kMusicProgramCpuPipeWire
            gui_target=$kMusicGuiCpuDesigned
        else
            program_target=$kProgramCpuLarge
            gui_target=$kMusicGuiCpuLarge
        fi
        x_target=$kMusicServerCpu
    else
        program_target=$kProgramCpuDesigned
        [[ $size == designed ]] || program_target=$kProgramCpuLarge
        gui_target=-
        x_target=$kServerCpu
    fi
}

# Sets $judgement to "figure (target at most T unit): verdict" for the figure $1, the target $2
# and the unit $3, or to the figure alone when the target is "-"; a missed target is remembered
# for the verdict at the end.
judge() {
    local figure=$1 target=$2 unit=$3
    if [[ $target == - ]]; then
        judgement="$figure$unit (no target)"
        return
    fi
    local result
    result=$(verdict "$figure" "$target")
    [[ $result == met ]] || all_met=no
    judgement="$figure$unit (target at most $target$unit): $result"
}

# Measures one phase over its windows and prints its figures, judged on the median window against
# $program_target, $gui_target and $x_target.
measure() {
    local label=$1 input=$2
    sleep "$kSettleSeconds"
    echo "  $label, $kWindows windows of ${kMeasureSeconds} s recording $(input_label "$input"):"
    local window_number
    local -a app_figures=() x_figures=() thread_figures=() gui_figures=() switch_figures=()
    for ((window_number = 1; window_number <= kWindows; window_number++)); do
        measure_window
        printf "    window %d: program %s %%, GUI thread %s %%, X server %s %% (load average %s)\n" \
            "$window_number" "$app_pct" "$gui_pct" "$x_pct" "$(load_average)"
        app_figures+=("$app_pct")
        gui_figures+=("$gui_pct")
        switch_figures+=("$gui_switches")
        x_figures+=("$x_pct")
        thread_figures+=("$thread_shares")
    done
    # The window whose program figure is the median (the lower of the middle two, for an even
    # number of windows).
    local median
    median=$(for window_number in "${!app_figures[@]}"; do
        echo "${app_figures[window_number]} $window_number"
    done | sort -g | awk -v n="$kWindows" 'NR == int((n + 1) / 2) { print $2 }')
    local rss
    rss=$(resident_mb "$app")
    echo "    the median window, $((median + 1)):"
    judge "${app_figures[median]}" "$program_target" " %"
    echo "    program CPU:                 $judgement"
    echo "${thread_figures[median]}"
    judge "${gui_figures[median]}" "$gui_target" " %"
    echo "    GUI thread CPU:              $judgement"
    judge "${switch_figures[median]}" "$kGuiSwitchesPerBlock" ""
    echo "    GUI thread voluntary context switches a block: $judgement"
    judge "${x_figures[median]}" "$x_target" " %"
    echo "    X server CPU:                $judgement"
    judge "$rss" "$kResidentMb" " MB"
    echo "    program resident memory:     $judgement"
}

# Sizes the window to a client area of $4 x $5 (the menu bar's height $menu on top) and measures
# input $1 against the targets of size $2, under the heading $3.
measure_at() {
    xdotool windowsize --sync "$window" "$4" $(($5 + menu)) >/dev/null 2>&1 || true
    read -r width height <<<"$(client_size)"
    targets_for "$1" "$server" "$2"
    measure "$3 (window ${width} x ${height}, client area ${width} x $((height - menu)))" "$1"
}

# Measures the program on the sound server $1 ("pulseaudio" or "pipewire"), recording each input.
measure_server() {
    local server=$1
    start_desktop_audio "$server"
    echo "$sound_server_label; player: pacat --latency-msec=$kPlayerLatencyMs into the default sink"

    start_program "$program" "$server-program"
    app=$program_pid
    local log="$work/$server-program/program.log"
    # Looking for the window only once it must be there keeps the look-ups from slowing the start
    # they time.
    sleep "$kStartGraceSeconds"
    window=$(wait_for_window "$app" "$log")
    local frame shown shown_ms
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id:/ { print $4 }')
    # The window manager may give this program's frame the id an earlier program's frame had.
    shown=$(awk -v frame="$frame" -v started="$program_started" '
        $1 < started { next }
        / MapNotify event/ { stamp = $1 }
        index($0, ", window " frame ",") && stamp != "" { print stamp; exit }' "$work/x/events")
    [[ -n $shown ]] || { echo "no map event for the main window's frame $frame" >&2; exit 1; }
    shown_ms=$(awk -v a="$program_started" -v b="$shown" 'BEGIN { printf "%d", (b - a) * 1000 }')

    start_recording "$window" "$log"

    local width height menu input
    read -r width height <<<"$(client_size)"
    # The window's height holds the menu bar above the client area.
    menu=$((height - kDesignedHeight))
    judge "$shown_ms" "$kShownMs" " ms"
    echo "  window shown after the process started: $judgement"
    for input in $kMeasuredInputs; do
        start_player "$input"
        measure_at "$input" designed "designed size" "$kDesignedWidth" "$kDesignedHeight"
        measure_at "$input" large "large" "$kLargeWidth" "$kLargeHeight"
        if ((${SPECTRUM_COST_HOLD:-0} > 0)); then
            echo "  holding for $SPECTRUM_COST_HOLD s: program pid $app, X server pid $xvfb," \
                "DISPLAY $DISPLAY"
            sleep "$SPECTRUM_COST_HOLD"
        fi
        stop_player
    done
    end_phase
}

echo "program: $program"
echo "machine load average at the start: $(load_average); $(describe_cpus)"
all_met=yes
for server in $kServers; do
    measure_server "$server"
done
print_verdict "$all_met"
