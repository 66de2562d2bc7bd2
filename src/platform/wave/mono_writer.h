// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a driver's capture thread does with the 16-bit stereo the server sends for a mono format:
// mixes it (mono_mix.h) into a scratch area of the driver's own, a step at a time, and writes each
// step into the queue. Allocates nothing.

#include "platform/wave/capture_queue.h"

#include <cstddef>
#include <span>

// Mixes the whole frames of stereo (bytes long; null: that much silence) to mono samples of
// monoBits (8 or 16) and writes them into the queue. stereo is aligned for 16-bit samples; scratch
// holds at least one 16-bit sample.
void writeMono(CaptureQueue& queue, const void* stereo, std::size_t bytes, WORD monoBits,
    std::span<std::byte> scratch);
