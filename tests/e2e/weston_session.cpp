// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "weston_session.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Weston comes up in well under a second; the limit only keeps a broken set-up from hanging.
constexpr auto kStartLimit = 20s;
// Pause between two looks for the socket, so the wait neither spins nor adds more than about 20 ms
// to a start.
constexpr auto kPollInterval = 20ms;
constexpr const char* kSocketName = "wayland-spectrum-test";

// Gives the owner alone access (mode 0700), as a Wayland runtime directory needs. A directory that
// already exists is kept, and the path is returned so that the constructor can create it inside
// its initialiser list.
std::string makeDirectory(const std::string& path)
{
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Nothing of a desktop session: no display, no bus, no user configuration of the machine.
Environment sessionEnvironment(const std::string& directory, const std::string& runtime)
{
    return environmentWith({ "HOME=" + directory, "XDG_CONFIG_HOME=" + directory + "/config",
                               "XDG_RUNTIME_DIR=" + runtime,
                               "DBUS_SESSION_BUS_ADDRESS=unix:path=" + directory + "/none" },
        { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "WAYLAND_DEBUG" });
}

} // namespace

WestonSession::WestonSession(const std::string& directory)
    : directory_(directory)
    , runtime_(makeDirectory(directory + "/weston-runtime"))
    , logPath_(directory + "/weston.log")
{
    // The runtime directory exists by now, since the initialisers ran first. If the wait below
    // throws, the destructor does not run, but the member weston_ is still destroyed.
    weston_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "weston", "--backend=headless-backend.so", "--use-pixman",
            "--debug", "--idle-time=0", std::string("--socket=") + kSocketName,
            "--width=" + std::to_string(kOutputWidth),
            "--height=" + std::to_string(kOutputHeight) },
        SpawnOptions(sessionEnvironment(directory_, runtime_), logPath_));

    const std::string socket = runtime_ + "/" + kSocketName;
    const auto deadline = Clock::now() + kStartLimit;
    while (!std::filesystem::exists(socket)) {
        // Asking whether the process still runs makes a Weston that exits early fail at once, with
        // its log, not after the full 20 s.
        if (!weston_->running() || Clock::now() >= deadline)
            throw std::runtime_error("weston did not come up:\n" + log());
        std::this_thread::sleep_for(kPollInterval);
    }
}

WestonSession::~WestonSession() { weston_.reset(); }

Environment WestonSession::clientEnvironment() const
{
    return { "WAYLAND_DISPLAY=" + runtime_ + "/" + kSocketName, "QT_QPA_PLATFORM=wayland" };
}

QImage WestonSession::screenshot() const
{
    // The screenshooter writes wayland-screenshot-<time>.png into its working directory.
    const std::string folder = makeDirectory(directory_ + "/screenshot");
    Environment environment = sessionEnvironment(directory_, runtime_);
    // The bare name is enough here, because this environment's XDG_RUNTIME_DIR is the directory
    // that holds the socket.
    environment.push_back("WAYLAND_DISPLAY=" + std::string(kSocketName));
    // The folder is passed as $1, so spaces or quotes in its path need no escaping; "screenshot"
    // only fills $0. A failed cd also gives a non-zero exit code.
    const auto result
        = runCommand({ "sh", "-c", "cd \"$1\" && exec weston-screenshooter", "screenshot", folder },
            environment);
    QImage image;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png")
            image.load(QString::fromStdString(entry.path().string()));
    }
    // Removed before the result is checked, so that a failed shot leaves no old picture for the
    // next call to load.
    std::filesystem::remove_all(folder);
    if (result.exitCode != 0 || image.isNull())
        throw std::runtime_error("weston-screenshooter failed: " + result.errors);
    // One fixed format with alpha 0xFF, whatever the PNG holds.
    return image.convertToFormat(QImage::Format_RGB32);
}

std::string WestonSession::log() const
{
    // Read afresh at each call, so it also works while Weston is running; a log that cannot be
    // opened gives an empty string.
    std::ifstream file(logPath_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
