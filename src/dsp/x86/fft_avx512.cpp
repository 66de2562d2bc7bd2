// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Butterflies in 512-bit registers, eight points each. Compiled for AVX-512 F and DQ (see
// CMakeLists.txt).

#include "dsp/fft_kernels.h"
#include "dsp/fft_vector.h"
#include "dsp/x86/avx512_intrinsics.h"

#include <cstring>

namespace fftkernels {

namespace {

    struct Avx512 {
        using Reg = __m512i;
        static constexpr int32_t width = 8;
        static constexpr int32_t firstStages = 3;

        static Reg load(const cpx* p) { return _mm512_loadu_si512(p); }
        static void store(cpx* p, Reg r) { _mm512_storeu_si512(p, r); }
        static Reg broadcast(const cpx& c)
        {
            int64_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            return _mm512_set1_epi64(bits);
        }
        static Reg add(Reg a, Reg b) { return _mm512_add_epi32(a, b); }
        static Reg sub(Reg a, Reg b) { return _mm512_sub_epi32(a, b); }

        // 1024 * x modulo 2^32 is x shifted left by 10; the sw product is 0.
        static Reg unityProduct(Reg x)
        {
            return _mm512_srai_epi32(_mm512_slli_epi32(x, kTwiddleShift), kTwiddleShift);
        }

        static Reg twiddleProduct(Reg x, Reg c, Reg s)
        {
            const Reg swapped = _mm512_shuffle_epi32(x, _MM_PERM_CDAB); // (im, re) per point
            const Reg sum
                = _mm512_add_epi32(_mm512_mullo_epi32(x, c), _mm512_mullo_epi32(swapped, s));
            return _mm512_srai_epi32(sum, kTwiddleShift);
        }

        // An 8 x 8 transpose of 64-bit points: row i holds lane i's block.
        static void storeBlocks(const Reg* d, cpx* out, const int32_t* starts)
        {
            Reg rows[8];
            transpose(d, rows);
#pragma GCC unroll 8
            for (int32_t i = 0; i < 8; ++i) {
                store(out + starts[i], rows[i]);
            }
        }

        static void transpose(const Reg* d, Reg* rows)
        {
            // Pairs of rows, interleaved point by point within 128-bit quarters.
            Reg t[8];
#pragma GCC unroll 8
            for (int32_t i = 0; i < 8; i += 2) {
                t[i] = _mm512_unpacklo_epi64(d[i], d[i + 1]);
                t[i + 1] = _mm512_unpackhi_epi64(d[i], d[i + 1]);
            }
            // Quads of rows: quarters 0 and 2 (or 1 and 3) of two pairs, interleaved.
            const Reg evenQuarters = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
            const Reg oddQuarters = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
            Reg u[8];
#pragma GCC unroll 8
            for (int32_t q = 0; q < 8; q += 4) {
                u[q] = _mm512_permutex2var_epi64(t[q], evenQuarters, t[q + 2]);
                u[q + 1] = _mm512_permutex2var_epi64(t[q + 1], evenQuarters, t[q + 3]);
                u[q + 2] = _mm512_permutex2var_epi64(t[q], oddQuarters, t[q + 2]);
                u[q + 3] = _mm512_permutex2var_epi64(t[q + 1], oddQuarters, t[q + 3]);
            }
            // Lower halves of the two quads give points 0 ... 3, upper halves points 4 ... 7.
#pragma GCC unroll 8
            for (int32_t i = 0; i < 4; ++i) {
                rows[i] = _mm512_shuffle_i64x2(u[i], u[i + 4], 0x44);
                rows[i + 4] = _mm512_shuffle_i64x2(u[i], u[i + 4], 0xEE);
            }
        }
    };

} // namespace

void transformAvx512(const Butterflies& b, const cpx* in, cpx* out)
{
    VectorFft<Avx512>::transform(b, in, out);
}

} // namespace fftkernels
