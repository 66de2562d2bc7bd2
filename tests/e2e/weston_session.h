// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private Wayland compositor for an end-to-end test: a headless Weston (pixman renderer, no
// screen or input device of the machine) with its desktop shell, on a socket of its own in a
// runtime directory inside the test's directory. It runs with --debug, which lets
// weston-screenshooter take pictures of the whole output.
//
// Construction returns once the socket accepts clients; it throws std::runtime_error, with the
// log, when Weston does not come up. The destructor stops Weston and the shell clients it started
// (its process group), also when a test has failed.
//
// One thread: create, use and destroy on the test's thread.

#include "support/process/child_process.h"

#include <QImage>
#include <memory>
#include <string>

class WestonSession {
public:
    // The output's size in pixels; the program's window with its decorations fits.
    static constexpr int kOutputWidth = 1280;
    static constexpr int kOutputHeight = 1024;

    explicit WestonSession(const std::string& directory);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // The entries that make a Qt program a native client of this compositor: WAYLAND_DISPLAY
    // (the socket's absolute path, so the client keeps a runtime directory of its own) and
    // QT_QPA_PLATFORM=wayland.
    Environment clientEnvironment() const;
    // The whole output as it is on the screen, taken with weston-screenshooter.
    QImage screenshot() const;
    // What Weston printed.
    std::string log() const;

private:
    std::string directory_;
    std::string runtime_;
    std::string logPath_;
    std::unique_ptr<ChildProcess> weston_;
};
