// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private X display for an end-to-end test: an Xvfb server on a display number it picks itself
// (-displayfd), reached as XVFB_REACH asks (through local sockets, with MIT-SHM unless told
// otherwise), with the openbox window manager on it, so that windows get focus and are closed by
// the window manager as on a desktop.
//
// Construction returns once the server accepts connections and the window manager has taken
// the screen; it throws std::runtime_error, with the logs, when either does not come up. The
// destructor stops the window manager and the server (their whole process groups), also when a
// test has failed. Logs and the window manager's configuration live in the given directory.
//
// One thread: create, use and destroy on the test's thread.

#include "support/process/child_process.h"
#include "support/x11/xvfb_server.h"

#include <memory>
#include <string>

class XSession {
public:
    // Screen size in pixels; the program's window (761 x 514 client area at 227, 148) fits.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    explicit XSession(const std::string& directory);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The DISPLAY entry for a client of this server (DISPLAY=:N).
    std::string displayEntry() const { return "DISPLAY=" + display_; }

private:
    void startWindowManager();

    std::string directory_;
    std::unique_ptr<XvfbServer> server_;
    std::string display_;
    std::unique_ptr<ChildProcess> windowManager_;
};
