#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The floor under the GUI thread's and the X server's share while recording, on this machine: a
# bare Qt window (wake_floor, built beside the benchmarks) is woken by its own thread once per
# block and repaints a strip through Qt's backing store, with no analysis and nothing else drawn.
# Measured under a private Xvfb with openbox, as bench/running_cost.sh measures the program, for
# no strip at all (the wake-up and the event loop's round alone), a strip one column wide (as a
# tone changes the trace) and one the window's width (as broadband sound does). Each width is
# measured over several 20 s windows; for each it prints the GUI thread's, the whole process's
# and the X server's share of a core, and the GUI thread's voluntary context switches per block,
# with the machine's load, then the medians. It runs on one CPU (taskset) unless
# SPECTRUM_BENCH_ALL_CPUS=1, as bench/system_cost.sh explains.
# Everything it starts lives in a temporary directory and is stopped at the end.
#
# Usage: bench/wake_floor.sh [wake_floor]   (default: build/default/bench/wake_floor)
# SPECTRUM_FLOOR_SECONDS=n each window n seconds instead of 20;
# SPECTRUM_FLOOR_WINDOWS=n n windows per width instead of 3.
# Needs: Xvfb, openbox, xprop, xdotool, perl, taskset.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
probe=$(realpath "${1:-$here/../build/default/bench/wake_floor}")
[[ -x $probe ]] || { echo "no wake_floor at $probe" >&2; exit 1; }

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"
run_on_one_cpu "$0" "$@"

readonly kMeasureSeconds=${SPECTRUM_FLOOR_SECONDS:-20}
readonly kWindows=${SPECTRUM_FLOOR_WINDOWS:-3}
readonly kSettleSeconds=3
readonly kProbeName="Wake floor"
readonly kWidths="0 1 761"

# Nanoseconds the process $1's main thread, the GUI thread, has run so far.
main_run_ns() { read -r ns _ <"/proc/$1/task/$1/schedstat" && echo "$ns"; }
# The middle of the numbers on standard input (the lower middle of an even count).
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

begin_session /tmp/spectrum-floor-XXXXXX
start_x_server
echo "wake floor: $(describe_cpus)"

for columns in $kWidths; do
    "$probe" "$columns" >"$work/probe.log" 2>&1 &
    probe_pid=$!
    phase_pids+=("$probe_pid")
    wait_for "$kWindowWaitSeconds" xdotool search --name "^$kProbeName\$" \
        || { cat "$work/probe.log" >&2; exit 1; }
    sleep "$kSettleSeconds"
    gui=() process=() x=() switches=()
    for ((window = 1; window <= kWindows; window++)); do
        mapfile -t before < <(run_ns "$probe_pid" "$xvfb")
        gui0=$(main_run_ns "$probe_pid")
        switches0=$(gui_switches "$probe_pid")
        started=$EPOCHREALTIME
        sleep "$kMeasureSeconds"
        ended=$EPOCHREALTIME
        mapfile -t after < <(run_ns "$probe_pid" "$xvfb")
        gui1=$(main_run_ns "$probe_pid")
        switches1=$(gui_switches "$probe_pid")
        seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')
        gui+=("$(core_share $((gui1 - gui0)) "$seconds")")
        process+=("$(core_share $((after[0] - before[0])) "$seconds")")
        x+=("$(core_share $((after[1] - before[1])) "$seconds")")
        switches+=("$(per_block $((switches1 - switches0)) "$seconds")")
        echo "  $columns column(s), window $window: GUI thread ${gui[-1]} %, process" \
            "${process[-1]} %, X server ${x[-1]} %, GUI switches ${switches[-1]} per block" \
            "(load $(load_average))"
    done
    echo "$columns column(s), medians: GUI thread $(printf '%s\n' "${gui[@]}" | median) %," \
        "process $(printf '%s\n' "${process[@]}" | median) %," \
        "X server $(printf '%s\n' "${x[@]}" | median) %," \
        "GUI switches $(printf '%s\n' "${switches[@]}" | median) per block"
    end_phase
done
