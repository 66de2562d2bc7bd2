#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages needed to build and run the program (`install-deps.sh program`,
# what start.sh needs), or those and the test bench (`install-deps.sh test`), or those and what
# cross-building for arm64 and running that build under qemu-user need (`install-deps.sh arm64`,
# what .ci/arm64.sh needs; it adds the arm64 architecture to dpkg). Only names that Debian 12 and
# 13 both have are written here: each release installs its own versions.
# Runs as root, or through sudo; does nothing when everything is already there.
set -euo pipefail

program_packages=(
    # the compiler and the build
    g++ cmake ninja-build pkg-config
    # the libraries the program links
    qt6-base-dev libpulse-dev libpipewire-0.3-dev libxcb1-dev libxcb-shm0-dev
    # what running needs: Qt's X11 and Wayland platform plugins, the SVG icon engine, the face
    qt6-qpa-plugins qt6-wayland libqt6svg6 fonts-liberation
)

# Packages only some releases have, installed where the release offers them: Debian 13 moved
# Qt's SVG icon engine, which draws the window icon, out of libqt6svg6 into qt6-svg-plugins.
program_packages_where_offered=(qt6-svg-plugins)

test_packages=(
    git python3
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libx11-dev libxext-dev
    pulseaudio pulseaudio-utils xvfb xdotool x11-apps x11-utils imagemagick openbox xcompmgr
    desktop-file-utils appstream dpkg-dev file xclip gdb
    # the package, the metainfo and every file's licence, as Debian and REUSE check them; the
    # program's hardening, as hardening-check sees it
    lintian reuse devscripts
    # fuzzing: the release's own clang and its sanitizer and libFuzzer runtimes
    clang libclang-rt-dev
    # the desktops people run: PipeWire with its tools (pw-cli, pw-cat, pw-profiler) and its
    # PulseAudio service, Wayland
    pipewire pipewire-bin pipewire-pulse wireplumber dbus weston
)

# The arm64 build: Debian's cross compilers, the arm64 libraries that the program and the engine's
# tests link, what the program loads when it runs (Qt's X11 platform plugin; PipeWire's client
# modules, which a PipeWire desktop has with its daemon), and qemu-user to run it all here.
arm64_packages=(
    crossbuild-essential-arm64 qemu-user
    qt6-base-dev:arm64 libpulse-dev:arm64 libpipewire-0.3-dev:arm64 libxcb1-dev:arm64
    libxcb-shm0-dev:arm64 libgtest-dev:arm64
    qt6-qpa-plugins:arm64 libpipewire-0.3-modules:arm64
)

case "${1:-}" in
program) packages=("${program_packages[@]}") ;;
test) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
arm64) packages=("${program_packages[@]}" "${test_packages[@]}" "${arm64_packages[@]}") ;;
*)
    echo "usage: $0 program|test|arm64" >&2
    exit 2
    ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Those of the packages not yet installed that apt's lists offer.
offered_missing() {
    local package
    for package in "$@"; do
        if ! installed "$package" && apt-cache show --no-all-versions "$package" >/dev/null 2>&1
        then
            echo "$package"
        fi
    done
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
mapfile -t -O ${#missing[@]} missing < <(offered_missing "${program_packages_where_offered[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Packages missing (${missing[*]}); run this as root or install sudo." >&2
    exit 1
fi

# apt fetches the lists of the architectures dpkg knows.
if [ "$1" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update
# A fresh system's lists were empty before the update: what it offers is known only now.
for package in $(offered_missing "${program_packages_where_offered[@]}"); do
    [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
done
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
