// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Magnitudes and plot values eight bins at a time. Compiled for AVX-512 F and DQ (DQ converts
// unsigned 64-bit integers to double; see CMakeLists.txt).

#include "dsp/bin_plot_kernels.h"
#include "dsp/bin_plot_vector.h"
#include "dsp/x86/avx512_intrinsics.h"

namespace plotkernels {

namespace {

    // Supplies the register operations with which VectorPlot handles eight bins per step. Squared
    // moduli are formed as integers and held as eight doubles in 512 bits; floats and 32-bit
    // integers for the same eight bins fit in 256 bits. The integer operations from splat to
    // gather are the lanes that LogScaleTable::lookup asks for.
    struct Avx512 {
        using Doubles = __m512d;
        using Floats = __m256;
        using Ints = __m256i;
        static constexpr int32_t width = kAvx512Bins;

        // re^2 + im^2 exactly in 64 bits (at most 2^63), rounded once to double.
        static Doubles squaredModuli(const cpx* points)
        {
            const __m512i p = _mm512_loadu_si512(points);
            // The signed multiply reads only the low half of each 64-bit lane, where re already
            // lies, so im is moved down there.
            const __m512i im = _mm512_srli_epi64(p, 32);
            // The conversion must be unsigned: with both parts at -2^31 the sum is 2^63, which a
            // signed one would read as negative.
            return _mm512_cvtepu64_pd(
                _mm512_add_epi64(_mm512_mul_epi32(p, p), _mm512_mul_epi32(im, im)));
        }

        static Doubles broadcast(double d) { return _mm512_set1_pd(d); }
        static Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
        static Doubles sqrt(Doubles a) { return _mm512_sqrt_pd(a); }
        static Floats toFloat(Doubles d) { return _mm512_cvtpd_ps(d); }
        static Doubles toDouble(Floats f) { return _mm512_cvtps_pd(f); }
        static Ints truncate(Doubles d) { return _mm512_cvttpd_epi32(d); }
        static Ints zero() { return _mm256_setzero_si256(); }
        static void store(int32_t* p, Ints i)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), i);
        }
        static Ints patterns(Floats f) { return _mm256_castps_si256(f); }

        // These 256-bit integer operations are AVX2 instructions, so AVX-512 VL is not needed.
        static Ints splat(int32_t i) { return _mm256_set1_epi32(i); }
        static Ints max(Ints a, Ints b) { return _mm256_max_epi32(a, b); }
        static Ints sub(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
        static Ints bitAnd(Ints a, Ints b) { return _mm256_and_si256(a, b); }
        static Ints shiftRight(Ints a, int32_t bits) { return _mm256_srli_epi32(a, bits); }
        static Ints greater(Ints a, Ints b) { return _mm256_cmpgt_epi32(a, b); }
        static Ints gather(const uint32_t* table, Ints index)
        {
            // The scale of four bytes makes index count entries; nothing checks it against the
            // table's end.
            return _mm256_i32gather_epi32(
                reinterpret_cast<const int*>(table), index, sizeof(uint32_t));
        }
    };

} // namespace

void plotBinsAvx512(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal)
{
    VectorPlot<Avx512>::plotBins(spectrum, count, scale, vScale, logTable, plotVal);
}

} // namespace plotkernels
