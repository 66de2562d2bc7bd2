// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_session.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// It comes up in well under a second; the limit only keeps a broken set-up from hanging.
constexpr auto kWindowManagerStartLimit = 20s;
constexpr auto kPollInterval = 20ms;

// Focus goes to new windows, and Alt+F4 asks the focused window to close, as on a desktop.
constexpr const char* kWindowManagerConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
)";

} // namespace

XSession::XSession(const std::string& directory)
    : directory_(directory)
    , server_(std::make_unique<XvfbServer>(
          directory, kScreenWidth, kScreenHeight, xvfbReachFromEnvironment()))
    , display_(server_->display())
{
    startWindowManager();
}

XSession::~XSession()
{
    windowManager_.reset();
    server_.reset();
}

void XSession::startWindowManager()
{
    const std::string config = directory_ + "/openbox-rc.xml";
    std::ofstream(config) << kWindowManagerConfig;
    const std::string log = directory_ + "/openbox.log";
    const auto environment = xSessionEnvironment(directory_, display_);
    windowManager_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "openbox", "--sm-disable", "--config-file", config },
        SpawnOptions(environment, log));

    // A window manager that runs announces itself on the root window.
    const auto deadline = Clock::now() + kWindowManagerStartLimit;
    while (Clock::now() < deadline && windowManager_->running()) {
        const auto answer
            = runCommand({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }, environment);
        if (answer.exitCode == 0 && answer.output.find("window id") != std::string::npos)
            return;
        std::this_thread::sleep_for(kPollInterval);
    }
    throw std::runtime_error("openbox did not come up:\n" + logContents(log));
}
