// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Butterflies in 256-bit registers, four points each. Compiled for AVX2 (see CMakeLists.txt).

#include "dsp/fft_kernels.h"
#include "dsp/fft_vector.h"

#include <cstring>

#include <immintrin.h>

namespace fftkernels {

namespace {

    struct Avx2 {
        using Reg = __m256i;
        static constexpr int32_t width = 4;
        static constexpr int32_t firstStages = 3;

        static Reg load(const cpx* p)
        {
            return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
        }
        static void store(cpx* p, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), r); }
        static Reg broadcast(const cpx& c)
        {
            int64_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            return _mm256_set1_epi64x(bits);
        }
        static Reg add(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
        static Reg sub(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }

        // 1024 * x modulo 2^32 is x shifted left by 10; the sw product is 0.
        static Reg unityProduct(Reg x)
        {
            return _mm256_srai_epi32(_mm256_slli_epi32(x, kTwiddleShift), kTwiddleShift);
        }

        static Reg twiddleProduct(Reg x, Reg c, Reg s)
        {
            const Reg swapped = _mm256_shuffle_epi32(x, 0xB1); // (im, re) per point
            const Reg sum
                = _mm256_add_epi32(_mm256_mullo_epi32(x, c), _mm256_mullo_epi32(swapped, s));
            return _mm256_srai_epi32(sum, kTwiddleShift);
        }

        // Two 4 x 4 transposes of 64-bit points: d[0 ... 3] and d[4 ... 7] become the first and
        // second four points of each lane's block.
        static void storeBlocks(const Reg* d, cpx* out, const int32_t* starts)
        {
#pragma GCC unroll 8
            for (int32_t half = 0; half < 2; ++half) {
                const Reg* q = d + 4 * half;
                const Reg t0 = _mm256_unpacklo_epi64(q[0], q[1]);
                const Reg t1 = _mm256_unpackhi_epi64(q[0], q[1]);
                const Reg t2 = _mm256_unpacklo_epi64(q[2], q[3]);
                const Reg t3 = _mm256_unpackhi_epi64(q[2], q[3]);
                const int32_t offset = 4 * half;
                store(out + starts[0] + offset, _mm256_permute2x128_si256(t0, t2, 0x20));
                store(out + starts[1] + offset, _mm256_permute2x128_si256(t1, t3, 0x20));
                store(out + starts[2] + offset, _mm256_permute2x128_si256(t0, t2, 0x31));
                store(out + starts[3] + offset, _mm256_permute2x128_si256(t1, t3, 0x31));
            }
        }
    };

} // namespace

void transformAvx2(const Butterflies& b, const cpx* in, cpx* out)
{
    VectorFft<Avx2>::transform(b, in, out);
}

} // namespace fftkernels
