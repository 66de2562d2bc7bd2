# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installing the program and packaging it for Debian.
#   cmake --install <build> [--prefix <dir>]   the program, its manual page, desktop entry, icon,
#                                               metainfo, copyright file and changelog
#   cpack -G DEB  (in the build folder)         a .deb whose library dependencies are computed
#                                               from the binary by dpkg-shlibdeps
include(GNUInstallDirs)

install(TARGETS spectrum-analysis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_NAME spectrum-analysis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Records the default audio input at 44,100 Hz, 16-bit mono, and about
21 times a second draws the spectrum of the newest 4096 samples from 0 Hz to
22 kHz, a peak-to-peak level bar on a 48 dB scale and a clip indicator.")
# The project has no mail domain of its own: the address is in the .invalid domain, which belongs
# to no one and is never delivered to, so that it can be mistaken for no real mailbox.
set(CPACK_PACKAGE_CONTACT
    "The Spectrum Analysis developers <developers@spectrum-analysis.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Libraries linked into the binary are found by dpkg-shlibdeps; what Qt loads at run time as
# plugins is not, so it is named here: the X11 platform plugin and the SVG icon engine that draws
# the window icon. The engine came with libqt6svg6 up to Debian 12; from Qt 6.7.2-5 (Debian 13) it
# is in qt6-svg-plugins, so either satisfies the dependency and a package built on one release
# gets the icon on the other. The window's 11-pixel face is Liberation Sans: a wider fallback would wrap the
# About box's lines and crowd the labels. Recording needs a PulseAudio server, or PipeWire's
# PulseAudio service; Wayland desktops run it natively with Qt's Wayland platform plugin (without
# it, through XWayland).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~), fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland")

include(CPack)
