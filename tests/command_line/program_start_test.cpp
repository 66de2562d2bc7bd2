// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program's command line and its start without a display, run as a user would run it:
// from a shell with no DISPLAY and no WAYLAND_DISPLAY (over ssh, in a build), with a display that
// is set but gone, and with a display that is there.

#include "support/process/child_process.h"
#include "support/x11/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef SPECTRUM_PROGRAM
#error "SPECTRUM_PROGRAM must name the built program"
#endif
#ifndef SPECTRUM_VERSION
#error "SPECTRUM_VERSION must be the project's version"
#endif

namespace {

using namespace std::chrono_literals;

// Refusing to start takes the program milliseconds; one still running after this has started.
constexpr auto kStartedAfter = 2000ms;
constexpr char kHelpHint[] = "Try 'spectrum-analysis --help' for more information.";
// Display numbers looked at for one that no X server uses.
constexpr int kFirstSpareDisplay = 4000;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += " " + word;
    return text;
}

class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "spectrum-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The environment of a shell with no display and nothing of the machine's desktop, plus the
    // additions.
    Environment environment(const Environment& additions = {}) const
    {
        Environment whole = { "HOME=" + directory_, "XDG_RUNTIME_DIR=" + directory_,
            "XDG_CONFIG_HOME=" + directory_ + "/config", "XDG_CACHE_HOME=" + directory_ + "/cache",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + directory_ + "/no-bus", "LC_ALL=C.UTF-8" };
        whole.insert(whole.end(), additions.begin(), additions.end());
        return environmentWith(whole,
            { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY", "XDG_SESSION_TYPE",
                "SESSION_MANAGER", "QT_QPA_PLATFORM", "PULSE_SERVER" });
    }

    CommandResult run(const std::vector<std::string>& arguments, const Environment& whole) const
    {
        std::vector<std::string> command = { SPECTRUM_PROGRAM };
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runCommand(command, whole);
    }

    // Starts the program and says whether it is still running a while later (and stops it), or
    // how it ended, with what it printed.
    testing::AssertionResult keepsRunning(
        const std::vector<std::string>& arguments, const Environment& whole) const
    {
        std::vector<std::string> command = { SPECTRUM_PROGRAM };
        command.insert(command.end(), arguments.begin(), arguments.end());
        const std::string log = directory_ + "/program.log";
        ChildProcess program(command, SpawnOptions(whole, log));
        const std::optional<int> ended = program.waitForExit(kStartedAfter);
        program.stop();
        if (!ended)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "ended with " << *ended << ":\n" << logContents(log);
    }

    // A socket file that nothing listens on any more, as a compositor that died leaves behind.
    void makeStaleSocket(const std::string& path) const
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof(address.sun_path));
        path.copy(address.sun_path, path.size());
        const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(descriptor, 0);
        const int bound
            = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        close(descriptor);
        ASSERT_EQ(bound, 0) << path;
    }

    std::string directory_;
};

// A display number with no X server: neither its socket file nor its abstract socket exists.
std::string spareDisplay()
{
    std::ifstream sockets("/proc/net/unix");
    const std::string listed((std::istreambuf_iterator<char>(sockets)), {});
    for (int number = kFirstSpareDisplay;; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!std::filesystem::exists(path) && listed.find("@" + path + "\n") == std::string::npos)
            return ":" + std::to_string(number);
    }
}

TEST_F(ProgramStart, HelpAndVersionNeedNoDisplay)
{
    for (const std::string option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        const CommandResult result = run({ option }, environment());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(result.output.starts_with("Usage: spectrum-analysis [OPTION]...\n"))
            << result.output;
        for (const char* listed : { "-h, --help", "-v, --version", "-platform", "DISPLAY",
                 "WAYLAND_DISPLAY", "PULSE_SOURCE", "spectrum-analysis(1)" })
            EXPECT_NE(result.output.find(listed), std::string::npos) << listed;
    }
    for (const std::string option : { "--version", "-v" }) {
        SCOPED_TRACE(option);
        const CommandResult result = run({ option }, environment());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.output, "spectrum-analysis " SPECTRUM_VERSION "\n");
    }
}

TEST_F(ProgramStart, RefusesWhatItDoesNotKnowOnStandardError)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        { { "--frobnicate" }, "spectrum-analysis: unrecognized option '--frobnicate'" },
        { { "-x" }, "spectrum-analysis: unrecognized option '-x'" },
        { { "-platform" }, "spectrum-analysis: option '-platform' requires an argument" },
        { { "recording.wav" }, "spectrum-analysis: unexpected argument 'recording.wav'" },
    };
    for (const auto& [arguments, problem] : cases) {
        SCOPED_TRACE(joined(arguments));
        const CommandResult result = run(arguments, environment());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(linesOf(result.errors), (std::vector<std::string> { problem, kHelpHint }));
    }
}

TEST_F(ProgramStart, WithNoDisplayToReachSaysSoInOneLineAndExitsWithOne)
{
    makeStaleSocket(directory_ + "/wayland-stale");
    makeStaleSocket(directory_ + "/wayland-0");
    struct Case {
        std::string name;
        Environment additions;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        { "neither variable set", {}, {} },
        { "DISPLAY names no server", { "DISPLAY=" + spareDisplay() }, {} },
        { "-display names no server", {}, { "-display", spareDisplay() } },
        { "WAYLAND_DISPLAY names no socket", { "WAYLAND_DISPLAY=wayland-none" }, {} },
        { "WAYLAND_DISPLAY names a stale socket", { "WAYLAND_DISPLAY=wayland-stale" }, {} },
        { "a Wayland session with a stale default socket", { "XDG_SESSION_TYPE=wayland" }, {} },
        { "X11 asked for", { "QT_QPA_PLATFORM=xcb" }, {} },
        { "Wayland asked for", {}, { "-platform", "wayland" } },
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const CommandResult result = run(tried.arguments, environment(tried.additions));
        // Not 134, as from an abort, nor -1 for any other signal.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "");
        const std::vector<std::string> lines = linesOf(result.errors);
        ASSERT_EQ(lines.size(), 1u) << result.errors;
        EXPECT_TRUE(lines[0].starts_with("spectrum-analysis: cannot reach a display")) << lines[0];
        EXPECT_NE(lines[0].find("DISPLAY"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("WAYLAND_DISPLAY"), std::string::npos) << lines[0];
    }
}

TEST_F(ProgramStart, PlatformThatNeedsNoDisplayStartsWithQtsOptions)
{
    EXPECT_TRUE(keepsRunning({}, environment({ "QT_QPA_PLATFORM=offscreen" })));
    EXPECT_TRUE(keepsRunning({ "-platform", "offscreen", "-style", "Fusion", "--reverse",
                                 "-qwindowgeometry", "320x240+0+0" },
        environment()));
}

TEST_F(ProgramStart, ReachableXServerStartsAsBefore)
{
    XvfbServer server(directory_, 1024, 768);
    EXPECT_TRUE(keepsRunning({}, environment({ "DISPLAY=" + server.display() })));
    EXPECT_TRUE(keepsRunning({ "-display", server.display() }, environment()));
    // A Wayland variable that leads nowhere does not stand in the way of the X server.
    EXPECT_TRUE(keepsRunning(
        {}, environment({ "DISPLAY=" + server.display(), "WAYLAND_DISPLAY=wayland-none" })));
}

} // namespace
