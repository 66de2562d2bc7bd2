#include "x_session.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both come up in well under a second; the limits only keep a broken set-up from hanging.
constexpr auto kServerStartLimit = 20s;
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

std::string contentsOf(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The environment of the server and the window manager: nothing of a desktop session.
Environment sessionEnvironment(const std::string& directory, const std::string& display)
{
    Environment additions = { "HOME=" + directory, "XDG_CONFIG_HOME=" + directory + "/config",
        "XDG_RUNTIME_DIR=" + directory,
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + directory + "/none" };
    if (!display.empty())
        additions.push_back("DISPLAY=" + display);
    return environmentWith(
        additions, { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER" });
}

} // namespace

XSession::XSession(const std::string& directory)
    : directory_(directory)
{
    startServer();
    startWindowManager();
}

XSession::~XSession()
{
    windowManager_.reset();
    server_.reset();
}

void XSession::startServer()
{
    std::array<int, 2> ready {};
    if (pipe2(ready.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    const std::string log = directory_ + "/xvfb.log";
    try {
        SpawnOptions options(sessionEnvironment(directory_, {}), log);
        options.extraDescriptor = ready[1];
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string> { "Xvfb", "-displayfd", "3", "-screen", "0",
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                "-nolisten", "tcp", "-noreset" },
            options);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        throw;
    }
    close(ready[1]);

    // Xvfb writes the display number, then a line feed, once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + kServerStartLimit;
    while (number.empty() || number.back() != '\n') {
        pollfd entry { ready[0], POLLIN, 0 };
        const int waited = poll(&entry, 1, static_cast<int>(kPollInterval.count()));
        if (waited > 0) {
            char digit = 0;
            if (read(ready[0], &digit, 1) != 1)
                break;
            number += digit;
        } else if (waited < 0 && errno != EINTR) {
            break;
        }
        if (Clock::now() >= deadline || !server_->running())
            break;
    }
    close(ready[0]);
    if (number.empty() || number.back() != '\n')
        throw std::runtime_error("Xvfb did not come up:\n" + contentsOf(log));
    number.pop_back();
    display_ = ":" + number;
}

void XSession::startWindowManager()
{
    const std::string config = directory_ + "/openbox-rc.xml";
    std::ofstream(config) << kWindowManagerConfig;
    const std::string log = directory_ + "/openbox.log";
    const auto environment = sessionEnvironment(directory_, display_);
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
    throw std::runtime_error("openbox did not come up:\n" + contentsOf(log));
}
