// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a person does at the private X display, through the command-line tools that do it for
// the test: find windows by their names, type keys (xdotool, through the XTEST extension, so the
// window manager and the program see real key presses), click, read window properties and the
// primary selection, and take screenshots (xwd).
//
// Window ids are X window ids of top-level client windows. Every call runs one short command;
// failures to run a tool throw std::runtime_error. One thread.

#include "support/process/child_process.h"

#include <QImage>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using WindowId = unsigned long;

struct WindowGeometry {
    int x = 0; // position of the window's top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

class Desktop {
public:
    // environment: the whole environment of the tools; it names the display (DISPLAY).
    explicit Desktop(Environment environment);

    // Visible windows whose name is exactly `name`.
    std::vector<WindowId> windowsNamed(const std::string& name) const;
    // Polls until a visible window of that exact name exists; nothing when the limit passes.
    std::optional<WindowId> waitForWindow(
        const std::string& name, std::chrono::milliseconds limit) const;
    // Polls until no visible window of that name is left; false when the limit passes.
    bool waitUntilNoWindow(const std::string& name, std::chrono::milliseconds limit) const;
    // Asks the window manager to activate the window (raise it and give it the focus) and waits
    // until it has the focus.
    void activate(WindowId window) const;
    WindowId focusedWindow() const;

    // Presses and releases each key in turn, as xdotool names them ("alt+s", "Down", "Return"),
    // on whatever window has the focus.
    void keys(const std::vector<std::string>& names) const;
    // Moves the pointer to the screen position and clicks the left button `count` times.
    void click(int x, int y, int count) const;

    WindowGeometry geometry(WindowId window) const;
    // The values of a property of 32-bit cardinals (such as _NET_WM_ICON), empty when not set.
    std::vector<std::uint32_t> cardinals(WindowId window, const std::string& name) const;
    // The text of the PRIMARY selection (what a person has selected with the mouse).
    std::string primarySelection() const;

    // The window's contents as they are on the screen, its size.
    QImage screenshot(WindowId window) const;

private:
    CommandResult run(const std::vector<std::string>& command) const;

    Environment environment_;
};
