// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The loop may leave the server's messages unread for its quiet time, but never the owner: what
// the owner asks for under the lock, and stopping, are served at once however long that time.

#include "platform/wave/pulse/pulse_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far longer than any test may take: a loop that slept through it would hang the test.
constexpr std::chrono::microseconds kEndlessQuiet = 1h;
// Ample for a loop that answers at once, on a loaded machine under a sanitizer.
constexpr auto kPrompt = 5s;
// Long enough for the loop's thread to settle into its quiet sleep.
constexpr auto kSettle = 100ms;

struct Deferred {
    PulseLoop& loop;
    bool ran = false;
};

// A running loop that has settled into an endless quiet time.
class PulseLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.setQuietTime([] { return kEndlessQuiet; });
        ASSERT_TRUE(loop.start());
        std::this_thread::sleep_for(kSettle);
    }

    PulseLoop loop;
};

TEST_F(PulseLoopTest, TheOwnersRequestEndsAQuietSleep)
{
    const auto began = Clock::now();
    Deferred deferred { loop };
    PulseLock lock(loop);
    pa_defer_event* event = loop.api()->defer_new(
        loop.api(),
        [](pa_mainloop_api* api, pa_defer_event* self, void* userdata) {
            auto* state = static_cast<Deferred*>(userdata);
            state->ran = true;
            api->defer_enable(self, 0);
            state->loop.signal();
        },
        &deferred);
    ASSERT_NE(event, nullptr);
    while (!deferred.ran)
        loop.wait();
    EXPECT_LT(Clock::now() - began, kPrompt);
    loop.api()->defer_free(event);
}

TEST_F(PulseLoopTest, StopEndsAQuietSleep)
{
    const auto began = Clock::now();
    loop.stop();
    EXPECT_LT(Clock::now() - began, kPrompt);
}

} // namespace
