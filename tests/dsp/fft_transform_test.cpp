// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/fft.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr int32_t kBits = 12;
constexpr int32_t kPoints = 4096;
constexpr int32_t kHalf = kPoints / 2;

using Points = std::vector<cpx>;

Points transformed(const Points& in)
{
    Points out(kPoints, cpx { -7, -7 });
    engine().transform(in.data(), out.data());
    return out;
}

Points impulse(int32_t position, int32_t value)
{
    Points in(kPoints, cpx { 0, 0 });
    in[position] = { value, 0 };
    return in;
}

int64_t power(const cpx& p) { return int64_t { p.re } * p.re + int64_t { p.im } * p.im; }

int32_t strongestBin(const Points& out)
{
    const auto strongest = std::max_element(
        out.begin(), out.end(), [](const cpx& a, const cpx& b) { return power(a) < power(b); });
    return static_cast<int32_t>(strongest - out.begin());
}

testing::AssertionResult pointIs(const cpx& p, int32_t re, int32_t im)
{
    if (p.re == re && p.im == im) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
        << "(" << p.re << ", " << p.im << ") instead of (" << re << ", " << im << ")";
}

TEST(FftTransform, ZeroInputGivesZeroOutput)
{
    const Points out = transformed(Points(kPoints, cpx { 0, 0 }));
    for (int32_t k = 0; k < kPoints; ++k) {
        ASSERT_TRUE(pointIs(out[k], 0, 0)) << "bin " << k;
    }
}

class FftImpulseAtZero : public testing::TestWithParam<int32_t> { };

// Every butterfly's lower point is zero, so no product is ever formed from the impulse and any
// value, even the extremes of 32 bits, comes through unchanged in every bin.
TEST_P(FftImpulseAtZero, IsFlat)
{
    const int32_t v = GetParam();
    const Points out = transformed(impulse(0, v));
    for (int32_t k = 0; k < kPoints; ++k) {
        ASSERT_TRUE(pointIs(out[k], v, 0)) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FftImpulseAtZero,
    testing::Values(1, -1, 1000, -4096, std::numeric_limits<int32_t>::max(),
        std::numeric_limits<int32_t>::min()));

class FftImpulseAtMiddle : public testing::TestWithParam<int32_t> { };

TEST_P(FftImpulseAtMiddle, AlternatesSign)
{
    const int32_t v = GetParam();
    const Points out = transformed(impulse(kHalf, v));
    for (int32_t k = 0; k < kPoints; ++k) {
        ASSERT_TRUE(pointIs(out[k], k % 2 == 0 ? v : -v, 0)) << "bin " << k;
    }
}

// Exact up to magnitudes just below 2^21, where 1024 * v still fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Values, FftImpulseAtMiddle, testing::Values(1, -1, 1000, -1000, 2097151, -2097151));

TEST(FftTransform, TwiddleProductWrapsModulo2To32)
{
    // 1024 * 2^22 is 2^32, which wraps to 0: the impulse vanishes in the first stage.
    const Points out = transformed(impulse(kHalf, 1 << 22));
    for (int32_t k = 0; k < kPoints; ++k) {
        ASSERT_TRUE(pointIs(out[k], 0, 0)) << "bin " << k;
    }
}

class FftImpulseAtOne : public testing::TestWithParam<int32_t> { };

// Position 1 picks out one table entry per bin: out[k] is the twiddle for k scaled by v / 1024,
// rounded toward minus infinity, and the upper half mirrors the lower one with the sign flipped.
TEST_P(FftImpulseAtOne, FollowsTheTables)
{
    const int32_t v = GetParam();
    const Points out = transformed(impulse(1, v));
    const auto costab = engine().cosineTable();
    const auto sintab = engine().sineTable();
    const auto floorDiv1024
        = [](int32_t x) { return static_cast<int32_t>(std::floor(x / 1024.0)); };
    for (int32_t k = 0; k < kHalf; ++k) {
        const int32_t re = floorDiv1024(costab[k] * v);
        const int32_t im = floorDiv1024(sintab[k] * v);
        ASSERT_TRUE(pointIs(out[k], re, im)) << "bin " << k;
        ASSERT_TRUE(pointIs(out[k + kHalf], -re, -im)) << "bin " << k + kHalf;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FftImpulseAtOne, testing::Values(1000, -1000));

struct BinCase {
    int32_t value;
    int32_t bin;
    int32_t re;
    int32_t im;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const BinCase& c)
{
    return os << "impulse " << c.value << ", bin " << c.bin;
}

class FftImpulseAtOneBins : public testing::TestWithParam<BinCase> { };

TEST_P(FftImpulseAtOneBins, KnownBins)
{
    const BinCase c = GetParam();
    EXPECT_TRUE(pointIs(transformed(impulse(1, c.value))[c.bin], c.re, c.im));
}

// Rounding toward minus infinity shows in the negative case: -1000 * 1023 / 1024 gives -1000.
INSTANTIATE_TEST_SUITE_P(Values, FftImpulseAtOneBins,
    testing::Values(BinCase { 1000, 1, 999, 0 }, BinCase { 1000, 2, 999, 2 },
        BinCase { 1000, 1024, 0, 999 }, BinCase { 1000, 2048, -1000, 0 },
        BinCase { -1000, 1, -1000, -1 }, BinCase { -1000, 2, -1000, -3 },
        BinCase { -1000, 1024, 0, -1000 }, BinCase { -1000, 2048, 1000, 0 }));

TEST(FftTransform, ConstantInputLandsInBinZeroOnly)
{
    Points out(kPoints);
    for (int32_t v = -1024; v <= 1023; ++v) {
        const Points in(kPoints, cpx { v, 0 });
        engine().transform(in.data(), out.data());
        ASSERT_TRUE(pointIs(out[0], kPoints * v, 0)) << "v = " << v;
        for (int32_t k = 1; k < kPoints; ++k) {
            ASSERT_TRUE(pointIs(out[k], 0, 0)) << "v = " << v << ", bin " << k;
        }
    }
}

TEST(FftTransform, ConstantInputWrapsInTheLastStage)
{
    // 4096 * 1024 is 2^22; the last stage's twiddle product 1024 * 2^21 reaches 2^31 and wraps.
    const Points high = transformed(Points(kPoints, cpx { 1024, 0 }));
    EXPECT_TRUE(pointIs(high[0], 0, 0));
    EXPECT_TRUE(std::any_of(
        high.begin() + 1, high.end(), [](const cpx& p) { return p.re != 0 || p.im != 0; }));

    const Points low = transformed(Points(kPoints, cpx { -1025, 0 }));
    EXPECT_TRUE(pointIs(low[0], -4096, 0));
}

TEST(FftTransform, ExponentIsPositive)
{
    // e^(+2 pi i 5 m / n) correlates with the transform's kernel at bin n - 5, not 5.
    constexpr int32_t kCycles = 5;
    constexpr double kAmplitude = 1000.0;
    Points in(kPoints);
    for (int32_t m = 0; m < kPoints; ++m) {
        const double angle = 2.0 * std::numbers::pi * kCycles * m / kPoints;
        in[m] = { static_cast<int32_t>(std::lround(kAmplitude * std::cos(angle))),
            static_cast<int32_t>(std::lround(kAmplitude * std::sin(angle))) };
    }
    EXPECT_EQ(strongestBin(transformed(in)), kPoints - kCycles);
}

TEST(FftTransform, AgreesWithDirectSumWithinTableRounding)
{
    // A noise frame at the amplitude of the windowed audio, against the sum of the definition in
    // double precision. The tables' truncation and the floored products leave a small error; a
    // wrong index, sign or stage order would leave errors of the size of the bins themselves.
    constexpr int32_t kAmplitude = 4095;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> sample(-kAmplitude - 1, kAmplitude);
    Points in(kPoints);
    for (cpx& p : in) {
        p = { sample(random), sample(random) };
    }
    const Points out = transformed(in);

    std::vector<std::complex<double>> kernel(kPoints);
    for (int32_t i = 0; i < kPoints; ++i) {
        kernel[i] = std::polar(1.0, 2.0 * std::numbers::pi * i / kPoints);
    }
    double worst = 0.0;
    double energy = 0.0;
    for (int32_t k = 0; k < kPoints; ++k) {
        std::complex<double> sum;
        for (int32_t m = 0; m < kPoints; ++m) {
            sum += std::complex<double>(in[m].re, in[m].im) * kernel[(m * k) % kPoints];
        }
        worst = std::max(worst, std::abs(sum - std::complex<double>(out[k].re, out[k].im)));
        energy += std::norm(sum);
    }
    // The bins of this noise are about 214,000 in modulus; the truncated tables shrink every
    // product a little, which adds up over the twelve stages to under 2 % of that.
    const double rmsBin = std::sqrt(energy / kPoints);
    EXPECT_LT(worst, rmsBin / 50.0) << "RMS bin " << rmsBin;
}

} // namespace
