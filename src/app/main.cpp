// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The executable: --help and --version, Qt's standard options (the application object takes
// them), no files, no settings. The command line and the display are looked at before the
// application object is made, which needs a display and aborts the program without one.

#include "app/command_line.h"
#include "app/display_reach.h"
#include "app/startup.h"
#include "platform/vcl/application.h"

#include <iostream>

int main(int argc, char** argv)
{
    const CommandLine commandLine
        = readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        std::cout << helpText();
        return 0;
    case CommandLine::Action::ShowVersion:
        std::cout << versionText();
        return 0;
    case CommandLine::Action::Refuse:
        std::cerr << refusalText(commandLine);
        return kExitUsage;
    case CommandLine::Action::Run:
        break;
    }
    if (const auto problem = unreachableDisplayProblem(commandLine.platform, commandLine.display)) {
        std::cerr << kProgramName << ": " << *problem << "\n";
        return kExitCannotStart;
    }

    ApplicationScope application(argc, argv);
    return WinMain();
}
