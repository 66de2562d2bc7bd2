// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a driver's watch for a stalled server decides each time it looks. A server that stops
// sending without going away (frozen, stopped by a debugger) must not keep the buffers for ever:
// once capture runs, each driver looks from its loop thread, and fails the device with
// MMSYSERR_ERROR once buffers have been queued kStallLimit (driver.h) without any sound. While
// nothing is queued there is nothing to wait for, and the watch looks every kStallWatchInterval;
// while sound comes, it looks again only when the limit would run out, so a timer wakes the
// thread once in the limit rather than every interval.

#include <chrono>

constexpr std::chrono::milliseconds kStallWatchInterval { 500 };

struct StallLook {
    // Buffers have waited kStallLimit without sound: the device is lost, and the watch is done.
    bool stalled;
    // When sound last came, as the driver keeps it from now on: now when nothing is queued.
    std::chrono::nanoseconds lastProgress;
    // When to look again, unless stalled.
    std::chrono::nanoseconds next;
};

// now and lastProgress on the driver's monotonic clock; buffersQueued: whether the queue holds
// buffers to fill.
StallLook lookForStall(
    std::chrono::nanoseconds now, std::chrono::nanoseconds lastProgress, bool buffersQueued);
