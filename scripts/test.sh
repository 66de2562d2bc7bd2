#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the program and runs every test, in the optimised and in the sanitizer build; then the
# capture and wave driver tests under ThreadSanitizer, then each fuzz target.
# Installs the Debian packages it needs first (see install-deps.sh).
#
# SPECTRUM_TEST_STAGES chooses among those stages (default "default asan tsan fuzz"); CI's second
# release runs "default" alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

for stage in ${SPECTRUM_TEST_STAGES:-default asan tsan fuzz}; do
    case "$stage" in
    default | asan | tsan)
        cmake --preset "$stage" -DSPECTRUM_WERROR="$werror"
        cmake --build --preset "$stage"
        ctest --preset "$stage"
        ;;
    # Fuzzing: each libFuzzer target runs about a minute from its seed corpus; any finding fails.
    fuzz) bash fuzz/run.sh ;;
    *)
        echo "unknown stage: $stage (default, asan, tsan, fuzz)" >&2
        exit 2
        ;;
    esac
done
