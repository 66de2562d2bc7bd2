// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windowing eight samples at a time. Compiled for AVX2 (see CMakeLists.txt).

#include "dsp/frame_kernels.h"

#include <immintrin.h>

namespace framekernels {

namespace {

    constexpr int32_t kWidth = 8;

    int32_t horizontalMax(__m128i v)
    {
        v = _mm_max_epi16(v, _mm_shuffle_epi32(v, 0x4E));
        v = _mm_max_epi16(v, _mm_shuffle_epi32(v, 0xB1));
        v = _mm_max_epi16(v, _mm_shufflelo_epi16(v, 0xB1));
        return static_cast<int16_t>(_mm_extract_epi16(v, 0));
    }

    int32_t horizontalMin(__m128i v)
    {
        v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0x4E));
        v = _mm_min_epi16(v, _mm_shuffle_epi32(v, 0xB1));
        v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, 0xB1));
        return static_cast<int16_t>(_mm_extract_epi16(v, 0));
    }

} // namespace

void windowBlockAvx2(const int16_t* samples, const int32_t* weights, int32_t count, cpx* points,
    int32_t& peakMax, int32_t& peakMin)
{
    const int32_t whole = count - count % kWidth;
    __m128i highest = _mm_set1_epi16(static_cast<int16_t>(peakMax));
    __m128i lowest = _mm_set1_epi16(static_cast<int16_t>(peakMin));
    for (int32_t i = 0; i < whole; i += kWidth) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
        highest = _mm_max_epi16(highest, s);
        lowest = _mm_min_epi16(lowest, s);
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
        // The products stay within 32 bits; the shift is arithmetic, as in the portable loop.
        const __m256i re
            = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_cvtepi16_epi32(s), w), kWindowShift);
        // Each re with an im of 0 after it.
        const __m256i low = _mm256_cvtepu32_epi64(_mm256_castsi256_si128(re));
        const __m256i high = _mm256_cvtepu32_epi64(_mm256_extracti128_si256(re, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(points + i), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(points + i + kWidth / 2), high);
    }
    peakMax = horizontalMax(highest);
    peakMin = horizontalMin(lowest);
    windowBlock(samples + whole, weights + whole, count - whole, points + whole, peakMax, peakMin);
}

} // namespace framekernels
