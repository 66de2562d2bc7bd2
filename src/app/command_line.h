// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line: the program's own options (--help, --version) and Qt's standard ones, which
// are let through for the application object to take. Read before the application object exists,
// so that --help and --version work with no display. Plain data, no window, any thread.

#include <string>
#include <vector>

// The name the program is installed under; its messages begin with it.
inline constexpr char kProgramName[] = "spectrum-analysis";

// Exit codes besides 0: the program could not start, for instance for want of a display (1), and
// a command line it does not accept (2).
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitUsage = 2;

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // For Refuse: what is wrong, as one line without the program's name.
    std::string problem;
    // The values of Qt's -platform and -display options when given, else empty: they say which
    // display the program will need.
    std::string platform;
    std::string display;
};

// Reads the arguments that follow the program's name. The arguments are read in order and the
// first help, version or faulty one decides; "--" ends the options. Qt's options are recognised
// with one dash or two, as Qt takes them.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// What --help prints, on standard output.
std::string helpText();
// What --version prints: "spectrum-analysis 1.0.0" and a line feed.
std::string versionText();
// What a refused command line prints on standard error: the problem, then the hint to --help.
std::string refusalText(const CommandLine& commandLine);
