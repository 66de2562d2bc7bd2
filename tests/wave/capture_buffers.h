// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's capture set-up for driver tests: its format and four buffers of 2048 samples
// with their headers, set up the way the program sets them up before each preparation.

#include "platform/wave/wave.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kBuffers = 4;
constexpr std::size_t kBlockSamples = 2048;
constexpr DWORD kBlockBytes = kBlockSamples * sizeof(std::int16_t);
constexpr DWORD kSampleRate = 44100;

constexpr WAVEFORMATEX kCaptureFormat = { WAVE_FORMAT_PCM, 1, kSampleRate,
    kSampleRate * sizeof(std::int16_t), sizeof(std::int16_t), 16, 0 };

struct CaptureBuffers {
    std::array<std::array<std::int16_t, kBlockSamples>, kBuffers> samples {};
    std::array<WAVEHDR, kBuffers> headers {};

    // Header index as the program sets it up: its buffer, the length, everything else zero.
    WAVEHDR* setUp(std::size_t index)
    {
        headers[index] = {};
        headers[index].lpData = reinterpret_cast<char*>(samples[index].data());
        headers[index].dwBufferLength = kBlockBytes;
        return &headers[index];
    }
    std::size_t indexOf(const WAVEHDR* header) const
    {
        return static_cast<std::size_t>(header - headers.data());
    }
};
