#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How late the running program shows a sound: from a sound's onset at the default source to the
# level bar's pixels changing on the screen, on both sound servers with the defaults a desktop
# has (PulseAudio: stereo 44.1 kHz; PipeWire with WirePlumber and pipewire-pulse on a private
# D-Bus bus: its stereo 48 kHz graph, at its default quantum unless the program lowers it), under
# a private Xvfb with openbox. On PipeWire the program is started as in a desktop session (no
# PULSE_SERVER), so a build with the native driver records natively and an older one through the
# PulseAudio service; the graph's quantum while it records is printed with each run (read with
# pw-profiler as bench/system_cost.sh does). Printed against their targets:
#   - onset to pixels, per onset: min, median, p90 and max in ms;
#   - the program's own part, from the block holding the onset being complete in the program's
#     hands to its pixels;
#   - on PipeWire, beside each run, the floor the design itself sets at the quantum read: the
#     wait for the end of a block and for the end of the graph's cycle (design_floor).
#
# The default source is a pipe source (on PipeWire in the daemon itself, where a sound card's
# source lives), fed in real time by onset_feeder (1 ms ticks at the server's rate, silence with a
# loud onset every 0.6 to 0.9 s; just before each onset the FIFO is trimmed to what a sound card
# would hold, so no backlog delays it). Each onset is timed from the moment its first frame is due,
# as it would reach a sound card. PipeWire's pipe source takes a whole period at each cycle, so on
# PipeWire the feeder writes kPipeWireFeedAheadMs ahead of time and the source finds each period
# whole, ending up to one tick before its cycle; PulseAudio's takes each write at once, so there it
# is fed as the sound is due. bar_watcher reads the level bar through XShm every millisecond and
# stamps each change with the two reads around it; a change is taken to have come halfway between
# them (so each figure is good to about half a millisecond). block_post_shim, preloaded into the
# program, stamps each block the capture thread hands to the window, at once after the block's last
# sample (on either driver). The program's part of an onset runs from the last block handed over
# before its pixels changed, which is the block that lit the bar as long as the program draws a
# block before the next one is complete. All stamps are CLOCK_MONOTONIC.
#
# Each server is measured over several runs, each a fresh program recording through a series of
# onsets; every run is printed with the machine's load average, and the targets are judged on the
# median of the runs' figures. Other work on the machine only ever adds time: run it when quiet.
# Where an onset falls in its block spreads its wait over a whole block, so a run's median of 100
# onsets is good to about 2 ms (one standard error; about 4 ms at 40 onsets).
# Everything it starts lives in one temporary directory, each server in its own runtime
# directory, and is stopped when the script exits.
#
# Usage: bench/latency.sh [program]
#   program: the analyser to measure (also SPECTRUM_LATENCY_PROGRAM; default
#            build/default/src/app/spectrum-analysis), so two builds can be compared.
#   SPECTRUM_LATENCY_HELPERS=dir  where onset_feeder, bar_watcher and libblock_post_shim.so are
#                                 (default build/default/bench);
#   SPECTRUM_LATENCY_RUNS=n       runs per server (default 3);
#   SPECTRUM_LATENCY_ONSETS=n     onsets per run (default 100);
#   SPECTRUM_LATENCY_SERVERS=...  which servers, of "pulseaudio pipewire" (default both);
#   SPECTRUM_LATENCY_KEEP=dir     keep the stamps of every run and the servers' logs in dir.
# Needs: Xvfb, openbox, xdotool, xwininfo, xprop, pulseaudio, pipewire, wireplumber,
# pipewire-pulse, dbus-daemon, pw-profiler, pactl. The session is set up by running_session.sh
# beside it.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-${SPECTRUM_LATENCY_PROGRAM:-$here/../build/default/src/app/spectrum-analysis}}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 1; }
helpers=$(realpath "${SPECTRUM_LATENCY_HELPERS:-$here/../build/default/bench}")
for helper in onset_feeder bar_watcher libblock_post_shim.so; do
    [[ -e $helpers/$helper ]] || { echo "no $helper in $helpers (build the bench targets)" >&2; exit 1; }
done

# shellcheck source=bench/running_session.sh
source "$here/running_session.sh"

readonly kRuns=${SPECTRUM_LATENCY_RUNS:-3}
readonly kOnsets=${SPECTRUM_LATENCY_ONSETS:-100}
readonly kServers=${SPECTRUM_LATENCY_SERVERS:-pulseaudio pipewire}
readonly kSettleSeconds=2
# The feeder's series ends one longest gap after its last onset; this is ample for the rest.
readonly kSeriesLimitSeconds=$((5 + kOnsets))
# A change of the bar counts for an onset only within the shortest gap after it.
readonly kMatchWindowMs=600
# The level bar at the designed client size (761 x 514, below the menu bar): 291 x 9 at (32, 472).
readonly kClientHeight=514
readonly kBarLeft=32
readonly kBarTop=472
readonly kBarWidth=291
readonly kBarHeight=9
# Targets, in ms.
readonly kMedianTargetPulseAudio=30
readonly kP90TargetPulseAudio=50
# PipeWire's median: the design's floor at the default quantum of 1024 (33.9 ms, printed with
# each run) and 4 ms more: two standard errors of a run's median of 100 onsets.
readonly kMedianTargetPipeWire=38
readonly kP90TargetPipeWire=60
readonly kOwnP90Target=2
# One block of the program's 2048 samples at 44.1 kHz.
readonly kBlockMs=46.4
# How far ahead the feeder writes for PipeWire's pipe source: the feeder's tick in progress and
# one late tick.
readonly kPipeWireFeedAheadMs=2

begin_session /tmp/spectrum-latency-XXXXXX
# Copies what the runs recorded to SPECTRUM_LATENCY_KEEP, when set, before it goes.
keep_records() {
    [[ -n ${SPECTRUM_LATENCY_KEEP:-} ]] || return 0
    mkdir -p "$SPECTRUM_LATENCY_KEEP"
    cp -r "$work"/run-* "$work"/*-feed "$work"/*-feeder.log "$SPECTRUM_LATENCY_KEEP"/ 2>/dev/null || true
    local server
    for server in pulseaudio pipewire; do
        [[ -d $work/$server ]] || continue
        mkdir -p "$SPECTRUM_LATENCY_KEEP/$server"
        cp "$work/$server"/*.log "$SPECTRUM_LATENCY_KEEP/$server"/ 2>/dev/null || true
    done
}

trap 'end_phase; keep_records; end_session' EXIT
start_x_server

# --- Sound servers, each with a pipe source as the default source --------------------------------

# Starts PulseAudio with its defaults (stereo 44.1 kHz) in $work/pulseaudio; sets $fifo, $rate,
# $channels and $feed_ahead_ms.
start_pulseaudio() {
    local dir="$work/pulseaudio"
    fifo="$dir/onsets.fifo" rate=44100 channels=2 feed_ahead_ms=0
    start_pulse_daemon "$dir" <<EOF
load-module module-pipe-source source_name=onsets file=$fifo format=s16le rate=$rate channels=$channels
set-default-source onsets
EOF
}

# Starts PipeWire (its stereo 48 kHz graph), WirePlumber and the PulseAudio service in
# $work/pipewire; sets $fifo, $rate, $channels and $feed_ahead_ms. The pipe source lives in the
# PipeWire daemon, where a sound card's source lives, not in the PulseAudio service.
start_pipewire() {
    local dir="$work/pipewire"
    fifo="$dir/onsets.fifo" rate=$kPipeWireRate channels=2 feed_ahead_ms=$kPipeWireFeedAheadMs
    mkdir -p "$dir/config/pipewire/pipewire.conf.d"
    cat >"$dir/config/pipewire/pipewire.conf.d/onsets.conf" <<EOF
context.modules = [
    { name = libpipewire-module-pipe-tunnel
      args = { tunnel.mode = source, pipe.filename = "$fifo", node.name = onsets,
               audio.format = S16LE, audio.rate = $rate, audio.channels = $channels } }
]
EOF
    start_pipewire_stack "$dir"
    set_default source onsets
}

# --- Measuring -----------------------------------------------------------------------------------

# min, median, p90 (nearest rank) and max of the numbers on standard input, in one line; "-" for
# each when there are none.
distribution() {
    sort -g | awk '{ v[NR] = $1 }
        END {
            if (NR == 0) { print "- - - -"; exit }
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            p90 = v[int((9 * NR + 9) / 10)]
            printf "%.1f %.1f %.1f %.1f\n", v[1], median, p90, v[NR]
        }'
}

# Per onset of series $1 in the feeder's output $2, with the bar's changes $3 and the shim's
# block stamps $4: "<onset to pixels ms> <program's part ms>" ("-" for the part when no block was
# handed over between the onset and its pixels), or "missed" for an onset whose bar did not light
# within the match window. An onset's pixels are the first change to a lit bar seen after it;
# each span ends halfway between the later of its start and the last read without the change, and
# the read that saw the change.
per_onset() {
    awk -v series="$1" -v window="$kMatchWindowMs" '
        FILENAME == ARGV[1] { if ($1 == "onset" && $2 == series) onset[++onsets] = $3; next }
        FILENAME == ARGV[2] { if ($3 > 0) { seen[++changes] = $1; unchanged[changes] = $2 }; next }
        { block[++blocks] = $1 }
        function span(from, i) { return ((unchanged[i] > from ? unchanged[i] : from) + seen[i]) / 2 - from }
        END {
            for (i = 1; i <= onsets; i++) {
                t = onset[i]
                for (c = 1; c <= changes && seen[c] <= t; c++) { }
                if (c > changes || seen[c] - t >= window * 1e6) { print "missed"; continue }
                last = ""
                for (b = 1; b <= blocks && block[b] < seen[c]; b++)
                    if (block[b] >= t) last = block[b]
                own = last == "" ? "-" : sprintf("%.3f", span(last, c) / 1e6)
                printf "%.3f %s\n", span(t, c) / 1e6, own
            }
        }' "$2" "$3" "$4"
}

# What the design itself adds on PipeWire at a quantum of $1 frames, whatever the program does:
# an onset waits for the end of its block (0 to one block) and the block's last sample for the
# end of the graph's cycle (0 to one quantum). Both waits fall evenly, so their sum, from two
# evenly spread waits of a and b ms (a >= b), has the median (a + b) / 2 and the p90
# a + b - sqrt(0.2 a b) (or 0.9 a + b / 2 where b < a / 5). Prints "<median> <p90> <cycle>" in ms.
design_floor() {
    awk -v frames="$1" -v rate="$kPipeWireRate" -v block="$kBlockMs" 'BEGIN {
        cycle = 1000 * frames / rate
        a = block > cycle ? block : cycle
        b = block > cycle ? cycle : block
        p90 = 5 * b >= a ? a + b - sqrt(0.2 * a * b) : 0.9 * a + b / 2
        printf "%.1f %.1f %.1f\n", (a + b) / 2, p90, cycle
    }'
}

# Measures run $4 on the server now running, with the feeder $1 and its output $2, against the
# median target $5 and the p90 target $6; appends the run's figures to $3 as
# "<min> <median> <p90> <max> <own min> <own median> <own p90> <own max>".
measure_run() {
    local feeder=$1 feed=$2 figures=$3 run=$4 median_target=$5 p90_target=$6
    local dir="$work/run-$server-$run"
    mkdir -p "$dir"
    : >"$dir/blocks"
    LD_PRELOAD="$helpers/libblock_post_shim.so" SPECTRUM_BLOCK_LOG="$dir/blocks" \
        start_program "$program" "run-$server-$run/program"
    local window height x y
    window=$(wait_for_window "$program_pid" "$dir/program/program.log")
    start_recording "$window" "$dir/program/program.log"
    height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    x=$kBarLeft
    y=$((height - kClientHeight + kBarTop))
    "$helpers/bar_watcher" "$window" "$x" "$y" "$kBarWidth" "$kBarHeight" >"$dir/changes" \
        2>"$dir/watcher.log" &
    local watcher=$!
    phase_pids+=("$watcher")
    sleep "$kSettleSeconds"

    kill -USR1 "$feeder"
    wait_for "$kSeriesLimitSeconds" grep -q "^done $run " "$feed" \
        || { echo "the feeder did not finish its series" >&2; cat "$dir/watcher.log" >&2; exit 1; }
    local quantum=""
    [[ $server != pipewire ]] || quantum=$(graph_quantum)
    stop_and_forget "$watcher" "$program_pid"

    per_onset "$run" "$feed" "$dir/changes" "$dir/blocks" >"$dir/onsets"
    local total missed unstamped latency own load
    total=$(wc -l <"$dir/onsets")
    missed=$(grep -c missed "$dir/onsets" || true)
    unstamped=$(awk '$2 == "-"' "$dir/onsets" | wc -l)
    read -r -a latency <<<"$(awk '$1 != "missed" { print $1 }' "$dir/onsets" | distribution)"
    read -r -a own <<<"$(awk '$2 != "" && $2 != "-" { print $2 }' "$dir/onsets" | distribution)"
    load=$(awk -v run="$run" '$1 == "done" && $2 == run { print $3, $4, $5 }' "$feed")
    printf "  run %d (load average %s on %d cores): %d onsets, %d not seen on the bar, %d without" \
        "$run" "$load" "$(nproc --all)" "$total" "$missed" "$unstamped"
    echo " a block handed over before their pixels"
    if [[ -n $quantum ]]; then
        echo "    graph quantum while recording: $quantum"
        if [[ $quantum != idle ]]; then
            local floor
            read -r -a floor <<<"$(design_floor "${quantum%%,*}")"
            printf "    the design's floor at this quantum: median %s, p90 %s ms (a block's wait," \
                "${floor[0]}" "${floor[1]}"
            printf " 0 to %s ms, and a cycle's, 0 to %s ms, added)\n" "$kBlockMs" "${floor[2]}"
        fi
    fi
    printf "    onset to pixels:  min %5s  median %5s  p90 %5s  max %5s ms" "${latency[@]}"
    printf "  (targets: median at most %s, p90 at most %s)\n" "$median_target" "$p90_target"
    printf "    program's part:   min %5s  median %5s  p90 %5s  max %5s ms" "${own[@]}"
    printf "  (target: p90 at most %s)\n" "$kOwnP90Target"
    echo "${latency[*]} ${own[*]}" >>"$figures"
}

# The median of column $1 of the file $2 (skipping "-").
median_of() {
    awk -v c="$1" '$c != "-" { print $c }' "$2" | distribution | awk '{ print $2 }'
}

all_met=yes

# Prints a figure against its target (none when the target is "-") and notes a miss.
judge() {
    local label=$1 value=$2 target=$3
    if [[ $target == - ]]; then
        printf "    %-26s %6s ms\n" "$label" "$value"
        return
    fi
    local result
    result=$(verdict "$value" "$target")
    [[ $result == met ]] || all_met=no
    printf "    %-26s %6s ms (target at most %s ms): %s\n" "$label" "$value" "$target" "$result"
}

# Measures the server $1 ("pulseaudio" or "pipewire") over the runs.
measure_server() {
    server=$1
    local label median_target p90_target
    case $server in
    pulseaudio)
        start_pulseaudio
        label="PulseAudio, stereo 44.1 kHz"
        median_target=$kMedianTargetPulseAudio
        p90_target=$kP90TargetPulseAudio
        ;;
    pipewire)
        start_pipewire
        label="PipeWire with WirePlumber, stereo 48 kHz graph"
        median_target=$kMedianTargetPipeWire
        p90_target=$kP90TargetPipeWire
        ;;
    *) echo "unknown server $server" >&2; exit 1 ;;
    esac
    local feed="$work/$server-feed" figures="$work/$server-figures"
    "$helpers/onset_feeder" "$fifo" "$rate" "$channels" "$kOnsets" "$feed_ahead_ms" >"$feed" \
        2>"$work/$server-feeder.log" &
    local feeder=$!
    phase_pids+=("$feeder")

    echo "$label: $kRuns runs of $kOnsets onsets"
    local run
    for ((run = 1; run <= kRuns; run++)); do
        measure_run "$feeder" "$feed" "$figures" "$run" "$median_target" "$p90_target"
    done
    echo "  median of the $kRuns runs:"
    judge "onset to pixels, min" "$(median_of 1 "$figures")" -
    judge "onset to pixels, median" "$(median_of 2 "$figures")" "$median_target"
    judge "onset to pixels, p90" "$(median_of 3 "$figures")" "$p90_target"
    judge "onset to pixels, max" "$(median_of 4 "$figures")" -
    judge "program's part, min" "$(median_of 5 "$figures")" -
    judge "program's part, median" "$(median_of 6 "$figures")" -
    judge "program's part, p90" "$(median_of 7 "$figures")" "$kOwnP90Target"
    judge "program's part, max" "$(median_of 8 "$figures")" -
    end_phase
    cat "$work/$server-feeder.log"
}

echo "program: $program"
echo "machine load average at the start: $(load_average)"
for server in $kServers; do
    measure_server "$server"
done
print_verdict "$all_met"
