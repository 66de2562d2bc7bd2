#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the fuzz targets with clang (build/fuzz) and runs each for a bounded time, starting from a
# copy of its checked-in seed corpus, which is never written to. Fails on any finding; the input
# that caused it is kept in build/fuzz/runs/<target>/findings/.
#
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DSPECTRUM_FUZZ=ON -DSPECTRUM_WERROR="$werror"
cmake --build "$build"

# target, longest input in bytes (scale code and two blocks; two records and a volume word)
targets=("analysis 8193" "caps_report 104")

for entry in "${targets[@]}"; do
    read -r target max_len <<<"$entry"
    run="$build/runs/$target"
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/findings"
    cp fuzz/corpus/"$target"/* "$run/corpus/"
    if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$run/findings/" "$run/corpus" >"$run/log" 2>&1; then
        tail -n 60 "$run/log"
        echo "fuzz: $target found a fault; input kept in $run/findings/" >&2
        exit 1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
    echo "fuzz: $target ran $executions inputs in ${seconds} s, no finding"
done
