// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "app/program_version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Turns the arguments into one CommandLine, and composes the texts that answer help, version and
// refusal. readCommandLine goes through the arguments once, left to right: the program's own
// options return at once, Qt's are checked against the two tables below and stepped over together
// with their values, and anything else ends in refused(). Nothing is printed and no state is kept
// between calls; the caller acts on the returned action, and for Refuse hands the same object to
// refusalText.
struct QtOption {
    std::string_view name; // with one dash
    bool takesValue; // the next argument is its value
};

// The options Qt's application object takes out of the command line itself (the application, its
// windows, the widgets and the X11 platform). The X11 ones are let through on every platform: Qt
// leaves them unread elsewhere, and the program has no use for them either.
constexpr std::array kQtOptions = {
    QtOption { "-platform", true },
    QtOption { "-platformpluginpath", true },
    QtOption { "-platformtheme", true },
    QtOption { "-plugin", true },
    QtOption { "-qwindowgeometry", true },
    QtOption { "-qwindowtitle", true },
    QtOption { "-qwindowicon", true },
    QtOption { "-geometry", true },
    QtOption { "-title", true },
    QtOption { "-icon", true },
    QtOption { "-session", true },
    QtOption { "-style", true },
    QtOption { "-stylesheet", true },
    QtOption { "-display", true },
    QtOption { "-name", true },
    QtOption { "-visual", true },
    QtOption { "-reverse", false },
    QtOption { "-testability", false },
    QtOption { "-widgetcount", false },
    QtOption { "-qmljsdebugger", true },
    QtOption { "-nograb", false },
    QtOption { "-dograb", false },
};

// Qt's options that carry their value after an equals sign.
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals = {
    "-style=",
    "-stylesheet=",
    "-qmljsdebugger=",
};

// Matches the whole name, so "-platform=xcb" is not found here. The pointer leads into the
// constant table and stays valid; null means that Qt has no such option.
const QtOption* findQtOption(std::string_view singleDash)
{
    const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(),
        [&](const QtOption& option) { return option.name == singleDash; });
    return found == kQtOptions.end() ? nullptr : &*found;
}

// Each prefix includes the equals sign, so "-style=" does not match "-stylesheet=x.qss", which has
// its own entry, nor a bare "-style", which findQtOption handles.
bool isQtOptionWithEquals(std::string_view singleDash)
{
    return std::any_of(kQtOptionsWithEquals.begin(), kQtOptionsWithEquals.end(),
        [&](std::string_view prefix) { return singleDash.starts_with(prefix); });
}

// Starts from a fresh CommandLine, so a platform or display read before the faulty argument is not
// passed on.
CommandLine refused(std::string problem)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Refuse;
    commandLine.problem = std::move(problem);
    return commandLine;
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine commandLine;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Tested before Qt's options and returned at once: "-h --bogus" shows the help, while
        // "--bogus -h" is refused.
        if (argument == "--help" || argument == "-h") {
            commandLine.action = CommandLine::Action::ShowHelp;
            return commandLine;
        }
        if (argument == "--version" || argument == "-v") {
            commandLine.action = CommandLine::Action::ShowVersion;
            return commandLine;
        }
        // Must come before the option lookup, which would refuse "--" as unrecognized. The program
        // takes no positional arguments, so "--" is accepted only as the last one.
        if (argument == "--") {
            if (index + 1 < arguments.size())
                return refused("unexpected argument '" + arguments[index + 1] + "'");
            return commandLine;
        }
        // A lone "-" and an empty argument count as positional, not as options.
        if (argument.size() < 2 || argument[0] != '-')
            return refused("unexpected argument '" + argument + "'");

        // Qt reads "--platform" as "-platform".
        const std::string_view singleDash
            = std::string_view(argument).substr(argument.starts_with("--") ? 1 : 0);
        // The value is part of this argument, so the next one is left to be read on its own.
        if (isQtOptionWithEquals(singleDash))
            continue;
        const QtOption* option = findQtOption(singleDash);
        if (!option)
            return refused("unrecognized option '" + argument + "'");
        if (!option->takesValue)
            continue;
        // Checked before the index moves on, as the read below would otherwise run past the end.
        if (index + 1 == arguments.size())
            return refused("option '" + argument + "' requires an argument");
        // Advancing the index takes the value out of the scan whatever it looks like: in "-title
        // --help" the second word is a title, not a request for help.
        const std::string& value = arguments[++index];
        // The table's name is compared, not the argument, so "--platform" is stored too. When an
        // option is repeated, the last value stays.
        if (option->name == "-platform")
            commandLine.platform = value;
        else if (option->name == "-display")
            commandLine.display = value;
    }
    return commandLine;
}

std::string helpText()
{
    // The std::string comes first because two character arrays cannot be joined with +.
    return std::string("Usage: ") + kProgramName + " [OPTION]...\n"
        + R"(Show the live frequency spectrum and level of the default audio input.

  -h, --help       print this help and exit
  -v, --version    print the version and exit

Qt's standard options are accepted too, such as -platform NAME,
-display DISPLAY (X11) and -qwindowgeometry WIDTHxHEIGHT+X+Y.

It records from the default source of the server that carries the desktop's
sound, chosen at every Start: natively from PipeWire when its daemon answers
on the session's socket, has audio devices and links the recording to a
source; otherwise through PulseAudio (or PipeWire's PulseAudio service), as
on a desktop that runs PipeWire only for video. PULSE_SERVER names a
PulseAudio server to record through instead; PULSE_SOURCE names the source
(a sink's monitor as SINK.monitor).
It needs an X11 or Wayland display: DISPLAY or WAYLAND_DISPLAY.

Exit status: 0 when the window has been closed, 1 when the program cannot
start (no display can be reached), 2 for a command line it does not accept.

The manual page spectrum-analysis(1) says more.
)";
}

std::string versionText() { return std::string(kProgramName) + " " + kProgramVersion + "\n"; }

// Meant for a CommandLine whose action is Refuse; with the others the problem is empty. For
// "--foo" the first line is "spectrum-analysis: unrecognized option '--foo'".
std::string refusalText(const CommandLine& commandLine)
{
    return std::string(kProgramName) + ": " + commandLine.problem + "\nTry '" + kProgramName
        + " --help' for more information.\n";
}
