// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a driver's capture side does with the sound the server sends: the format asked for goes
// on as it comes; for a mono format, the 16-bit stereo the driver records is mixed (mono_mix.h)
// into a scratch area of the driver's own, a step at a time, and each step passed on. Allocates
// nothing, takes no lock of its own: what the destination does is all.

#include "platform/wave/mono_mix.h"
#include "platform/win.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>

// Passes bytes of what the server sent (null: that much silence) to destination.write(data,
// bytes), as a CaptureQueue or a handover to another thread takes them. With monoBits 0 they are
// the format asked for; with monoBits 8 or 16 they are whole frames of 16-bit stereo, aligned for
// 16-bit samples, mixed to mono samples of that size. scratch holds at least one 16-bit sample.
template <class Destination>
void writeCaptured(Destination& destination, const void* data, std::size_t bytes, WORD monoBits,
    std::span<std::byte> scratch)
{
    if (monoBits == 0) {
        destination.write(data, bytes);
        return;
    }
    const std::size_t monoBytesPerFrame = monoBits / CHAR_BIT;
    std::size_t frames = bytes / (kMixedChannels * sizeof(std::int16_t));
    if (!data) {
        destination.write(nullptr, frames * monoBytesPerFrame);
        return;
    }
    const std::size_t framesPerStep = scratch.size() / sizeof(std::int16_t);
    const auto* samples = static_cast<const std::int16_t*>(data);
    while (frames > 0) {
        const std::size_t step = std::min(frames, framesPerStep);
        mixToMono({ samples, step * kMixedChannels }, monoBits, scratch.data());
        destination.write(scratch.data(), step * monoBytesPerFrame);
        samples += step * kMixedChannels;
        frames -= step;
    }
}
