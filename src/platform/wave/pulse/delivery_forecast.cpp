// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/delivery_forecast.h"

#include <algorithm>

DeliveryForecast::DeliveryForecast(std::size_t framesPerSecond)
    : framesPerSecond_(framesPerSecond)
{
}

void DeliveryForecast::delivered(Clock::time_point now, std::size_t frames, bool seenArriving)
{
    framesDelivered_ += frames;
    if (awaitedFrame_ && framesDelivered_ >= *awaitedFrame_) {
        if (seenArriving)
            learnLateness(now - awaitedEarliest_, streamTime(frames));
        else
            lateness_ = std::max<Clock::duration>(lateness_ - kLatenessStep, Clock::duration {});
        awaitedFrame_.reset();
    }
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

void DeliveryForecast::learnLateness(Clock::duration seen, Clock::duration fragment)
{
    // No later than one of its own fragments: a server that stalled once does not keep the next
    // buffer waiting.
    seen = std::clamp(seen, Clock::duration {}, fragment);
    const bool followsTheLast
        = lastSeenLateness_ && std::chrono::abs(seen - *lastSeenLateness_) <= kLatenessAgreement;
    lateness_ = followsTheLast ? seen : Clock::duration {};
    lastSeenLateness_ = seen;
}

std::optional<DeliveryForecast::Clock::time_point> DeliveryForecast::lookFor(
    std::size_t framesAhead)
{
    const auto earliest = earliestArrival(framesAhead);
    if (!earliest)
        return std::nullopt;
    awaitedFrame_ = framesDelivered_ + framesAhead;
    awaitedEarliest_ = *earliest;
    return *earliest + lateness_;
}

DeliveryForecast::Clock::duration DeliveryForecast::streamTime(std::uint64_t frames) const
{
    // Whole seconds and the frames left over apart, so that no product overflows.
    const std::chrono::seconds whole(frames / framesPerSecond_);
    const auto rest = std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(frames % framesPerSecond_));
    return whole + rest / framesPerSecond_;
}
