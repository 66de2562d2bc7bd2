#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# CI for arm64: cross-builds the program and the engine's tests with Debian's cross compilers,
# warnings as errors (the arm64 preset, build/arm64), and runs them on this machine under
# qemu-user: every dsp test, the engine's exact results; then one end-to-end test of the real
# arm64 program, started through qemu-aarch64 by the end-to-end tests built for this machine (the
# arm64-e2e preset): a tone at its column and row with its level, both rulers, the red trace and
# lit clip indicator of a signal at full scale, and a close while recording that ends it with 0.
#
# Installs what it needs first (scripts/install-deps.sh arm64), which adds the arm64 architecture
# to dpkg: CI runs it in the fresh Debian 13 root that .ci/fresh-root.sh makes and removes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh arm64

started=$SECONDS
cmake --preset arm64 -DSPECTRUM_WERROR=ON
cmake --build --preset arm64
ctest --preset arm64 --parallel "$(nproc)"
echo "arm64: built and engine tests passed in $((SECONDS - started)) s"

cmake --preset arm64-e2e -DSPECTRUM_WERROR=ON
cmake --build --preset arm64-e2e
ctest --preset arm64-e2e
echo "arm64: all passed in $((SECONDS - started)) s"
