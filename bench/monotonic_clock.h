// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The monotonic clock in nanoseconds, as the latency benchmark's helpers time onsets and pixels
// on it, and a sleep until a moment of it.

#include <cerrno>
#include <cstdint>
#include <ctime>

inline constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

inline std::int64_t monotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * kNanosecondsPerSecond + now.tv_nsec;
}

// Sleeps until the moment, also when a signal interrupts the sleep.
inline void sleepUntil(std::int64_t nanoseconds)
{
    const timespec until { static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
        static_cast<long>(nanoseconds % kNanosecondsPerSecond) };
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) { }
}
