// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/capture_writer.h"

#include "platform/wave/mono_mix.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Routes one block of captured sound into the queue: unchanged when monoBits is 0, otherwise mixed
// to mono through scratch, one scratch-full per write.
void writeCaptured(CaptureQueue& queue, const void* data, std::size_t bytes, WORD monoBits,
    std::span<std::byte> scratch)
{
    if (monoBits == 0) {
        queue.write(data, bytes);
        return;
    }
    const std::size_t monoBytesPerFrame = monoBits / CHAR_BIT;
    // A stereo frame takes 4 bytes, so 4096 bytes make 1024 frames; a trailing partial frame is
    // dropped.
    std::size_t frames = bytes / (kMixedChannels * sizeof(std::int16_t));
    if (!data) {
        queue.write(nullptr, frames * monoBytesPerFrame);
        return;
    }
    // Counted in 16-bit samples for 8-bit mono too, so either size fits; at 0 the loop would never
    // end.
    const std::size_t framesPerStep = scratch.size() / sizeof(std::int16_t);
    const auto* samples = static_cast<const std::int16_t*>(data);
    while (frames > 0) {
        const std::size_t step = std::min(frames, framesPerStep);
        mixToMono({ samples, step * kMixedChannels }, monoBits, scratch.data());
        queue.write(scratch.data(), step * monoBytesPerFrame);
        samples += step * kMixedChannels;
        frames -= step;
    }
}
