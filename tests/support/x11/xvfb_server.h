// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private X server for a test: Xvfb on a display number it picks itself (-displayfd), with one
// screen of the given size, 24-bit unless asked otherwise. Its clients reach it through local
// sockets, with or without MIT-SHM, or over TCP on the loopback address, as a client on another
// machine reaches a display: then the server offers MIT-SHM but cannot share memory with the
// client.
//
// Construction returns once the server accepts connections; it throws std::runtime_error, with
// the server's log, when it does not come up. The destructor stops the server (its whole process
// group), also when a test has failed. The log lives in the given directory.
//
// One thread: create, use and destroy on the test's thread.

#include "support/process/child_process.h"

#include <memory>
#include <string>

// How clients reach the server, and whether it offers them shared memory.
enum class XvfbReach {
    // Local sockets only (-nolisten tcp), MIT-SHM offered: a desktop's X server.
    LocalSocket,
    // Local sockets only, MIT-SHM turned off: a server that has none.
    LocalSocketWithoutSharedMemory,
    // TCP as well (-listen tcp), and display() names the loopback address: a remote display.
    LoopbackTcp,
};

// The screen depth desktops have.
constexpr int kDesktopScreenDepth = 24;

class XvfbServer {
public:
    XvfbServer(const std::string& directory, int screenWidth, int screenHeight,
        XvfbReach reach = XvfbReach::LocalSocket, int screenDepth = kDesktopScreenDepth);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The display's name for clients, ":N" (or "127.0.0.1:N" over TCP).
    const std::string& display() const { return display_; }

private:
    std::string display_;
    std::unique_ptr<ChildProcess> process_;
};

// The reach a test run asks for in XVFB_REACH: "without-shm", "tcp", or else ("local", unset)
// LocalSocket. The same tests then run once for each, so that the screen must show the same
// pixels whether they go through shared memory or through the socket.
XvfbReach xvfbReachFromEnvironment();

// The screen depth a test run asks for in XVFB_DEPTH: 16 or 30, or else (unset) 24. On 16 and 30
// bits the window does not store pixels as the program's surfaces do, and Qt shows them: the same
// tests then show that the screen holds the surface's colours as such a screen can.
int xvfbDepthFromEnvironment();

// The environment of a client of an X session living in directory: nothing of the desktop the
// test runs on, and the display when one is given.
Environment xSessionEnvironment(const std::string& directory, const std::string& display);

// The whole text of a log file, for the error a failed start throws.
std::string logContents(const std::string& path);
