// Magnitudes and plot values eight bins at a time. This file alone is compiled for AVX-512 F and
// DQ (unsigned 64-bit integers to double).

#include "dsp/bin_plot_kernels.h"
#include "dsp/formulas.h"
#include "dsp/log_scale_table.h"

// GCC 12's AVX-512 intrinsics start their results from a self-initialised "undefined" register,
// which its own uninitialised-use check then reports wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace plotkernels {

namespace {

    constexpr int32_t kWidth = 8;

    // re^2 + im^2 exactly in 64 bits (at most 2^63), rounded once to double, its square root,
    // divided by 256 and rounded to float: binMagnitude for eight points.
    __m256 magnitudes(const cpx* points)
    {
        const __m512i p = _mm512_loadu_si512(points);
        const __m512i im = _mm512_srli_epi64(p, 32);
        const __m512i sum = _mm512_add_epi64(_mm512_mul_epi32(p, p), _mm512_mul_epi32(im, im));
        const __m512d modulus = _mm512_sqrt_pd(_mm512_cvtepu64_pd(sum));
        return _mm512_cvtpd_ps(_mm512_mul_pd(modulus, _mm512_set1_pd(kInverseMagnitudeDivisor)));
    }

    // LogScaleTable::value for eight magnitudes of points. A point's magnitude is at most
    // 2^31.5 / 256, below 2^24, so it always lies inside the table.
    __m256i logarithmic(__m256 mag, const uint32_t* table)
    {
        const __m256i lowest = _mm256_set1_epi32(static_cast<int32_t>(LogScaleTable::kLowestBits));
        // Magnitudes are 0 or above, so their patterns order like signed integers.
        const __m256i offset
            = _mm256_sub_epi32(_mm256_max_epi32(_mm256_castps_si256(mag), lowest), lowest);
        const __m256i entry = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table),
            _mm256_srli_epi32(offset, LogScaleTable::kBucketBits), sizeof(uint32_t));
        const __m256i start = _mm256_srli_epi32(entry, LogScaleTable::kStartShift);
        const __m256i stepAt = _mm256_and_si256(
            entry, _mm256_set1_epi32(static_cast<int32_t>(LogScaleTable::kPositionMask)));
        const __m256i position
            = _mm256_and_si256(offset, _mm256_set1_epi32((1 << LogScaleTable::kBucketBits) - 1));
        // All ones (minus one) where the position has reached the step.
        const __m256i stepped
            = _mm256_cmpgt_epi32(position, _mm256_sub_epi32(stepAt, _mm256_set1_epi32(1)));
        return _mm256_sub_epi32(start, stepped);
    }

} // namespace

void plotBinsAvx512(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal)
{
    const __m512d gain = _mm512_set1_pd(vScale);
    const __m512d sqrtScale = _mm512_set1_pd(kSqrtPlotScale);
    for (int32_t k = 0; k < count; k += kWidth) {
        const __m256 mag = magnitudes(spectrum + k);
        __m256i values = _mm256_setzero_si256();
        switch (scale) {
        case Scale::linear:
            values = _mm512_cvttpd_epi32(_mm512_mul_pd(gain, _mm512_cvtps_pd(mag)));
            break;
        case Scale::squareRoot:
            values = _mm512_cvttpd_epi32(
                _mm512_mul_pd(_mm512_sqrt_pd(_mm512_cvtps_pd(mag)), sqrtScale));
            break;
        case Scale::logarithmicTable:
            values = logarithmic(mag, logTable);
            break;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plotVal + k), values);
    }
}

} // namespace plotkernels
