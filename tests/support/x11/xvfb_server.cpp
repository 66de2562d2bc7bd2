// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/x11/xvfb_server.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// It comes up in well under a second; the limit only keeps a broken set-up from hanging.
constexpr auto kServerStartLimit = 20s;
// Used as a poll() timeout rather than a sleep: a byte from the server wakes the wait at once, and
// a silent server is still checked for having ended about every 20 ms.
constexpr auto kPollInterval = 20ms;
// The depths a test may ask for besides the desktop's: a 16-bit and a 30-bit true-colour screen.
constexpr int kShallowScreenDepth = 16;
constexpr int kDeepScreenDepth = 30;
constexpr const char* kLoopbackHost = "127.0.0.1";

// The server's arguments for how its clients reach it.
std::vector<std::string> reachArguments(XvfbReach reach)
{
    switch (reach) {
    case XvfbReach::LocalSocketWithoutSharedMemory:
        return { "-nolisten", "tcp", "-extension", "MIT-SHM" };
    case XvfbReach::LoopbackTcp:
        return { "-listen", "tcp" };
    case XvfbReach::LocalSocket:
        break;
    }
    return { "-nolisten", "tcp" };
}

} // namespace

std::string logContents(const std::string& path)
{
    // A log that cannot be opened gives an empty string rather than an error, so the callers' own
    // exception still gets thrown.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

XvfbReach xvfbReachFromEnvironment()
{
    const char* value = std::getenv("XVFB_REACH");
    // A string_view must not be built from a null pointer, so an unset variable becomes the empty
    // name. That name, like an unknown one, ends at the plain local socket.
    const std::string_view name = value ? value : "";
    if (name == "without-shm")
        return XvfbReach::LocalSocketWithoutSharedMemory;
    if (name == "tcp")
        return XvfbReach::LoopbackTcp;
    return XvfbReach::LocalSocket;
}

int xvfbDepthFromEnvironment()
{
    const char* value = std::getenv("XVFB_DEPTH");
    const std::string_view depth = value ? value : "";
    if (depth == "16")
        return kShallowScreenDepth;
    if (depth == "30")
        return kDeepScreenDepth;
    return kDesktopScreenDepth;
}

Environment xSessionEnvironment(const std::string& directory, const std::string& display)
{
    Environment additions = { "HOME=" + directory, "XDG_CONFIG_HOME=" + directory + "/config",
        "XDG_RUNTIME_DIR=" + directory,
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + directory + "/none" };
    // The server itself is started with an empty display and so gets no DISPLAY at all, because
    // the inherited one is in the removed list below. A client's entry survives that list, since
    // environmentWith() filters only what is inherited and appends the additions afterwards.
    if (!display.empty())
        additions.push_back("DISPLAY=" + display);
    return environmentWith(
        additions, { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER" });
}

XvfbServer::XvfbServer(const std::string& directory, int screenWidth, int screenHeight,
    XvfbReach reach, int screenDepth)
{
    std::array<int, 2> ready {};
    if (pipe2(ready.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    const std::string log = directory + "/xvfb.log";
    try {
        SpawnOptions options(xSessionEnvironment(directory, {}), log);
        // The child gets this end as its descriptor 3, which is the number given to -displayfd
        // below; the two must agree.
        options.extraDescriptor = ready[1];
        std::vector<std::string> command { "Xvfb", "-displayfd", "3", "-screen", "0",
            std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x"
                + std::to_string(screenDepth),
            "-noreset" };
        const std::vector<std::string> reachParts = reachArguments(reach);
        command.insert(command.end(), reachParts.begin(), reachParts.end());
        process_ = std::make_unique<ChildProcess>(command, options);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        throw;
    }
    // With this copy closed the server holds the only write end, so its exit shows up as end of
    // file in the read below instead of as silence.
    close(ready[1]);

    // Xvfb writes the display number, then a line feed, once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + kServerStartLimit;
    // Reads one byte at a time up to the line feed: "1", "2", "\n" leaves "12\n". Without the line
    // feed, a "1" could be the first half of 12.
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
        if (Clock::now() >= deadline || !process_->running())
            break;
    }
    close(ready[0]);
    // The line feed decides, not the reason the loop ended. When this throws, process_ is already
    // set and its destruction stops the server.
    if (number.empty() || number.back() != '\n')
        throw std::runtime_error("Xvfb did not come up:\n" + logContents(log));
    number.pop_back();
    display_ = (reach == XvfbReach::LoopbackTcp ? kLoopbackHost : "") + (":" + number);
}

XvfbServer::~XvfbServer() = default;
