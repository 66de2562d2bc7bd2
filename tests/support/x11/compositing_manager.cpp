// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/x11/compositing_manager.h"

#include "support/x11/xvfb_server.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// It takes the selection within a fraction of a second; the limit only ends a failed start.
constexpr auto kStartLimit = 10s;
constexpr auto kPollInterval = 20ms;
// The selection a compositing manager of screen 0 owns.
constexpr std::string_view kSelection = "_NET_WM_CM_S0";

// Whether some client owns the compositing selection of the display's first screen.
bool selectionOwned(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
            xcb_intern_atom(
                connection, 0, static_cast<std::uint16_t>(kSelection.size()), kSelection.data()),
            nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

} // namespace

CompositingManager::CompositingManager(const std::string& directory, const std::string& display)
{
    const std::string log = directory + "/compositor.log";
    process_ = std::make_unique<ChildProcess>(std::vector<std::string> { "xcompmgr" },
        SpawnOptions(xSessionEnvironment(directory, display), log));
    const auto deadline = Clock::now() + kStartLimit;
    while (!selectionOwned(display)) {
        if (Clock::now() >= deadline || !process_->running())
            throw std::runtime_error("the compositing manager did not start:\n" + logContents(log));
        std::this_thread::sleep_for(kPollInterval);
    }
}

CompositingManager::~CompositingManager() = default;
