#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the program and runs every test, in the optimised and in the sanitizer build; then the
# capture and wave driver tests under ThreadSanitizer.
# Installs the Debian packages it needs first (see install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

for preset in default asan tsan; do
    cmake --preset "$preset" -DSPECTRUM_WERROR="$werror"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# Fuzzing: each libFuzzer target runs about a minute from its seed corpus; any finding fails.
bash fuzz/run.sh
