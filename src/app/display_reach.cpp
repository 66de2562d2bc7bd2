// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/display_reach.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The socket name a Wayland client library falls back on when WAYLAND_DISPLAY is not set.
constexpr char kDefaultWaylandSocket[] = "wayland-0";

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isDisplayPlatform(std::string_view entry)
{
    const std::string_view name = entry.substr(0, entry.find(':'));
    return name == "xcb" || name.starts_with("wayland");
}

bool canReachXServer(const std::string& displayName)
{
    if (displayName.empty())
        return false;
    xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool canConnectToSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketDescriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketDescriptor < 0)
        return false;
    const bool connected
        = connect(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address)
        == 0;
    close(socketDescriptor);
    return connected;
}

// Where a Wayland client would connect: WAYLAND_DISPLAY, a name in XDG_RUNTIME_DIR or an absolute
// path; the default name only where Qt would look for Wayland without it (its platform named, or
// a Wayland session).
bool canReachWaylandCompositor(const std::string& platform)
{
    // A socket handed over by the compositor that started the program: already connected, and
    // only the one client that takes it may use it.
    if (!environmentValue("WAYLAND_SOCKET").empty())
        return true;
    std::string name = environmentValue("WAYLAND_DISPLAY");
    if (name.empty()) {
        const bool waylandAsked = platform.find("wayland") != std::string::npos
            || environmentValue("XDG_SESSION_TYPE") == "wayland";
        if (!waylandAsked)
            return false;
        name = kDefaultWaylandSocket;
    }
    if (name.starts_with('/'))
        return canConnectToSocket(name);
    const std::string runtimeDirectory = environmentValue("XDG_RUNTIME_DIR");
    return !runtimeDirectory.empty() && canConnectToSocket(runtimeDirectory + "/" + name);
}

std::string describe(const char* variable, const std::string& value)
{
    return value.empty() ? std::string(variable) + " is not set"
                         : std::string(variable) + "=" + value;
}

} // namespace

bool platformNeedsDisplayServer(const std::string& platforms)
{
    std::string_view rest = platforms;
    while (true) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        if (!entry.empty() && !isDisplayPlatform(entry))
            return false;
        if (end == std::string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

std::optional<std::string> unreachableDisplayProblem(
    const std::string& platform, const std::string& display)
{
    const std::string platforms = platform.empty() ? environmentValue("QT_QPA_PLATFORM") : platform;
    if (!platformNeedsDisplayServer(platforms))
        return std::nullopt;
    const std::string xDisplay = display.empty() ? environmentValue("DISPLAY") : display;
    if (canReachXServer(xDisplay) || canReachWaylandCompositor(platforms))
        return std::nullopt;
    const std::string xSource
        = display.empty() ? describe("DISPLAY", xDisplay) : "-display " + display;
    return "cannot reach a display: no X server answers (" + xSource
        + ") and no Wayland compositor ("
        + describe("WAYLAND_DISPLAY", environmentValue("WAYLAND_DISPLAY")) + ")";
}
