// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Waiting in a window test for something the event loop brings about: a block from a real sound
// server, a window the X server maps and exposes.

#include "platform/vcl/application.h"

#include <chrono>
#include <functional>
#include <thread>

// Handles the pending messages, again and again, until the condition holds or the limit passes;
// whether it holds. The limit only keeps a broken set-up from hanging the test.
inline bool processMessagesUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kPoll { 1 };
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}
