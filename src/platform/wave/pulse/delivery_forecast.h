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
// A frame does not come alone, though: it comes with the fragment the server sends at the end of
// the period that holds it, up to a fragment after the frame's earliest arrival. A thread that
// woke at that moment would mostly wait again for the fragment, waking twice for every buffer,
// and each wake-up costs it tens of microseconds (more on a virtual machine), a good part of its
// work on a buffer. Where a buffer's end falls among the server's fragments moves little from
// one buffer to the next, so the forecast also keeps how late the fragment that brought the last
// awaited frame came after that frame's earliest arrival, and the thread looks for the next one
// that much later: it mostly finds the buffer complete and takes it in one wake-up. A fragment
// found waiting may have waited; the lateness then shrinks by a step for the next buffer, until a
// fragment is seen arriving again and sets it anew. The lateness is followed only while the
// arrivals seen agree on it: where a buffer's end jumps among the fragments from one buffer to
// the next (PipeWire's graph runs periods of its own rate, which the fragments do not divide), a
// buffer whose fragment came sooner than the last would wait for nothing, so the thread looks at
// the earliest arrival again, as it must to see the next arrival. A buffer thus waits beyond its
// fragment by no more than the lateness moved since it was last seen, never by more than a
// fragment.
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
    // How much the lateness shrinks when the fragment bringing an awaited frame is found waiting.
    // PulseAudio's fragments of 255 frames move 8 frames (0.18 ms) against each buffer of 2048,
    // so most buffers are taken in one wake-up.
    static constexpr std::chrono::microseconds kLatenessStep { 250 };
    // How much two arrivals seen one after the other may differ in lateness for it to be followed.
    // Between them, PulseAudio's lateness moves by about the steps taken; on PipeWire's graph it
    // jumps by 1.6 ms or more.
    static constexpr std::chrono::microseconds kLatenessAgreement { 1000 };

    // For a stream of framesPerSecond, more than zero.
    explicit DeliveryForecast(std::size_t framesPerSecond);

    // A delivery of frames was taken at now. It arrived at now when the thread was waiting for it
    // (seenArriving); otherwise it had been waiting for the thread since some earlier time.
    void delivered(Clock::time_point now, std::size_t frames, bool seenArriving);
    // The earliest moment the frame framesAhead after the last one delivered can arrive; none
    // while no arrival has been seen.
    std::optional<Clock::time_point> earliestArrival(std::size_t framesAhead) const;
    // When to look for the frame framesAhead after the last one delivered: its earliest arrival
    // plus the lateness of the last awaited frame; none while no arrival has been seen. The frame
    // becomes the awaited one: the delivery that brings it teaches the lateness.
    std::optional<Clock::time_point> lookFor(std::size_t framesAhead);

private:
    // The fragment bringing an awaited frame was seen arriving `seen` after the frame's earliest
    // arrival; its frames last `fragment`.
    void learnLateness(Clock::duration seen, Clock::duration fragment);
    // Where a frame count falls on the stream's clock, from its start; exact for any count.
    Clock::duration streamTime(std::uint64_t frames) const;

    const std::uint64_t framesPerSecond_;
    std::uint64_t framesDelivered_ = 0;
    // The least delay seen, as the arrival moment of the stream's start.
    std::optional<Clock::time_point> start_;
    // How late after its earliest arrival the fragment bringing an awaited frame is looked for,
    // and how late the last one seen arriving came.
    Clock::duration lateness_ {};
    std::optional<Clock::duration> lastSeenLateness_;
    // The frame looked for last (counted from the stream's start) and its earliest arrival then;
    // none once a delivery has brought it.
    std::optional<std::uint64_t> awaitedFrame_;
    Clock::time_point awaitedEarliest_ {};
};
