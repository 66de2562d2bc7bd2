// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A compositing manager for a test's X server (xcompmgr): every top-level window is then drawn
// into a pixmap of its own, which the manager puts together on the screen, as on a desktop whose
// window manager composites.
//
// Construction returns once the manager has taken the screen's compositing selection; it throws
// std::runtime_error, with the manager's log, when it does not. The destructor stops it, also when
// a test has failed. The log lives in the given directory.
//
// One thread: create, use and destroy on the test's thread.

#include "support/process/child_process.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

class CompositingManager {
public:
    CompositingManager(const std::string& directory, const std::string& display);
    ~CompositingManager();
    CompositingManager(const CompositingManager&) = delete;
    CompositingManager& operator=(const CompositingManager&) = delete;

private:
    std::unique_ptr<ChildProcess> process_;
};

// Whether a test run asks for a compositing manager: X11_COMPOSITOR=1.
inline bool compositorFromEnvironment()
{
    const char* value = std::getenv("X11_COMPOSITOR");
    return value && std::string_view(value) == "1";
}
