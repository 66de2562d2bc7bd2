// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture thread sleeps until a buffer's last frame can first arrive by the least delay the
// server has shown, plus the lateness its fragments have shown, so that the buffer is handed over
// about as the frame comes, mostly in one wake-up.

#include "platform/wave/pulse/delivery_forecast.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace std::chrono_literals;
using Clock = DeliveryForecast::Clock;

constexpr std::size_t kRate = 44100;
// A fragment of 441 frames is 10 ms of the stream.
constexpr std::size_t kFragment = 441;
const Clock::time_point kStart = Clock::time_point {} + 1h;

TEST(DeliveryForecastTest, KnowsNothingUntilAnArrivalIsSeen)
{
    DeliveryForecast forecast(kRate);
    EXPECT_FALSE(forecast.earliestArrival(kFragment));
    // Fragments that waited for the thread do not tell when they came.
    forecast.delivered(kStart, kFragment, false);
    EXPECT_FALSE(forecast.earliestArrival(kFragment));
}

TEST(DeliveryForecastTest, FramesArriveTheLeastDelaySeenAfterTheirPlaceInTheStream)
{
    DeliveryForecast forecast(kRate);
    forecast.delivered(kStart, kFragment, true);
    EXPECT_EQ(forecast.earliestArrival(kFragment), kStart + 10ms);
    EXPECT_EQ(forecast.earliestArrival(kRate), kStart + 1s);

    // Fragments that waited do not move it, as long as they can have come when it says.
    forecast.delivered(kStart + 25ms, 2 * kFragment, false);
    EXPECT_EQ(forecast.earliestArrival(kFragment), kStart + 30ms);

    // An arrival with less delay is taken as it is; one with more raises it only a little.
    forecast.delivered(kStart + 28ms, kFragment, true);
    EXPECT_EQ(forecast.earliestArrival(kFragment), kStart + 38ms);
    forecast.delivered(kStart + 55ms, kFragment, true);
    EXPECT_EQ(forecast.earliestArrival(kFragment), kStart + 48ms + DeliveryForecast::kDelayRise);
}

TEST(DeliveryForecastTest, AFragmentThatCameSoonerThanForecastBringsTheForecastForward)
{
    // The server's delay shrank: a fragment is found waiting before it could have come by the
    // delay seen so far, so the thread would wake late for every buffer unless it followed.
    DeliveryForecast forecast(kRate);
    forecast.delivered(kStart, kFragment, true);
    forecast.delivered(kStart + 4ms, kFragment, false);
    EXPECT_EQ(forecast.earliestArrival(kFragment), kStart + 4ms + 10ms);
}

// Waits for the frame a fragment after the last one delivered, and sees its fragment arrive
// `lateness` after the frame's earliest arrival.
void seeArrive(DeliveryForecast& forecast, Clock::duration lateness)
{
    const Clock::time_point earliest = *forecast.earliestArrival(kFragment);
    forecast.lookFor(kFragment);
    forecast.delivered(earliest + lateness, kFragment, true);
}

TEST(DeliveryForecastTest, LooksForAFrameAsLateAsTheArrivalsSeenAgreeItsFragmentComes)
{
    DeliveryForecast forecast(kRate);
    forecast.delivered(kStart, kFragment, true);
    // Nothing learnt yet: look at the earliest arrival, and again after one arrival seen.
    EXPECT_EQ(forecast.lookFor(kFragment), kStart + 10ms);
    seeArrive(forecast, 3ms);
    EXPECT_EQ(forecast.lookFor(kFragment), forecast.earliestArrival(kFragment));
    // A second arrival agrees: its lateness is followed.
    seeArrive(forecast, 3500us);
    EXPECT_EQ(forecast.lookFor(kFragment), *forecast.earliestArrival(kFragment) + 3500us);

    // Found waiting, a fragment may have waited: look a step sooner for the next one, down to the
    // earliest arrival.
    forecast.delivered(*forecast.lookFor(kFragment), kFragment, false);
    EXPECT_EQ(forecast.lookFor(kFragment),
        *forecast.earliestArrival(kFragment) + 3500us - DeliveryForecast::kLatenessStep);
    for (int buffer = 0; buffer < 20; ++buffer)
        forecast.delivered(*forecast.lookFor(kFragment), kFragment, false);
    EXPECT_EQ(forecast.lookFor(kFragment), forecast.earliestArrival(kFragment));

    // Deliveries before the awaited frame teach nothing.
    seeArrive(forecast, 3ms);
    forecast.lookFor(2 * kFragment);
    forecast.delivered(*forecast.earliestArrival(kFragment), kFragment, true);
    EXPECT_EQ(forecast.lookFor(kFragment), *forecast.earliestArrival(kFragment) + 3ms);
}

TEST(DeliveryForecastTest, ALatenessThatJumpsOrComesOfAStallIsNotFollowed)
{
    DeliveryForecast forecast(kRate);
    forecast.delivered(kStart, kFragment, true);
    seeArrive(forecast, 1ms);
    seeArrive(forecast, 1ms);
    // PipeWire's graph: where a buffer's end falls jumps from one buffer to the next.
    seeArrive(forecast, 2600us);
    EXPECT_EQ(forecast.lookFor(kFragment), forecast.earliestArrival(kFragment));
    // A server that stalled for seconds counts as late as a fragment at most, and two such stalls
    // keep the next buffer waiting no longer than that.
    seeArrive(forecast, 2s);
    seeArrive(forecast, 3s);
    EXPECT_EQ(forecast.lookFor(kFragment), *forecast.earliestArrival(kFragment) + 10ms);
}

TEST(DeliveryForecastTest, CountsFramesExactlyOverDaysOfRecording)
{
    DeliveryForecast forecast(kRate);
    constexpr std::uint64_t kWeekOfFrames = std::uint64_t { kRate } * 7 * 24 * 3600;
    for (int day = 0; day < 7; ++day)
        forecast.delivered(kStart + day * 24h, kWeekOfFrames / 7, day == 0);
    EXPECT_EQ(forecast.earliestArrival(kRate), kStart + 6 * 24h + 1s);
}

} // namespace
