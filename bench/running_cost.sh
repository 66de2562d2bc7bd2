#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the running program costs: it records a 1 kHz sine from a private PulseAudio server under
# a private Xvfb with openbox, first at the designed window size, then with a 1920 x 1080 client
# area, and this prints against their targets:
#   - the program's user + system CPU time over 20 s, as a share of one core, and how it divides
#     among the program's threads (the GUI thread, the sound server's client thread, Qt's X
#     event reader), with how often each thread was given a CPU: on this kind of machine each
#     time costs more than most of the work it does;
#   - the X server's CPU time over the same 20 s;
#   - the program's resident memory;
#   - the time from the process's start to its main window being mapped and viewable.
# The host's speed drifts within minutes, and what else runs on it only ever adds time, so each
# size is measured over several 20 s windows in a row; all are printed, and the targets are
# judged on the quietest, the nearest to what the program itself costs.
# Everything it starts lives in a temporary directory and is stopped at the end.
#
# Usage: bench/running_cost.sh [program]   (default: build/default/src/app/spectrum-analysis)
# Needs: Xvfb, openbox, xdotool, xev, xwininfo, xprop, pulseaudio, pactl, pacat, perl, stdbuf.
# The session it measures in is set up by running_session.sh beside it.
# SPECTRUM_COST_SECONDS=n measures over windows of n seconds instead of 20;
# SPECTRUM_COST_WINDOWS=n measures n windows at each size instead of 3.
# Set SPECTRUM_COST_HOLD=seconds to keep everything running that long after the figures (at the
# large size), for instance to profile the program; its process id is printed.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/src/app/spectrum-analysis}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"

readonly kMeasureSeconds=${SPECTRUM_COST_SECONDS:-20}
readonly kWindows=${SPECTRUM_COST_WINDOWS:-3}
readonly kSettleSeconds=3
readonly kStartGraceSeconds=2
readonly kDesignedWidth=761
readonly kDesignedHeight=514
readonly kLargeWidth=1920
readonly kLargeHeight=1080
# Targets.
readonly kProgramCpuDesigned=1
readonly kProgramCpuLarge=2
readonly kServerCpu=1
readonly kResidentMb=60
readonly kShownMs=300

resident_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "MISSED") }'; }

begin_session /tmp/spectrum-cost-XXXXXX
start_x_server
start_sound_server

# --- The program ---------------------------------------------------------------------------------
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

start_program "$program" program
app=$program_pid
# Looking for the window only once it must be there keeps the look-ups from slowing the start
# they time.
sleep "$kStartGraceSeconds"
window=$(wait_for_window "$app" "$work/program/program.log")
frame=$(xwininfo -id "$window" -tree | awk '/Parent window id:/ { print $4 }')
shown=$(awk -v frame="$frame" '
    / MapNotify event/ { stamp = $1 }
    index($0, ", window " frame ",") && stamp != "" { print stamp; exit }' "$work/x/events")
[[ -n $shown ]] || { echo "no map event for the main window's frame $frame" >&2; exit 1; }
shown_ms=$(awk -v a="$program_started" -v b="$shown" 'BEGIN { printf "%d", (b - a) * 1000 }')

start_recording "$window" "$work/program/program.log"

client_size() {
    local w h
    w=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    h=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    echo "$w $h"
}

# Share of one core, in per cent, of $1 clock ticks over the measuring window.
core_share() {
    awk -v d="$1" -v t="$(getconf CLK_TCK)" -v s="$kMeasureSeconds" \
        'BEGIN { printf "%.2f", 100 * d / t / s }'
}

# Measures one window: sets $app_pct, $x_pct and $thread_shares (a line per thread).
measure_window() {
    local app0 x0 threads0 threads1
    app0=$(cpu_ticks "$app")
    x0=$(cpu_ticks "$xvfb")
    threads0=$(thread_times "$app")
    sleep "$kMeasureSeconds"
    app_pct=$(core_share $(($(cpu_ticks "$app") - app0)))
    x_pct=$(core_share $(($(cpu_ticks "$xvfb") - x0)))
    threads1=$(thread_times "$app")
    # Threads are told apart by name (the GUI thread has the program's), those of one name summed.
    thread_shares=$(awk -v s="$kMeasureSeconds" '{ name = $0; sub(/^[^ ]+ [^ ]+ /, "", name) }
        NR == FNR { before[name] += $1; runs_before[name] += $2; next }
        { after[name] += $1; runs_after[name] += $2 }
        END { for (name in after) if (after[name] > before[name])
            printf "    thread %-18s %6.2f %%, on a CPU %5.1f times a second\n", name,
                (after[name] - before[name]) / 1e7 / s, (runs_after[name] - runs_before[name]) / s }' \
        <(echo "$threads0") <(echo "$threads1"))
}

# Measures one phase over its windows and prints its figures.
measure() {
    local label=$1 cpu_target=$2
    sleep "$kSettleSeconds"
    echo "$label, $kWindows windows of ${kMeasureSeconds} s recording a $kToneHz Hz sine:"
    local window_number best_app="" best_x best_threads
    for ((window_number = 1; window_number <= kWindows; window_number++)); do
        measure_window
        printf "  window %d: program %s %%, X server %s %%\n" "$window_number" "$app_pct" "$x_pct"
        if [[ -z $best_app ]] || awk -v a="$app_pct" -v b="$best_app" 'BEGIN { exit !(a < b) }'; then
            best_app=$app_pct
            best_x=$x_pct
            best_threads=$thread_shares
        fi
    done
    local rss
    rss=$(resident_mb "$app")
    echo "  the quietest window:"
    printf "  program CPU (user + system): %6s %% of one core (target at most %s %%): %s\n" \
        "$best_app" "$cpu_target" "$(verdict "$best_app" "$cpu_target")"
    echo "$best_threads"
    printf "  X server CPU:                %6s %% of one core (target at most %s %% more): %s\n" \
        "$best_x" "$kServerCpu" "$(verdict "$best_x" "$kServerCpu")"
    printf "  program resident memory:     %6s MB (target at most %s MB): %s\n" \
        "$rss" "$kResidentMb" "$(verdict "$rss" "$kResidentMb")"
}

echo "machine load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) (on $(nproc) cores)"
read -r width height <<<"$(client_size)"
# The window's height holds the menu bar above the client area.
menu=$((height - kDesignedHeight))
printf "window shown %d ms after the process started (target at most %d ms): %s\n" \
    "$shown_ms" "$kShownMs" "$(verdict "$shown_ms" "$kShownMs")"
measure "designed size (window ${width} x ${height}, client area ${kDesignedWidth} x ${kDesignedHeight})" \
    "$kProgramCpuDesigned"

xdotool windowsize --sync "$window" "$kLargeWidth" $((kLargeHeight + menu)) >/dev/null 2>&1 || true
read -r width height <<<"$(client_size)"
measure "large (window ${width} x ${height}, client area ${width} x $((height - menu)))" \
    "$kProgramCpuLarge"

if ((${SPECTRUM_COST_HOLD:-0} > 0)); then
    echo "holding for $SPECTRUM_COST_HOLD s: program pid $app, X server pid $xvfb, DISPLAY $DISPLAY"
    sleep "$SPECTRUM_COST_HOLD"
fi
