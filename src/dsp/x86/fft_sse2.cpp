// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Butterflies in 128-bit registers, two points each, with nothing beyond SSE2: every x86-64
// processor runs this.

#include "dsp/fft_kernels.h"
#include "dsp/fft_vector.h"

#include <cstring>

#include <emmintrin.h>

namespace fftkernels {

namespace {

    struct Sse2 {
        using Reg = __m128i;
        static constexpr int32_t width = 2;
        static constexpr int32_t firstStages = 3;

        static Reg load(const cpx* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
        static void store(cpx* p, Reg r) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), r); }
        static Reg broadcast(const cpx& c)
        {
            int64_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            return _mm_set1_epi64x(bits);
        }
        static Reg add(Reg a, Reg b) { return _mm_add_epi32(a, b); }
        static Reg sub(Reg a, Reg b) { return _mm_sub_epi32(a, b); }

        // 1024 * x modulo 2^32 is x shifted left by 10; the sw product is 0.
        static Reg unityProduct(Reg x)
        {
            return _mm_srai_epi32(_mm_slli_epi32(x, kTwiddleShift), kTwiddleShift);
        }

        // SSE2 has no 32-bit low product; pmuludq multiplies the even lanes into 64 bits, whose
        // low 32 bits are the wrapping product of the signed values. The re results collect in
        // the even lanes of one register, the im results in those of another.
        static Reg twiddleProduct(Reg x, Reg c, Reg s)
        {
            const Reg swapped = _mm_shuffle_epi32(x, 0xB1); // (im, re) per point
            const Reg imEven = _mm_srli_epi64(x, 32); // (im, 0) per point
            const Reg swEven = _mm_srli_epi64(s, 32); // (sw, 0) per point
            const Reg re = _mm_add_epi32(_mm_mul_epu32(x, c), _mm_mul_epu32(swapped, s));
            const Reg im = _mm_add_epi32(_mm_mul_epu32(imEven, c), _mm_mul_epu32(x, swEven));
            const Reg lowLanes = _mm_set1_epi64x(0xFFFFFFFF);
            const Reg sum = _mm_or_si128(_mm_and_si128(re, lowLanes), _mm_slli_epi64(im, 32));
            return _mm_srai_epi32(sum, kTwiddleShift);
        }

        // 2 x 2 transposes of 64-bit points: lane 0's block gets the low points of d[p], lane
        // 1's the high ones.
        static void storeBlocks(const Reg* d, cpx* out, const int32_t* starts)
        {
#pragma GCC unroll 8
            for (int32_t p = 0; p < 8; p += 2) {
                store(out + starts[0] + p, _mm_unpacklo_epi64(d[p], d[p + 1]));
                store(out + starts[1] + p, _mm_unpackhi_epi64(d[p], d[p + 1]));
            }
        }
    };

} // namespace

void transformSse2(const Butterflies& b, const cpx* in, cpx* out)
{
    VectorFft<Sse2>::transform(b, in, out);
}

} // namespace fftkernels
