// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a driver's capture thread does with the sound the server sends: the format asked for goes
// into the queue as it comes; for a mono format, the 16-bit stereo the driver records is mixed
// (mono_mix.h) into a scratch area of the driver's own, a step at a time, and each step written
// into the queue. Allocates nothing.

#include "platform/wave/capture_queue.h"

#include <cstddef>
#include <span>

// Writes bytes of what the server sent (null: that much silence) into the queue. With monoBits 0
// they are the format asked for; with monoBits 8 or 16 they are whole frames of 16-bit stereo,
// aligned for 16-bit samples, mixed to mono samples of that size. scratch holds at least one
// 16-bit sample.
void writeCaptured(CaptureQueue& queue, const void* data, std::size_t bytes, WORD monoBits,
    std::span<std::byte> scratch);
