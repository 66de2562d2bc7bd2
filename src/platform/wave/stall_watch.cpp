// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/stall_watch.h"

#include "platform/wave/driver.h"

#include <algorithm>

StallLook lookForStall(
    std::chrono::nanoseconds now, std::chrono::nanoseconds lastProgress, bool buffersQueued)
{
    const std::chrono::nanoseconds next = now + kStallWatchInterval;
    // Progress moves up to now, so idle time does not count against the next queued buffer.
    if (!buffersQueued)
        return { false, now, next };
    if (now - lastProgress >= kStallLimit)
        return { true, lastProgress, next };
    // With 100 ms left of the limit, the next look still comes 500 ms from now, not sooner.
    return { false, lastProgress,
        std::max<std::chrono::nanoseconds>(next, lastProgress + kStallLimit) };
}
