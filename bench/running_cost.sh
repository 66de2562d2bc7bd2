#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the running program costs: it records a 1 kHz sine from the monitor of a null sink on each
# private sound server at the defaults a desktop has (PulseAudio, stereo 44.1 kHz; PipeWire with
# WirePlumber and pipewire-pulse, its stereo 48 kHz graph), while a player streams the sine into
# the sink with a music player's 100 ms of latency, under a private Xvfb with openbox. On PipeWire
# the program is started as in a desktop session (no PULSE_SERVER), so a build with the native
# driver records natively and an older one through the PulseAudio service. On each server it
# records first at the designed window size, then with a 1920 x 1080 client area, and this prints
# against their targets:
#   - the program's CPU time over 20 s (all its threads), as a share of one core, and how it
#     divides among the program's threads (the main thread, which is the GUI thread; the capture
#     and sound-server client threads; Qt's X event reader), with how often each thread was given
#     a CPU: on this kind of machine each time costs more than most of the work it does;
#   - the X server's CPU time over the same 20 s;
#   - the program's resident memory;
#   - the time from the process's start to its main window being mapped and viewable.
# The program alone is measured here; what recording costs the sound servers and the X server
# together is bench/system_cost.sh's to measure.
# The host's speed drifts within minutes, so each size is measured over several 20 s windows in
# a row; all are printed with the machine's load average, and the targets are judged on the
# median window, whose threads are shown. Where the threads run matters too: on a virtual
# machine a wake-up from one virtual CPU to another costs several times one within a CPU, so run
# it also on one CPU (taskset -c 0 bench/running_cost.sh) to see the work without the placement,
# as bench/system_cost.sh explains; the CPUs it may use are printed first.
# Everything it starts lives in a temporary directory, each server in its own runtime directory,
# and is stopped at the end.
#
# Usage: bench/running_cost.sh [program]   (default: build/default/src/app/spectrum-analysis)
# Needs: Xvfb, openbox, xdotool, xev, xwininfo, xprop, pulseaudio, pipewire, wireplumber,
# pipewire-pulse, dbus-daemon, pactl, pacat, perl, stdbuf.
# The session it measures in is set up by running_session.sh beside it.
# SPECTRUM_COST_SECONDS=n measures over windows of n seconds instead of 20;
# SPECTRUM_COST_WINDOWS=n measures n windows at each size instead of 3;
# SPECTRUM_COST_SERVERS=... which servers, of "pulseaudio pipewire" (default both).
# Set SPECTRUM_COST_HOLD=seconds to keep everything running that long after the figures (at the
# large size, on each server), for instance to profile the program; its process id is printed.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/src/app/spectrum-analysis}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"

readonly kMeasureSeconds=${SPECTRUM_COST_SECONDS:-20}
readonly kWindows=${SPECTRUM_COST_WINDOWS:-3}
readonly kServers=${SPECTRUM_COST_SERVERS:-pulseaudio pipewire}
readonly kSettleSeconds=3
readonly kStartGraceSeconds=2
readonly kDesignedWidth=761
readonly kDesignedHeight=514
readonly kLargeWidth=1920
readonly kLargeHeight=1080
# Targets.
readonly kProgramCpuDesigned=0.8
readonly kProgramCpuLarge=1.5
readonly kServerCpu=1
readonly kResidentMb=60
readonly kShownMs=300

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

# Share of one core, in per cent, of $1 nanoseconds of CPU time over $2 seconds.
core_share() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.2f", 100 * ns / 1e9 / s }'; }

# Measures one window: sets $app_pct, $x_pct and $thread_shares (a line per thread).
measure_window() {
    local before after started ended seconds threads0 threads1
    threads0=$(thread_times "$app")
    mapfile -t before < <(run_ns "$app" "$xvfb")
    started=$EPOCHREALTIME
    sleep "$kMeasureSeconds"
    ended=$EPOCHREALTIME
    mapfile -t after < <(run_ns "$app" "$xvfb")
    threads1=$(thread_times "$app")
    [[ ${after[0]} != - ]] || { echo "the program has exited" >&2; exit 1; }
    seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')
    app_pct=$(core_share $((after[0] - before[0])) "$seconds")
    x_pct=$(core_share $((after[1] - before[1])) "$seconds")
    # Threads are told apart by name (the GUI thread is the main one), those of one name summed.
    thread_shares=$(awk -v s="$kMeasureSeconds" '{ name = $0; sub(/^[^ ]+ [^ ]+ /, "", name) }
        NR == FNR { before[name] += $1; runs_before[name] += $2; next }
        { after[name] += $1; runs_after[name] += $2 }
        END { for (name in after) if (after[name] > before[name])
            printf "      thread %-22s %6.2f %%, on a CPU %5.1f times a second\n", name,
                (after[name] - before[name]) / 1e7 / s, (runs_after[name] - runs_before[name]) / s }' \
        <(echo "$threads0") <(echo "$threads1"))
}

# Measures one phase over its windows and prints its figures, judged on the median window.
measure() {
    local label=$1 cpu_target=$2
    sleep "$kSettleSeconds"
    echo "  $label, $kWindows windows of ${kMeasureSeconds} s recording a $kToneHz Hz sine:"
    local window_number
    local -a app_figures=() x_figures=() thread_figures=()
    for ((window_number = 1; window_number <= kWindows; window_number++)); do
        measure_window
        printf "    window %d: program %s %%, X server %s %% (load average %s)\n" "$window_number" \
            "$app_pct" "$x_pct" "$(load_average)"
        app_figures+=("$app_pct")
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
    printf "    program CPU:                 %6s %% of one core (target at most %s %%): %s\n" \
        "${app_figures[median]}" "$cpu_target" "$(verdict "${app_figures[median]}" "$cpu_target")"
    echo "${thread_figures[median]}"
    printf "    X server CPU:                %6s %% of one core (target at most %s %% more): %s\n" \
        "${x_figures[median]}" "$kServerCpu" "$(verdict "${x_figures[median]}" "$kServerCpu")"
    printf "    program resident memory:     %6s MB (target at most %s MB): %s\n" \
        "$rss" "$kResidentMb" "$(verdict "$rss" "$kResidentMb")"
}

# Measures the program on the sound server $1 ("pulseaudio" or "pipewire").
measure_server() {
    start_desktop_audio "$1"
    start_player
    echo "$sound_server_label; player: pacat --latency-msec=$kPlayerLatencyMs into the default sink"

    start_program "$program" "$1-program"
    app=$program_pid
    local log="$work/$1-program/program.log"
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

    local width height menu
    read -r width height <<<"$(client_size)"
    # The window's height holds the menu bar above the client area.
    menu=$((height - kDesignedHeight))
    printf "  window shown %d ms after the process started (target at most %d ms): %s\n" \
        "$shown_ms" "$kShownMs" "$(verdict "$shown_ms" "$kShownMs")"
    measure "designed size (window ${width} x ${height}, client area ${kDesignedWidth} x ${kDesignedHeight})" \
        "$kProgramCpuDesigned"

    xdotool windowsize --sync "$window" "$kLargeWidth" $((kLargeHeight + menu)) >/dev/null 2>&1 || true
    read -r width height <<<"$(client_size)"
    measure "large (window ${width} x ${height}, client area ${width} x $((height - menu)))" \
        "$kProgramCpuLarge"

    if ((${SPECTRUM_COST_HOLD:-0} > 0)); then
        echo "  holding for $SPECTRUM_COST_HOLD s: program pid $app, X server pid $xvfb, DISPLAY $DISPLAY"
        sleep "$SPECTRUM_COST_HOLD"
    fi
    end_phase
}

echo "program: $program"
echo "machine load average at the start: $(load_average); CPUs it runs on: $(cpus_allowed)"
for server in $kServers; do
    measure_server "$server"
done
