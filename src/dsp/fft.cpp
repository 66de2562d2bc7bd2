// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/fft.h"
#include "dsp/cpu_features.h"
#include "dsp/fft_kernels.h"
#include "dsp/formulas.h"

#include <cmath>
#include <cstddef>

namespace {

using fftkernels::kTwiddleShift;

// The transform's integer arithmetic wraps modulo 2^32. Signed overflow is undefined in C++, so
// products, sums and differences are formed in uint32_t; converting back to int32_t is modular.
int32_t wrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

std::unique_ptr<int32_t[]> allocateTable(int32_t entries)
{
    return std::make_unique_for_overwrite<int32_t[]>(static_cast<std::size_t>(entries));
}

std::unique_ptr<cpx[]> allocatePoints(int32_t entries)
{
    return std::make_unique<cpx[]>(static_cast<std::size_t>(entries));
}

// The fastest first.
constexpr PathNeed<fft::Path> kFftPaths[] = { { fft::Path::avx512, InstructionSet::avx512 },
    { fft::Path::avx2, InstructionSet::avx2 }, { fft::Path::sse2, InstructionSet::sse2 },
    { fft::Path::scalar, InstructionSet::portable } };

} // namespace

bool fft::supports(Path path) { return supportedBy(kFftPaths, path); }

const char* fft::pathName(Path path)
{
    switch (path) {
    case Path::scalar:
        return "scalar";
    case Path::sse2:
        return "sse2";
    case Path::avx2:
        return "avx2";
    case Path::avx512:
        return "avx512";
    }
    return "unknown";
}

fft::fft(int32_t log2Size)
    : bits(log2Size)
    , bitsM1(log2Size - 1)
    , n(1 << log2Size)
    , bitrev(allocateTable(n))
    , costab(allocateTable(n))
    , sintab(allocateTable(n))
    , unity(1 << kTwiddleShift)
    , shift(kTwiddleShift)
    , twiddleCos(allocatePoints(n))
    , twiddleSin(allocatePoints(n))
    , fastest(fastestOf(kFftPaths))
{
    for (int32_t i = 0; i < n; ++i) {
        int32_t r = 0;
        int32_t b = i;
        for (int32_t bit = 0; bit < bits; ++bit) {
            r = 2 * r + (b & 1);
            b >>= 1;
        }
        bitrev[i] = r;
    }

    // The angle step is rounded to single precision, so every table angle is a multiple of a
    // float; i * step is then exact in double. The tables this gives differ from rounded ones
    // (costab[1] is 1023, not 1024), and the transform's results depend on that.
    const double step = static_cast<float>(kTwoPi / n);
    for (int32_t i = 0; i < n; ++i) {
        const double angle = i * step;
        costab[i] = static_cast<int32_t>(std::cos(angle) * unity);
        sintab[i] = static_cast<int32_t>(std::sin(angle) * unity);
    }

    for (int32_t span = 1; span < n; span *= 2) {
        const int32_t groups = n / (2 * span);
        for (int32_t j = 0; j < span; ++j) {
            const int32_t w = groups * j;
            twiddleCos[span + j] = { costab[w], costab[w] };
            twiddleSin[span + j] = { -sintab[w], sintab[w] };
        }
    }
}

// The tables are released by their owning pointers.
fft::~fft() = default;

void fft::transform(const cpx* in, cpx* out) const { transform(in, out, fastest); }

void fft::transform(const cpx* in, cpx* out, Path path) const
{
#if defined(__x86_64__)
    const fftkernels::Butterflies butterflies { bits, bitrev.get(), twiddleCos.get(),
        twiddleSin.get() };
    switch (path) {
    case Path::scalar:
        break;
    case Path::sse2:
        if (bits >= fftkernels::kSse2MinBits) {
            fftkernels::transformSse2(butterflies, in, out);
            return;
        }
        break;
    case Path::avx2:
        if (bits >= fftkernels::kAvx2MinBits) {
            fftkernels::transformAvx2(butterflies, in, out);
            return;
        }
        break;
    case Path::avx512:
        if (bits >= fftkernels::kAvx512MinBits) {
            fftkernels::transformAvx512(butterflies, in, out);
            return;
        }
        break;
    }
#else
    (void)path;
#endif
    transformScalar(in, out);
}

void fft::transformScalar(const cpx* in, cpx* out) const
{
    for (int32_t i = 0; i < n; ++i) {
        out[i] = in[bitrev[i]];
    }

    // Radix-2 decimation in time, in place on out. The twiddle index w stays below n / 2.
    for (int32_t s = 0; s < bits; ++s) {
        const int32_t span = 1 << s;
        const int32_t groups = 1 << (bitsM1 - s);
        for (int32_t j = 0; j < span; ++j) {
            const int32_t w = groups * j;
            const int32_t cw = costab[w];
            const int32_t sw = sintab[w];
            for (int32_t k = 0; k < groups; ++k) {
                const int32_t top = j + 2 * k * span;
                const int32_t bot = top + span;
                // Both products use the lower point as it was before the butterfly, and both
                // outputs the upper one as it was.
                const cpx lower = out[bot];
                const cpx upper = out[top];
                // The right shift of a signed value is arithmetic: floor division by unity.
                const int32_t tr = wrapSub(wrapMul(cw, lower.re), wrapMul(sw, lower.im)) >> shift;
                const int32_t ti = wrapAdd(wrapMul(sw, lower.re), wrapMul(cw, lower.im)) >> shift;
                out[bot] = { wrapSub(upper.re, tr), wrapSub(upper.im, ti) };
                out[top] = { wrapAdd(upper.re, tr), wrapAdd(upper.im, ti) };
            }
        }
    }
}
