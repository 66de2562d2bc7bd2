// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one channel of a mono recording, mixed from the two channels of the server's stereo stream
// by the program itself. Servers mix differently (PulseAudio averages the channels, PipeWire sums
// them at 0.707 each, 3 dB louder), so the driver records two channels and mixes them here,
// exactly as PulseAudio's own mono stream does: the same samples on every server, and a mono
// source, which the server sends as two equal channels, comes back unchanged.

#include "platform/win.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kMixedChannels = 2;

// Writes one mono sample for every frame of 16-bit stereo: the channels' mean rounded toward zero,
// or for an 8-bit format (bitsPerSample 8) that mean's top byte as an unsigned sample. mono holds
// at least as many samples as stereo has frames.
void mixToMono(std::span<const std::int16_t> stereo, WORD bitsPerSample, std::byte* mono);
