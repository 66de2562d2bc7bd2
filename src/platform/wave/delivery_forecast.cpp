// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/delivery_forecast.h"

#include <algorithm>

DeliveryForecast::DeliveryForecast(std::size_t framesPerSecond)
    : framesPerSecond_(framesPerSecond)
{
}

void DeliveryForecast::delivered(Clock::time_point now, std::size_t frames, bool seenArriving)
{
    framesDelivered_ += frames;
    // Seen arriving, the delivery gives its delay; else it came at now at the latest, so the
    // least delay is no longer than that.
    const Clock::time_point start = now - streamTime(framesDelivered_);
    if (start_)
        start_ = std::min(seenArriving ? *start_ + kDelayRise : *start_, start);
    else if (seenArriving)
        start_ = start;
}

std::optional<DeliveryForecast::Clock::time_point> DeliveryForecast::earliestArrival(
    std::size_t framesAhead) const
{
    if (!start_)
        return std::nullopt;
    return *start_ + streamTime(framesDelivered_ + framesAhead);
}

DeliveryForecast::Clock::duration DeliveryForecast::streamTime(std::uint64_t frames) const
{
    // Whole seconds and the frames left over apart, so that no product overflows.
    const std::chrono::seconds whole(frames / framesPerSecond_);
    const auto rest = std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(frames % framesPerSecond_));
    return whole + rest / framesPerSecond_;
}
