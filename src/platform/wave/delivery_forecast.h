// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// When a frame of a record stream that the server has not sent yet can arrive, so that the capture
// thread can sleep until then instead of waking for every fragment before it.
//
// The server sends the stream as its source captures it: a frame arrives some delay after the
// frame's place in the stream, by the stream's own clock (its frame count over its rate). The
// delay varies with the moment the frame falls in the server's period, but it is never shorter
// than the least one seen, so the forecast takes that one: until the forecast moment the frame
// cannot have come, and a thread that wakes then finds every fragment before it and waits only
// for the one that brings the frame, seeing it arrive. Arrivals seen as they happened give their
// delay; fragments that waited for the thread only bound it, which matters when the server's
// delay shrinks. It can also grow (another program asks for longer periods), so the least delay
// rises a little with every arrival seen above it.
//
// Not thread-safe: the capture thread alone uses it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

class DeliveryForecast {
public:
    using Clock = std::chrono::steady_clock;

    // How much the least delay rises with every arrival seen above it: a millisecond over twenty
    // arrivals seen.
    static constexpr std::chrono::microseconds kDelayRise { 50 };

    // For a stream of framesPerSecond, more than zero.
    explicit DeliveryForecast(std::size_t framesPerSecond);

    // A delivery of frames was taken at now. It arrived at now when the thread was waiting for it
    // (seenArriving); otherwise it had been waiting for the thread since some earlier time.
    void delivered(Clock::time_point now, std::size_t frames, bool seenArriving);
    // The earliest moment the frame framesAhead after the last one delivered can arrive; none
    // while no arrival has been seen.
    std::optional<Clock::time_point> earliestArrival(std::size_t framesAhead) const;

private:
    // Where a frame count falls on the stream's clock, from its start; exact for any count.
    Clock::duration streamTime(std::uint64_t frames) const;

    const std::uint64_t framesPerSecond_;
    std::uint64_t framesDelivered_ = 0;
    // The least delay seen, as the arrival moment of the stream's start.
    std::optional<Clock::time_point> start_;
};
