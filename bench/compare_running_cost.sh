#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Which of two builds of the program costs less CPU while recording. This host's speed drifts by
# up to a factor of two within minutes, more than two builds usually differ, so separate runs
# cannot tell them apart. Here both programs run at the same time, under one private Xvfb with
# openbox and one private sound server (PulseAudio unless told otherwise) playing an input (a
# 1 kHz sine unless told otherwise), both recording at the designed window size, so whatever
# slows the host slows both alike. Like the other cost benchmarks it runs on one CPU (taskset)
# unless SPECTRUM_BENCH_ALL_CPUS=1, and says so. After they settle, it reads each
# process's CPU time over several rounds and prints, per round and in total, the milliseconds of
# A and of B and B / A, then a one-line verdict.
# Which program starts first, and whose window lies at the left, matters by itself: with the same
# build as both, the one started second took about 5 % less on PulseAudio. So the first half of
# the rounds runs with A started first at the left and B beside it, and then both are started
# again the other way round for the second half; with an even number of rounds each order weighs
# the same in the total.
# Everything it starts lives in a temporary directory and is stopped at the end.
#
# Usage: bench/compare_running_cost.sh PROGRAM_A PROGRAM_B
# Needs: Xvfb, openbox, xdotool, xprop, pulseaudio, pactl, pacat, perl, taskset; for PipeWire
# also pipewire, wireplumber, pipewire-pulse, dbus-daemon.
# The session it measures in is set up by running_session.sh beside it.
# SPECTRUM_COMPARE_ROUNDS=n measures n rounds instead of 4, half of them in each order;
# SPECTRUM_COMPARE_SECONDS=n makes each round n seconds instead of 20;
# SPECTRUM_COMPARE_SERVER=...  the sound server, "pulseaudio" (default) or "pipewire";
# SPECTRUM_COMPARE_INPUT=...   the input, of "silence tone music noise" (default tone);
# SPECTRUM_BENCH_ALL_CPUS=1 runs on every CPU instead of one.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
(($# == 2)) || { echo "usage: $0 PROGRAM_A PROGRAM_B" >&2; exit 2; }
program_a=$(realpath "$1")
program_b=$(realpath "$2")
for program in "$program_a" "$program_b"; do
    [[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }
done

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"
run_on_one_cpu "$0" "$@"

readonly kRounds=${SPECTRUM_COMPARE_ROUNDS:-4}
readonly kRoundSeconds=${SPECTRUM_COMPARE_SECONDS:-20}
readonly kSettleSeconds=3
readonly kServer=${SPECTRUM_COMPARE_SERVER:-pulseaudio}
readonly kInput=${SPECTRUM_COMPARE_INPUT:-tone}
check_inputs "$kInput"
# The window manager opens both windows at one place; the first program's goes to the left edge
# and the second's to the middle of the 2560-pixel-wide screen, so that neither hides the other.
readonly kWindowXFirst=0
readonly kWindowXSecond=1280
readonly kWindowY=0

# Starts the program $1 under $work/$2, waits for its main window, moves it to x = $3 (its left
# edge) and has it record; sets $program_pid.
start_recording_program() {
    local log="$work/$2/program.log" window
    start_program "$1" "$2"
    window=$(wait_for_window "$program_pid" "$log")
    xdotool windowmove --sync "$window" "$3" "$kWindowY"
    start_recording "$window" "$log"
}

# Fails, saying so, once the program with process id $1, called $2, has gone.
require_running() {
    [[ -e /proc/$1 ]] || { echo "program $2 has exited" >&2; exit 1; }
}

# Milliseconds the threads of process $1 have run so far, from the scheduler's own accounting: the
# clock ticks of /proc/PID/stat are 10 ms each, too coarse for a program that runs a few tenths of
# a second per round.
run_ms() { thread_times "$1" | awk '{ ns += $1 } END { printf "%d", ns / 1e6 }'; }

# B / A of two times, to three places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.3f", b / a; else print "n/a" }'; }

# Starts both programs recording, the one named by $1 ("A" or "B") first and at the left; sets
# $app_a and $app_b, and waits for them to settle.
start_both() {
    if [[ $1 == A ]]; then
        start_recording_program "$program_a" a "$kWindowXFirst"
        app_a=$program_pid
        start_recording_program "$program_b" b "$kWindowXSecond"
        app_b=$program_pid
    else
        start_recording_program "$program_b" b "$kWindowXFirst"
        app_b=$program_pid
        start_recording_program "$program_a" a "$kWindowXSecond"
        app_a=$program_pid
    fi
    sleep "$kSettleSeconds"
}

begin_session /tmp/spectrum-compare-XXXXXX
start_x_server
start_desktop_audio "$kServer"
start_player "$kInput"

echo "A: $program_a"
echo "B: $program_b"
echo "both recording $(input_label "$kInput") at the designed size from $sound_server_label;"
echo "rounds: $kRounds of $kRoundSeconds s each, the first half with A started first, the rest with B;"
echo "CPU time of all the threads of each program, in milliseconds;"
echo "machine load average at the start: $(load_average); $(describe_cpus)"
printf "%-7s %-6s %8s %8s %7s\n" round first A B "B / A"
total_a=0
total_b=0
first=A
start_both "$first"
for ((round = 1; round <= kRounds; round++)); do
    if ((round == kRounds / 2 + 1)); then
        stop_and_forget "$app_a" "$app_b"
        wait_for "$kRecordingWaitSeconds" streams_below 1 \
            || { echo "the programs' recording streams outlived them" >&2; exit 1; }
        first=B
        start_both "$first"
    fi
    require_running "$app_a" A
    require_running "$app_b" B
    a0=$(run_ms "$app_a")
    b0=$(run_ms "$app_b")
    sleep "$kRoundSeconds"
    require_running "$app_a" A
    require_running "$app_b" B
    a=$(($(run_ms "$app_a") - a0))
    b=$(($(run_ms "$app_b") - b0))
    total_a=$((total_a + a))
    total_b=$((total_b + b))
    printf "%-7s %-6s %8d %8d %7s\n" "$round" "$first" "$a" "$b" "$(ratio "$a" "$b")"
done
printf "%-7s %-6s %8d %8d %7s\n" total "" "$total_a" "$total_b" "$(ratio "$total_a" "$total_b")"
awk -v a="$total_a" -v b="$total_b" 'BEGIN {
    if (a == 0) { print "A used no measurable CPU: no verdict"; exit }
    change = 100 * (b - a) / a
    if (change > -0.5 && change < 0.5) { print "B costs the same as A"; exit }
    printf "B costs %.0f %% %s than A\n", (change < 0 ? -change : change), (change < 0 ? "less" : "more")
}'
