// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private X server for a test: Xvfb on a display number it picks itself (-displayfd), reachable
// only through local sockets (-nolisten tcp), with one 24-bit screen of the given size.
//
// Construction returns once the server accepts connections; it throws std::runtime_error, with
// the server's log, when it does not come up. The destructor stops the server (its whole process
// group), also when a test has failed. The log lives in the given directory.
//
// One thread: create, use and destroy on the test's thread.

#include "support/process/child_process.h"

#include <memory>
#include <string>

class XvfbServer {
public:
    XvfbServer(const std::string& directory, int screenWidth, int screenHeight);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The display's name for clients, ":N".
    const std::string& display() const { return display_; }

private:
    std::string display_;
    std::unique_ptr<ChildProcess> process_;
};

// The environment of a client of an X session living in directory: nothing of the desktop the
// test runs on, and the display when one is given.
Environment xSessionEnvironment(const std::string& directory, const std::string& display);

// The whole text of a log file, for the error a failed start throws.
std::string logContents(const std::string& path);
