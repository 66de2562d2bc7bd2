// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether the program can reach the display it needs, asked before the application object exists:
// Qt aborts the program when its platform cannot connect, with a message that blames the
// installation. Main thread, before any window.

#include <optional>
#include <string>

// Whether the platform list chosen for Qt (the -platform option, else QT_QPA_PLATFORM; entries
// separated by ';', each with its own ":options") needs a display server: every entry is X11
// ("xcb") or Wayland ("wayland", "wayland-egl", ...). An empty list is Qt's default, X11 or
// Wayland. Platforms that draw without one (offscreen, minimal, vnc, eglfs, linuxfb) need none.
bool platformNeedsDisplayServer(const std::string& platforms);

// When the platform needs a display server and neither an X server nor a Wayland compositor
// answers, the one line (without the program's name or a line feed) that says so and names
// DISPLAY and WAYLAND_DISPLAY; otherwise nothing. platform and display are the values of the
// -platform and -display options, empty when not given. Reads the environment; connects to the X
// server (as Qt would, with its authorisation) and to the Wayland socket, and closes both again.
std::optional<std::string> unreachableDisplayProblem(
    const std::string& platform, const std::string& display);
