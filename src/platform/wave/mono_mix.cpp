// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/mono_mix.h"

#include <cstring>

namespace {

constexpr WORD kBitsUnsigned8 = 8;
constexpr int kUnsigned8Shift = 8;
constexpr int kUnsigned8Zero = 128;

std::int16_t mean(std::int16_t left, std::int16_t right)
{
    // Integer division rounds toward zero, as the server's own mix does.
    return static_cast<std::int16_t>((left + right) / 2);
}

} // namespace

void mixToMono(std::span<const std::int16_t> stereo, WORD bitsPerSample, std::byte* mono)
{
    const std::size_t frames = stereo.size() / kMixedChannels;
    if (bitsPerSample == kBitsUnsigned8) {
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const int mixed = mean(stereo[2 * frame], stereo[2 * frame + 1]);
            // An arithmetic shift: the top byte rounds down, as the server converts.
            mono[frame] = static_cast<std::byte>((mixed >> kUnsigned8Shift) + kUnsigned8Zero);
        }
        return;
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::int16_t mixed = mean(stereo[2 * frame], stereo[2 * frame + 1]);
        std::memcpy(mono + frame * sizeof mixed, &mixed, sizeof mixed);
    }
}
