#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages needed to build, run and test the program.
# Runs as root, or through sudo; does nothing when everything is already there.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config git python3
    # program
    qt6-base-dev libqt6svg6 libpulse-dev libpipewire-0.3-dev libxcb1-dev libxcb-shm0-dev
    fonts-liberation
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libx11-dev libxext-dev
    pulseaudio pulseaudio-utils xvfb xdotool x11-apps x11-utils imagemagick openbox
    desktop-file-utils appstream dpkg-dev file xclip gdb
    # the package, the metainfo and every file's licence, as Debian and REUSE check them
    lintian reuse
    # fuzzing and the thread sanitizer build
    clang-14 libclang-rt-14-dev
    # the desktops people run: PipeWire with its tools (pw-cli, pw-cat, pw-profiler) and its
    # PulseAudio service, Wayland
    pipewire pipewire-bin pipewire-pulse wireplumber dbus weston qt6-wayland
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Packages missing (${missing[*]}); run this as root or install sudo." >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
