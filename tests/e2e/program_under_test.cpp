// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_under_test.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef SPECTRUM_PROGRAM
#error "SPECTRUM_PROGRAM must name the built program"
#endif
#ifndef SPECTRUM_PROGRAM_LAUNCHER
#error "SPECTRUM_PROGRAM_LAUNCHER must name the emulator that starts the program, or be empty"
#endif

namespace {

// Attaching and walking a few threads takes gdb a second or two.
constexpr std::chrono::seconds kStacksLimit { 30 };

std::string makeDirectory(const std::string& path)
{
    std::filesystem::create_directories(path);
    // Replaces the whole mode, also on a directory left by an earlier start, because
    // create_directories accepts an existing one and leaves its mode alone. A runtime directory
    // must be open to its owner only (0700).
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

Environment programEnvironment(const Environment& displayEnvironment,
    const Environment& clientEnvironment, const std::string& directory)
{
    const std::string home = makeDirectory(directory + "/home");
    const std::string runtime = makeDirectory(directory + "/runtime");
    Environment additions = {
        "HOME=" + home,
        "XDG_RUNTIME_DIR=" + runtime,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        // No session bus: nothing may reach a desktop session of the machine.
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/no-bus",
        "LC_ALL=C.UTF-8",
    };
    additions.insert(additions.end(), displayEnvironment.begin(), displayEnvironment.end());
    additions.insert(additions.end(), clientEnvironment.begin(), clientEnvironment.end());
    // The second list names inherited variables that could lead the program to the machine's own
    // display or sound, or change its look. QT_SCALE_FACTOR=2, for example, would double a window
    // that the tests measure in pixels.
    return environmentWith(additions,
        { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "PULSE_SERVER",
            "PULSE_COOKIE", "PULSE_CLIENTCONFIG", "PULSE_SINK", "PULSE_SOURCE",
            "PULSE_RUNTIME_PATH", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_REMOTE", "PIPEWIRE_PROPS",
            "QT_QPA_PLATFORM", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
            "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "WAYLAND_DEBUG", "LANG", "LANGUAGE" });
}

// The program, started directly or, when it is built for another processor, through the
// emulator that runs it here.
std::vector<std::string> programCommand()
{
    // The launcher is a single element of the command, so it can hold a path but no options of its
    // own.
    const std::string launcher = SPECTRUM_PROGRAM_LAUNCHER;
    if (launcher.empty())
        return { SPECTRUM_PROGRAM };
    return { launcher, SPECTRUM_PROGRAM };
}

} // namespace

// logPath_ must stay declared before process_: members are initialised in that order, and the
// spawn options read the path. The home and runtime directories are made while these arguments are
// evaluated, so they exist before the program starts.
ProgramUnderTest::ProgramUnderTest(const Environment& displayEnvironment,
    const Environment& clientEnvironment, const std::string& directory)
    : logPath_(directory + "/program.log")
    , process_(programCommand(),
          SpawnOptions(
              programEnvironment(displayEnvironment, clientEnvironment, directory), logPath_))
{
}

std::string ProgramUnderTest::log() const
{
    // Opened afresh on each call, so it can be read while the program still writes. A file that
    // cannot be opened gives an empty string.
    std::ifstream file(logPath_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ProgramUnderTest::threadStacks() const
{
    // With -batch gdb detaches when it ends, so the program is held only while its stacks are
    // read. -nx keeps personal gdb start-up files out.
    const CommandResult gdb
        = runCommand({ "gdb", "-batch", "-nx", "-p", std::to_string(process_.pid()), "-ex",
                         "thread apply all bt" },
            environmentWith({}, {}), kStacksLimit);
    return gdb.output + gdb.errors;
}
