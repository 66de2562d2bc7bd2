// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Windowing of one block into frame points, with the block's extremes: the loop behind
// assembleFrame, in portable form and in AVX2 form (compiled for AVX2 alone, see
// x86/CMakeLists.txt; call only on a processor that has it). Both give the same points and
// extremes.

#include "dsp/cpx.h"

#include <cstdint>

namespace framekernels {

// A window entry times a sample is at most 32768 * 65534 in magnitude, within 32 bits; shifting
// by 19 brings the frame to -4096 ... 4095, small enough that the transform's sums never wrap.
inline constexpr int32_t kWindowShift = 19;

// points[i] = ((samples[i] * weights[i]) >> kWindowShift, 0) for i < count; peakMax and peakMin
// are raised and lowered to the block's extremes (they come in as the extremes so far).
void windowBlock(const int16_t* samples, const int32_t* weights, int32_t count, cpx* points,
    int32_t& peakMax, int32_t& peakMin);

#if defined(__x86_64__)
// The same; needs AVX2.
void windowBlockAvx2(const int16_t* samples, const int32_t* weights, int32_t count, cpx* points,
    int32_t& peakMax, int32_t& peakMin);
#endif

} // namespace framekernels
