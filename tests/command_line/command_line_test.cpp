// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the command line, and which platforms need a display server: no program run, no display.

#include "app/command_line.h"
#include "app/display_reach.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

struct CommandLineCase {
    std::vector<std::string> arguments;
    Action action;
    std::string problem;
    std::string platform;
    std::string display;
};

std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += "[" + argument + "]";
    return text;
}

TEST(CommandLine, ReadsItsOwnOptionsLetsQtsThroughAndRefusesTheRest)
{
    const std::vector<CommandLineCase> cases = {
        { {}, Action::Run, "", "", "" },
        { { "--help" }, Action::ShowHelp, "", "", "" },
        { { "-h" }, Action::ShowHelp, "", "", "" },
        { { "--version" }, Action::ShowVersion, "", "", "" },
        { { "-v" }, Action::ShowVersion, "", "", "" },
        // Qt's options, with one dash or two, their values after them or after '='.
        { { "-platform", "offscreen" }, Action::Run, "", "offscreen", "" },
        { { "--platform", "wayland;xcb", "-display", ":3" }, Action::Run, "", "wayland;xcb", ":3" },
        { { "-style=Fusion", "--reverse", "-qwindowgeometry", "640x480+0+0", "-name", "x" },
            Action::Run, "", "", "" },
        // A value is never read as an option, as Qt reads it.
        { { "-qwindowtitle", "-h" }, Action::Run, "", "", "" },
        { { "-platform" }, Action::Refuse, "option '-platform' requires an argument", "", "" },
        { { "-platform", "xcb", "--display" }, Action::Refuse,
            "option '--display' requires an argument", "", "" },
        { { "--frobnicate" }, Action::Refuse, "unrecognized option '--frobnicate'", "", "" },
        { { "-hv" }, Action::Refuse, "unrecognized option '-hv'", "", "" },
        { { "--help=yes" }, Action::Refuse, "unrecognized option '--help=yes'", "", "" },
        // The first argument that decides wins.
        { { "--frobnicate", "--help" }, Action::Refuse, "unrecognized option '--frobnicate'", "",
            "" },
        { { "--version", "--frobnicate" }, Action::ShowVersion, "", "", "" },
        // The program takes no files or other operands.
        { { "capture.wav" }, Action::Refuse, "unexpected argument 'capture.wav'", "", "" },
        { { "-" }, Action::Refuse, "unexpected argument '-'", "", "" },
        { { "--" }, Action::Run, "", "", "" },
        { { "--", "-v" }, Action::Refuse, "unexpected argument '-v'", "", "" },
    };
    for (const CommandLineCase& expected : cases) {
        SCOPED_TRACE(joined(expected.arguments));
        const CommandLine read = readCommandLine(expected.arguments);
        EXPECT_EQ(read.action, expected.action);
        EXPECT_EQ(read.problem, expected.problem);
        if (expected.action == Action::Run) {
            EXPECT_EQ(read.platform, expected.platform);
            EXPECT_EQ(read.display, expected.display);
        }
    }
}

TEST(CommandLine, RefusalNamesTheProblemAndPointsToHelp)
{
    EXPECT_EQ(refusalText(readCommandLine({ "--frobnicate" })),
        "spectrum-analysis: unrecognized option '--frobnicate'\n"
        "Try 'spectrum-analysis --help' for more information.\n");
}

TEST(DisplayPlatform, OnlyX11AndWaylandNeedADisplayServer)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        { "", true }, // Qt's default
        { "xcb", true },
        { "wayland", true },
        { "wayland-egl", true },
        { "wayland;xcb", true },
        { ";xcb;", true },
        { "xcb:nograb", true },
        { "offscreen", false },
        { "offscreen:fontengine=freetype", false },
        { "minimal", false },
        { "vnc:size=800x600", false },
        { "eglfs", false },
        { "linuxfb", false },
        // Qt falls back on the next entry, which draws without a server.
        { "xcb;offscreen", false },
    };
    for (const auto& [platforms, needed] : cases) {
        SCOPED_TRACE(platforms);
        EXPECT_EQ(platformNeedsDisplayServer(platforms), needed);
    }
}

} // namespace
