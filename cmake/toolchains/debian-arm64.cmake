# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-building for arm64 on a Debian amd64 machine, with Debian's cross compilers
# (crossbuild-essential-arm64) and the arm64 builds of the libraries, installed beside the
# machine's own through multiarch: `scripts/install-deps.sh arm64` adds the architecture and
# installs them. What is built here runs on this machine under qemu-user, which CTest and
# GoogleTest's test discovery put in front of every test program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(arm64_triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${arm64_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${arm64_triplet}-g++)
# Libraries and their CMake packages are found in the triplet's folder, /usr/lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE ${arm64_triplet})

# The arm64 libraries' pkg-config files, through the triplet's pkg-config, which pkgconf installs.
set(PKG_CONFIG_EXECUTABLE ${arm64_triplet}-pkg-config
    CACHE FILEPATH "pkg-config of the arm64 libraries")

# Qt's tools that run during the build (moc, rcc) are the machine's own.
set(QT_HOST_PATH /usr CACHE PATH "Prefix of the build machine's Qt, whose tools run in the build")

find_program(QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
