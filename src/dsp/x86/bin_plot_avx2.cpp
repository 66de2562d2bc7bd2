// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Magnitudes and plot values four bins at a time. Compiled for AVX2 (see CMakeLists.txt).

#include "dsp/bin_plot_kernels.h"
#include "dsp/bin_plot_vector.h"

#include <immintrin.h>

namespace plotkernels {

namespace {

    struct Avx2 {
        using Doubles = __m256d;
        using Floats = __m128;
        using Ints = __m128i;
        static constexpr int32_t width = kAvx2Bins;

        // re^2 + im^2 exactly in 64 bits (at most 2^63), then to double without AVX-512: for
        // x = hi * 2^32 + lo, the patterns of 2^84 + hi * 2^32 and of 2^52 + lo are exact
        // doubles; subtracting 2^84 + 2^52 from the first is exact (a multiple of 2^32 below
        // 2^64), and adding the second gives x, rounded once to nearest like a scalar conversion.
        static Doubles squaredModuli(const cpx* points)
        {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(points));
            const __m256i im = _mm256_srli_epi64(p, 32);
            const __m256i x = _mm256_add_epi64(_mm256_mul_epi32(p, p), _mm256_mul_epi32(im, im));
            const __m256i highBias = _mm256_set1_epi64x(0x4530000000000000); // 2^84
            const __m256i lowBias = _mm256_set1_epi64x(0x4330000000000000); // 2^52
            const __m256d biases = _mm256_set1_pd(19342813118337666422669312.0); // 2^84 + 2^52
            const __m256d high
                = _mm256_castsi256_pd(_mm256_or_si256(_mm256_srli_epi64(x, 32), highBias));
            const __m256d low = _mm256_castsi256_pd(_mm256_blend_epi32(x, lowBias, 0xAA));
            return _mm256_add_pd(_mm256_sub_pd(high, biases), low);
        }

        static Doubles broadcast(double d) { return _mm256_set1_pd(d); }
        static Doubles mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
        static Doubles sqrt(Doubles a) { return _mm256_sqrt_pd(a); }
        static Floats toFloat(Doubles d) { return _mm256_cvtpd_ps(d); }
        static Doubles toDouble(Floats f) { return _mm256_cvtps_pd(f); }
        static Ints truncate(Doubles d) { return _mm256_cvttpd_epi32(d); }
        static Ints zero() { return _mm_setzero_si128(); }
        static void store(int32_t* p, Ints i)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), i);
        }
        static Ints patterns(Floats f) { return _mm_castps_si128(f); }

        static Ints splat(int32_t i) { return _mm_set1_epi32(i); }
        static Ints max(Ints a, Ints b) { return _mm_max_epi32(a, b); }
        static Ints sub(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
        static Ints bitAnd(Ints a, Ints b) { return _mm_and_si128(a, b); }
        static Ints shiftRight(Ints a, int32_t bits) { return _mm_srli_epi32(a, bits); }
        static Ints greater(Ints a, Ints b) { return _mm_cmpgt_epi32(a, b); }
        static Ints gather(const uint32_t* table, Ints index)
        {
            return _mm_i32gather_epi32(
                reinterpret_cast<const int*>(table), index, sizeof(uint32_t));
        }
    };

} // namespace

void plotBinsAvx2(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal)
{
    VectorPlot<Avx2>::plotBins(spectrum, count, scale, vScale, logTable, plotVal);
}

} // namespace plotkernels
