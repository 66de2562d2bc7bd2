// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"

#include "xwd_image.h"

#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = 50ms;
constexpr auto kActivateLimit = 5s;
// Time between key presses: enough for a menu to open before the next key reaches it.
constexpr const char* kKeyDelayMs = "120";
// The pause between the clicks of one repeated click, in milliseconds as xdotool takes it.
constexpr const char* kClickDelayMs = "80";

// A regular expression that matches the text literally.
std::string literalPattern(const std::string& text)
{
    // Anchored at both ends, with special characters escaped: "a.b" becomes "^a\.b$", which does
    // not match "axb".
    std::string pattern = "^";
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Reads decimal ids separated by white space and stops at the first thing that is not a number;
// empty output gives an empty list.
std::vector<WindowId> idsIn(const std::string& lines)
{
    std::vector<WindowId> ids;
    std::istringstream input(lines);
    WindowId id = 0;
    while (input >> id)
        ids.push_back(id);
    return ids;
}

} // namespace

Desktop::Desktop(Environment environment)
    : environment_(std::move(environment))
{
}

// The exit code is left to the callers: a search that finds nothing is an ordinary answer, while a
// failed key press throws.
CommandResult Desktop::run(const std::vector<std::string>& command) const
{
    return runCommand(command, environment_);
}

std::vector<WindowId> Desktop::windowsNamed(const std::string& name) const
{
    // xdotool matches names as regular expressions, ignoring case; the exact name is checked here.
    const auto found
        = run({ "xdotool", "search", "--onlyvisible", "--name", literalPattern(name) });
    std::vector<WindowId> result;
    for (WindowId id : idsIn(found.output)) {
        const auto title = run({ "xdotool", "getwindowname", std::to_string(id) });
        // A window can close between the search and this query; the failed query then just drops
        // it. The tool ends the name with a newline, hence the one added for the comparison.
        if (title.exitCode == 0 && title.output == name + "\n")
            result.push_back(id);
    }
    return result;
}

std::optional<WindowId> Desktop::waitForWindow(
    const std::string& name, std::chrono::milliseconds limit) const
{
    const auto deadline = Clock::now() + limit;
    // Searches at least once, even with a limit of zero. The limit is looked at only between
    // searches, so the call can outlast it by a search and a pause.
    do {
        const auto windows = windowsNamed(name);
        if (!windows.empty())
            return windows.front();
        std::this_thread::sleep_for(kPollInterval);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

bool Desktop::waitUntilNoWindow(const std::string& name, std::chrono::milliseconds limit) const
{
    const auto deadline = Clock::now() + limit;
    do {
        if (windowsNamed(name).empty())
            return true;
        std::this_thread::sleep_for(kPollInterval);
    } while (Clock::now() < deadline);
    return false;
}

// Activation is only a request to the window manager, so the focus is polled until it arrives.
// Call this before keys(), which types into whatever has the focus. Throws when the focus has not
// come within kActivateLimit.
void Desktop::activate(WindowId window) const
{
    run({ "xdotool", "windowactivate", std::to_string(window) });
    const auto deadline = Clock::now() + kActivateLimit;
    while (focusedWindow() != window) {
        if (Clock::now() >= deadline)
            throw std::runtime_error(
                "window " + std::to_string(window) + " does not get the focus");
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Gives 0, which is no window's id in X, when the tool prints no id. With -f xdotool reports the
// window that really has the focus instead of climbing to a parent that looks like a top-level
// one.
WindowId Desktop::focusedWindow() const
{
    const auto ids = idsIn(run({ "xdotool", "getwindowfocus", "-f" }).output);
    return ids.empty() ? 0 : ids.front();
}

void Desktop::keys(const std::vector<std::string>& names) const
{
    std::vector<std::string> command = { "xdotool", "key", "--delay", kKeyDelayMs };
    command.insert(command.end(), names.begin(), names.end());
    if (run(command).exitCode != 0)
        throw std::runtime_error("xdotool key failed");
}

void Desktop::click(int x, int y, int count) const
{
    // One command moves and clicks, and --sync holds the click back until the pointer has moved. A
    // count of 2 makes a double click, 80 ms apart.
    if (run({ "xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click",
                "--repeat", std::to_string(count), "--delay", kClickDelayMs, "1" })
            .exitCode
        != 0)
        throw std::runtime_error("xdotool click failed");
}

WindowGeometry Desktop::geometry(WindowId window) const
{
    // xwininfo's absolute position is where the window is on the screen, inside the window
    // manager's frame.
    const auto answer = run({ "xwininfo", "-id", std::to_string(window) });
    if (answer.exitCode != 0)
        throw std::runtime_error("no geometry for window " + std::to_string(window));
    WindowGeometry result;
    // Labels are matched with their case, so "Border width:" is not taken for "Width:". A label
    // that never appears leaves its field at 0.
    const std::pair<const char*, int*> fields[] = {
        { "Absolute upper-left X:", &result.x },
        { "Absolute upper-left Y:", &result.y },
        { "Width:", &result.width },
        { "Height:", &result.height },
    };
    std::istringstream lines(answer.output);
    std::string line;
    while (std::getline(lines, line))
        for (const auto& [label, value] : fields) {
            const auto at = line.find(label);
            // stoi skips the blanks after the label and stops after the digits: "  Width: 800"
            // gives 800.
            if (at != std::string::npos)
                *value = std::stoi(line.substr(at + std::string_view(label).size()));
        }
    return result;
}

std::vector<std::uint32_t> Desktop::cardinals(WindowId window, const std::string& name) const
{
    // Printed as "NAME = 1, 2, 3" rather than xprop's pictures of icons.
    const auto answer = run(
        { "xprop", "-id", std::to_string(window), "-notype", "-f", name, "32c", " = $0+\n", name });
    std::vector<std::uint32_t> values;
    const auto equals = answer.output.find(" = ");
    // A property that is not set prints no " = ", so it gives the same empty list as a failed
    // call.
    if (answer.exitCode != 0 || equals == std::string::npos)
        return values;
    std::istringstream list(answer.output.substr(equals + 3));
    std::uint32_t value = 0;
    char comma = 0;
    // From "NAME = 16, 32" the text after the three characters of " = " is read as 16, a comma,
    // then 32. No comma follows the last value, so that read fails and ends the loop.
    while (list >> value) {
        values.push_back(value);
        list >> comma;
    }
    return values;
}

// Empty both when nothing is selected and when xclip fails, as the exit code is not looked at.
std::string Desktop::primarySelection() const
{
    return run({ "xclip", "-o", "-selection", "primary" }).output;
}

QImage Desktop::screenshot(WindowId window) const
{
    const auto dump = run({ "xwd", "-silent", "-id", std::to_string(window) });
    if (dump.exitCode != 0)
        throw std::runtime_error("xwd failed: " + dump.errors);
    // The dump is binary. runCommand appends by length, so zero bytes in it reach the decoder
    // intact.
    return imageFromXwd(dump.output);
}
