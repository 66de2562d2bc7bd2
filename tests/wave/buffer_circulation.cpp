// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buffer_circulation.h"

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

BufferCirculation::BufferCirculation(
    WaveDriver& driver, HWAVEIN handle, BufferRecorder& recorder)
    : driver_(driver)
    , handle_(handle)
    , recorder_(recorder)
{
}

void BufferCirculation::queueAll()
{
    // A fatal assertion in queue() only returns from queue(), so the macro is what ends this loop
    // at the first buffer that fails.
    for (std::size_t index = 0; index < kBuffers; ++index)
        ASSERT_NO_FATAL_FAILURE(queue(index));
}

void BufferCirculation::keepRecording(std::chrono::milliseconds span)
{
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
        // handled_ is kept between calls and indexes the recorder's reports: after 40 handled
        // blocks, a second call waits for 41 reports and reads reports()[40].
        const std::size_t block = handled_;
        ASSERT_TRUE(recorder_.waitFor(block + 1)) << "no block after " << block;
        WAVEHDR* header = recorder_.reports()[block].header;
        // Comes before queue(), whose setUp() zeroes the whole header, and with it the flags the
        // driver keeps there.
        ASSERT_EQ(driver_.unprepare(handle_, header), MMSYSERR_NOERROR);
        ASSERT_NO_FATAL_FAILURE(queue(buffers_.indexOf(header)));
        ++handled_;
    }
}

void BufferCirculation::queue(std::size_t index)
{
    WAVEHDR* header = buffers_.setUp(index);
    ASSERT_EQ(driver_.prepare(handle_, header), MMSYSERR_NOERROR);
    ASSERT_EQ(driver_.add(handle_, header), MMSYSERR_NOERROR);
}
