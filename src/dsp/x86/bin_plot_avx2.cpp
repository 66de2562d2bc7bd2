// Magnitudes and plot values four bins at a time. This file alone is compiled for AVX2.

#include "dsp/bin_plot_kernels.h"
#include "dsp/formulas.h"
#include "dsp/log_scale_table.h"

#include <immintrin.h>

namespace plotkernels {

namespace {

    constexpr int32_t kWidth = 4;

    // An unsigned 64-bit integer x = hi * 2^32 + lo to double, rounded once, without AVX-512:
    // the patterns of 2^84 + hi * 2^32 and of 2^52 + lo are exact doubles; subtracting
    // 2^84 + 2^52 from the first is exact (a multiple of 2^32 below 2^64), and adding the second
    // gives x, rounded once to nearest like a scalar conversion.
    __m256d toDouble(__m256i x)
    {
        const __m256i highBias = _mm256_set1_epi64x(0x4530000000000000); // 2^84
        const __m256i lowBias = _mm256_set1_epi64x(0x4330000000000000); // 2^52
        const __m256d biases = _mm256_set1_pd(19342813118337666422669312.0); // 2^84 + 2^52
        const __m256d high
            = _mm256_castsi256_pd(_mm256_or_si256(_mm256_srli_epi64(x, 32), highBias));
        const __m256d low = _mm256_castsi256_pd(_mm256_blend_epi32(x, lowBias, 0xAA));
        return _mm256_add_pd(_mm256_sub_pd(high, biases), low);
    }

    // binMagnitude for four points.
    __m128 magnitudes(const cpx* points)
    {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(points));
        const __m256i im = _mm256_srli_epi64(p, 32);
        const __m256i sum = _mm256_add_epi64(_mm256_mul_epi32(p, p), _mm256_mul_epi32(im, im));
        const __m256d modulus = _mm256_sqrt_pd(toDouble(sum));
        return _mm256_cvtpd_ps(_mm256_mul_pd(modulus, _mm256_set1_pd(kInverseMagnitudeDivisor)));
    }

    // LogScaleTable::value for four magnitudes of points, all inside the table.
    __m128i logarithmic(__m128 mag, const uint32_t* table)
    {
        const __m128i lowest = _mm_set1_epi32(static_cast<int32_t>(LogScaleTable::kLowestBits));
        // Magnitudes are 0 or above, so their patterns order like signed integers.
        const __m128i offset = _mm_sub_epi32(_mm_max_epi32(_mm_castps_si128(mag), lowest), lowest);
        const __m128i entry = _mm_i32gather_epi32(reinterpret_cast<const int*>(table),
            _mm_srli_epi32(offset, LogScaleTable::kBucketBits), sizeof(uint32_t));
        const __m128i start = _mm_srli_epi32(entry, LogScaleTable::kStartShift);
        const __m128i stepAt = _mm_and_si128(
            entry, _mm_set1_epi32(static_cast<int32_t>(LogScaleTable::kPositionMask)));
        const __m128i position
            = _mm_and_si128(offset, _mm_set1_epi32((1 << LogScaleTable::kBucketBits) - 1));
        // All ones (minus one) where the position has reached the step.
        const __m128i stepped = _mm_cmpgt_epi32(position, _mm_sub_epi32(stepAt, _mm_set1_epi32(1)));
        return _mm_sub_epi32(start, stepped);
    }

} // namespace

void plotBinsAvx2(const cpx* spectrum, int32_t count, Scale scale, int32_t vScale,
    const uint32_t* logTable, int32_t* plotVal)
{
    const __m256d gain = _mm256_set1_pd(vScale);
    const __m256d sqrtScale = _mm256_set1_pd(kSqrtPlotScale);
    for (int32_t k = 0; k < count; k += kWidth) {
        const __m128 mag = magnitudes(spectrum + k);
        __m128i values = _mm_setzero_si128();
        switch (scale) {
        case Scale::linear:
            values = _mm256_cvttpd_epi32(_mm256_mul_pd(gain, _mm256_cvtps_pd(mag)));
            break;
        case Scale::squareRoot:
            values = _mm256_cvttpd_epi32(
                _mm256_mul_pd(_mm256_sqrt_pd(_mm256_cvtps_pd(mag)), sqrtScale));
            break;
        case Scale::logarithmicTable:
            values = logarithmic(mag, logTable);
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(plotVal + k), values);
    }
}

} // namespace plotkernels
