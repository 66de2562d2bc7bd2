#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What recording costs the whole desktop, not only the program's own process. The sound graph is
# shared: a recorder that asks for short fragments makes the server, the sound card's cycle and
# every other audio program wake more often, and the program's own CPU cannot show that. So this
# measures, on each sound server at the defaults a desktop has (PulseAudio with a stereo 44.1 kHz
# null sink; PipeWire with WirePlumber and pipewire-pulse and a stereo 48 kHz null sink; the sink's
# monitor is the default source), with a player streaming an input into the default sink with
# 100 ms of latency as a music player does (pacat --latency-msec=100), under a private Xvfb with
# openbox. The inputs are silence, a 1 kHz sine, music-like sound and white noise at full scale
# (running_session.sh makes them), each measured in turn: a tone changes a few columns of the
# trace a block, broadband sound all of them. For each input, windows of 20 s alternate, over
# several rounds:
#   - baseline: the player alone; the program is running with its window shown, but stopped;
#   - recording: the same, with the program recording.
# Odd rounds measure the baseline first, even rounds the recording first, so that a machine whose
# speed drifts over minutes does not favour either kind of window.
# The baseline keeps the program running, stopped, so that each round only presses Stop and
# Start as a user does: neither window holds the program's start-up (fonts, the first map of its
# window), and the X server's baseline already has the idle window. Nothing of the program hides
# in the baseline: its CPU is counted in full from the recording window.
#
# Each round prints, as shares of one core, measured from the scheduler's run time of every
# thread of each process:
#   - the program's own CPU while recording;
#   - the increase of every sound-server process over the baseline (pulseaudio; or pipewire,
#     pipewire-pulse and wireplumber);
#   - the increase of the X server's CPU over the baseline;
#   - "added", their sum: what recording costs the machine;
#   - on PipeWire, the graph's quantum before and while recording, read with pw-profiler: it runs
#     for about a second after each window, and column 4 of each of its lines is the driving
#     node's period in microseconds, so quantum = period x 48000 / 10^6.
# Then the median of the rounds against the input's targets: added at most 1.5 % of a core with
# silence and the tone, 1.0 % with white noise; with music-like sound at most 1.0 % on PulseAudio
# (on PipeWire no more than a peer's in the same run, which this script does not run), the
# program at most 0.5 % on PulseAudio and 0.6 % on PipeWire, and the X server's increase at most
# 0.2 %; on PipeWire the quantum unchanged while recording. Last, one more pair of windows
# with nothing else playing (the player stopped) shows the quantum the program asks for on its
# own, and what it adds to an idle desktop (for reference, without a target).
# The machine's load average is printed beside every round: other work on the machine only ever
# adds time, so run it when quiet.
# Where the scheduler puts the threads matters as much as the work on a virtual machine: there a
# wake-up that crosses from one virtual CPU to another costs several times one that stays, and
# the scheduler moves the sound server's threads, the program's and the X server's between CPUs
# every few tens of seconds. On this machine kind, PipeWire's daemon and the program's data thread
# each took 0.5 % of a core on one CPU and 3 to 8 % on two, for the same cycles. So a window's
# figure depends on where its threads happened to run. It runs on one CPU (taskset), which shows
# the work without the placement, and says so first; SPECTRUM_BENCH_ALL_CPUS=1 runs it on every
# CPU, as users' desktops run. Figures are compared with a peer's only within one run.
# Everything it starts lives in one temporary directory, each server in its own runtime
# directory, and is stopped when the script exits.
#
# Usage: bench/system_cost.sh [program]   (default: build/default/src/app/spectrum-analysis)
#   SPECTRUM_SYSTEM_SECONDS=n     each window n seconds instead of 20;
#   SPECTRUM_SYSTEM_ROUNDS=n      n rounds on each server instead of 3;
#   SPECTRUM_SYSTEM_SERVERS=...   which servers, of "pulseaudio pipewire" (default both);
#   SPECTRUM_SYSTEM_INPUTS=...    which inputs, of "silence tone music noise" (default all four);
#   SPECTRUM_BENCH_ALL_CPUS=1     on every CPU instead of one.
# Needs: Xvfb, openbox, xdotool, xprop, pulseaudio, pipewire, wireplumber, pipewire-pulse,
# dbus-daemon, pw-profiler, pactl, pacat, perl, taskset. The session is set up by
# running_session.sh.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/src/app/spectrum-analysis}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"
run_on_one_cpu "$0" "$@"

readonly kWindowSeconds=${SPECTRUM_SYSTEM_SECONDS:-20}
readonly kRounds=${SPECTRUM_SYSTEM_ROUNDS:-3}
readonly kServers=${SPECTRUM_SYSTEM_SERVERS:-pulseaudio pipewire}
readonly kMeasuredInputs=${SPECTRUM_SYSTEM_INPUTS:-$kInputs}
# shellcheck disable=SC2086  # a list of names
check_inputs $kMeasuredInputs
# After Start or Stop, the stream and the graph settle before a window begins.
readonly kSettleSeconds=3
# Targets: what recording adds, with silence and the tone, with white noise and with music-like
# sound on PulseAudio; with music-like sound, the program on each server and the X server's
# increase.
readonly kAddedTarget=1.5
readonly kNoiseAddedTarget=1.0
readonly kMusicAddedPulseTarget=1.0
readonly kMusicProgramPulseTarget=0.5
readonly kMusicProgramPipeWireTarget=0.6
readonly kMusicXTarget=0.2

((kRounds >= 1)) || { echo "SPECTRUM_SYSTEM_ROUNDS must be at least 1" >&2; exit 1; }

# The processes measured, "name:pid" each: the program, the X server and the sound server's.
watched=()

# Measures one window: sets $shares to one "name share" line per watched process, in per cent of
# one core over the window.
measure_window() {
    local entry ids=() before after started ended
    for entry in "${watched[@]}"; do ids+=("${entry#*:}"); done
    before=$(run_ns "${ids[@]}")
    started=$EPOCHREALTIME
    sleep "$kWindowSeconds"
    ended=$EPOCHREALTIME
    after=$(run_ns "${ids[@]}")
    [[ -e /proc/$program_pid ]] \
        || { echo "the program has exited" >&2; cat "$program_log" >&2; exit 1; }
    shares=$(paste -d' ' <(for entry in "${watched[@]}"; do echo "${entry%%:*}"; done) \
        <(echo "$before") <(echo "$after") \
        | awk -v seconds="$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')" \
            '{ if ($2 == "-" || $3 == "-") { print $1 " gone"; exit 1 }
               printf "%s %.2f\n", $1, 100 * ($3 - $2) / 1e9 / seconds }') \
        || { echo "a measured process has exited: $shares" >&2; exit 1; }
}

# The share of the process $1 in the window figures $2.
share_of() { awk -v name="$1" '$1 == name { print $2 }' <<<"$2"; }

# The sound-server processes' names.
server_names() {
    local entry
    for entry in "${sound_servers[@]}"; do echo "${entry%%:*}"; done
}

# Prints what recording added between the baseline figures $1 and the recording figures $2 and
# appends "<program> <each server's increase...> <X increase> <added>" to the file $3.
report_added() {
    local baseline=$1 recording=$2 figures=$3 names
    names=$(server_names | tr '\n' ' ')
    awk -v names="$names" -v figures="$figures" '
        NR == FNR { base[$1] = $2; next }
        { rec[$1] = $2 }
        END {
            n = split(names, server, " ")
            line = sprintf("%.2f", rec["program"])
            added = rec["program"]
            text = sprintf("program %.2f", rec["program"])
            for (i = 1; i <= n; i++) {
                d = rec[server[i]] - base[server[i]]
                added += d
                line = line sprintf(" %.2f", d)
                text = text sprintf(" + %s %+.2f", server[i], d)
            }
            d = rec["X"] - base["X"]
            added += d
            line = line sprintf(" %.2f %.2f", d, added)
            text = text sprintf(" + X server %+.2f = %.2f %% of one core", d, added)
            print "    added: " text
            print line >> figures
        }' <(echo "$baseline") <(echo "$recording")
}

# Prints the figures $2 of a window called $1 on one line.
report_window() {
    printf "    %-10s" "$1:"
    awk -v n="$(wc -l <<<"$2")" \
        '{ printf " %s %.2f %%%s", ($1 == "X" ? "X server" : $1), $2, (NR < n ? "," : "") }' <<<"$2"
    echo
}

# The median of each column of the file $1, on one line.
column_medians() {
    awk '{ for (c = 1; c <= NF; c++) v[c, NR] = $c; columns = NF }
        END {
            for (c = 1; c <= columns; c++) {
                n = 0
                for (r = 1; r <= NR; r++) s[++n] = v[c, r]
                for (i = 2; i <= n; i++)
                    for (j = i; j > 1 && s[j - 1] > s[j]; j--) {
                        t = s[j]; s[j] = s[j - 1]; s[j - 1] = t
                    }
                m = n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
                printf "%s%.2f", (c > 1 ? " " : ""), m
            }
            print ""
        }' "$1"
}

all_met=yes

# The quantum now, on PipeWire; "-" on PulseAudio, which has none.
quantum_now() {
    if [[ $server == pipewire ]]; then graph_quantum; else echo -; fi
}

# The baseline window: sets $baseline and $quantum_before.
measure_baseline() {
    measure_window
    baseline=$shares
    quantum_before=$(quantum_now)
}

# The recording window, between Start and Stop: sets $recording and $quantum_while.
measure_recording() {
    start_recording "$window" "$program_log"
    sleep "$kSettleSeconds"
    measure_window
    recording=$shares
    quantum_while=$(quantum_now)
    stop_recording "$window" "$program_log"
    sleep "$kSettleSeconds"
}

# One baseline window and one recording window, the baseline first unless $1 is
# "recording-first"; sets $baseline, $recording, $quantum_before and $quantum_while.
measure_pair() {
    if [[ ${1:-} == recording-first ]]; then
        measure_recording
        measure_baseline
    else
        measure_baseline
        measure_recording
    fi
}

# Prints the line "name figure (target ...): verdict" of the median $2 called $1 against the target
# $3 ("-" for none; "peer" for a peer's in the same run, which is not measured here), with the
# format $4 of the figure; a missed target is remembered for the verdict.
report_median() {
    local name=$1 figure=$2 target=$3 format=$4 result
    printf "    %-26s $format %% of one core" "$name" "$figure"
    case $target in
    -) echo ;;
    peer) echo " (target: no more than the peer's in the same run, not run here)" ;;
    *)
        result=$(verdict "$figure" "$target")
        [[ $result == met ]] || all_met=no
        echo " (target at most $target %): $result"
        ;;
    esac
}

# Sets the targets of the input $1 on the server $2: $added_target, $program_target and
# $x_target, each "-" where the input has none.
targets_for() {
    local input=$1 server=$2
    program_target=-
    x_target=-
    case $input in
    silence | tone) added_target=$kAddedTarget ;;
    noise) added_target=$kNoiseAddedTarget ;;
    music)
        if [[ $server == pulseaudio ]]; then
            added_target=$kMusicAddedPulseTarget
            program_target=$kMusicProgramPulseTarget
        else
            added_target=peer
            program_target=$kMusicProgramPipeWireTarget
        fi
        x_target=$kMusicXTarget
        ;;
    esac
}

# Measures the input $1 on the server running now: the rounds and their medians.
measure_input() {
    local input=$1
    start_player "$input"
    sleep "$kSettleSeconds"
    echo "  $(input_label "$input"): $kRounds rounds of a $kWindowSeconds s baseline (player only," \
        "program stopped) and a $kWindowSeconds s window recording, each first in turn; CPU in % of" \
        "one core"
    local figures="$work/$server-$input-figures" quanta="$work/$server-$input-quanta" round
    : >"$figures"
    : >"$quanta"
    for ((round = 1; round <= kRounds; round++)); do
        if ((round % 2)); then measure_pair; else measure_pair recording-first; fi
        echo "  round $round (load average $(load_average)):"
        report_window baseline "$baseline"
        report_window recording "$recording"
        report_added "$baseline" "$recording" "$figures"
        if [[ $server == pipewire ]]; then
            echo "    graph quantum: $quantum_before before, $quantum_while while recording"
            echo "$quantum_before $quantum_while" >>"$quanta"
        fi
    done

    targets_for "$input" "$server"
    echo "  median of the $kRounds rounds, $(input_label "$input"):"
    local medians names
    read -r -a medians <<<"$(column_medians "$figures")"
    mapfile -t names < <(server_names)
    report_median "program" "${medians[0]}" "$program_target" "%6.2f"
    local i
    for i in "${!names[@]}"; do
        report_median "${names[i]} (increase)" "${medians[i + 1]}" - "%+6.2f"
    done
    report_median "X server (increase)" "${medians[${#names[@]} + 1]}" "$x_target" "%+6.2f"
    report_median "added" "${medians[${#names[@]} + 2]}" "$added_target" "%6.2f"
    if [[ $server == pipewire ]]; then
        local result
        result=$(awk '$1 != $2 || $1 == "idle" { changed = 1 }
            END { print (changed ? "MISSED" : "met") }' "$quanta")
        [[ $result == met ]] || all_met=no
        printf "    %-26s %s (target: unchanged while recording): %s\n" "graph quantum" \
            "$(awk '{ printf "%s%s -> %s", (NR > 1 ? "; " : ""), $1, $2 }' "$quanta")" "$result"
    fi
    stop_player
}

# Measures the server $1 ("pulseaudio" or "pipewire") with each input.
measure_server() {
    server=$1
    start_desktop_audio "$server"
    start_program "$program" "$server-program"
    program_log="$work/$server-program/program.log"
    window=$(wait_for_window "$program_pid" "$program_log")
    watched=("program:$program_pid" "X:$xvfb" "${sound_servers[@]}")
    sleep "$kSettleSeconds"

    echo "$sound_server_label; player: pacat --latency-msec=$kPlayerLatencyMs into the default sink"
    local input
    for input in $kMeasuredInputs; do
        measure_input "$input"
    done

    # Nothing else playing: what the program asks of the graph on its own.
    sleep "$kSettleSeconds"
    measure_pair
    echo "  nothing else playing (no player; load average $(load_average)):"
    report_window idle "$baseline"
    report_window recording "$recording"
    report_added "$baseline" "$recording" /dev/null
    if [[ $server == pipewire ]]; then
        echo "    graph quantum: $quantum_before before," \
            "$quantum_while while the program records alone"
    fi
    end_phase
}

echo "program: $program"
echo "machine load average at the start: $(load_average); $(describe_cpus)"
begin_session /tmp/spectrum-system-XXXXXX
start_x_server
for server in $kServers; do
    measure_server "$server"
done
print_verdict "$all_met"
