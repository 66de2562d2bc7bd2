// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The engine and the window table, built once per test program as the program builds them once at
// start; each test keeps its own blocks and per-block buffers, as one run of the pipeline does.

#include "dsp/analysis.h"
#include "dsp/fft.h"

#include <array>
#include <cstdint>

inline const fft& engine()
{
    static const fft instance(kFftBits);
    return instance;
}

inline const std::array<int32_t, kFrameSamples>& hanning()
{
    static const auto table = [] {
        std::array<int32_t, kFrameSamples> entries;
        fillHanning(entries.data());
        return entries;
    }();
    return table;
}
