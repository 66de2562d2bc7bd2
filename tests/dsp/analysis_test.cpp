// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace {

constexpr int16_t kFullScale = 32767;
constexpr int16_t kNegativeFullScale = -32768;
// Equals 20 * log10(1 / 65536), the level of a span of one step in the 16-bit range. A frame whose
// samples are all equal reads this too, whatever their value.
constexpr float kSilentLevel = -96.32959747314453f;

// Runs one frame through both steps of the analysis and keeps every result for the tests to
// inspect. GoogleTest builds a new fixture per test, so samples that a test leaves unset are zero.
class BlockAnalysis : public testing::Test {
protected:
    // Sample m of the frame (0 ... 4095) is signal(m): the first half goes to the older block.
    void setFrame(const std::function<int16_t(int32_t)>& signal)
    {
        // The calls alternate between the halves (0, 2048, 1, 2049, ...), so signal must depend on
        // m alone and not on the order of calls.
        for (int32_t i = 0; i < kBlockSamples; ++i) {
            older[i] = signal(i);
            newer[i] = signal(kBlockSamples + i);
        }
    }

    void analyse(int32_t vScale)
    {
        // Must come first: it fills frame and peaks, which analyseFrame then reads.
        peaks = assembleFrame(older, newer, hanning(), frame);
        level = analyseFrame(engine(), frame, vScale, peaks, spectrum, plotVal);
    }

    float mag(int32_t bin) const { return binMagnitude(spectrum[bin]); }

    // The strict comparison keeps the lowest bin on a tie, so a flat or silent spectrum gives 0.
    int32_t strongestBin() const
    {
        int32_t strongest = 0;
        for (int32_t k = 1; k < kBins; ++k) {
            if (mag(k) > mag(strongest)) {
                strongest = k;
            }
        }
        return strongest;
    }

    std::array<int16_t, kBlockSamples> older {};
    std::array<int16_t, kBlockSamples> newer {};
    std::array<cpx, kFrameSamples> frame {};
    std::array<cpx, kFrameSamples> spectrum {};
    std::array<int32_t, kBins> plotVal {};
    FramePeaks peaks {};
    float level = 0.0f;
};

// The remainder is the phase within a period, high for the first half. With 100 periods, m = 20
// gives 2000 and is high, while m = 21 gives 2100 and is low. The low value is -32767, which keeps
// the wave symmetric.
int16_t squareWave(int32_t m, int32_t periods)
{
    return (m * periods) % kFrameSamples < kFrameSamples / 2 ? kFullScale : -kFullScale;
}

struct ScaleCase {
    int32_t vScale;
    int32_t silence; // plot value of every bin of a silent frame
    int32_t lonePeak; // plot value of every bin when one full-scale sample is alone in the frame
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const ScaleCase& c)
{
    return os << "vScale " << c.vScale;
}

class BlockAnalysisOnScale : public BlockAnalysis,
                             public testing::WithParamInterface<ScaleCase> { };

TEST_P(BlockAnalysisOnScale, Silence)
{
    analyse(GetParam().vScale);
    EXPECT_FALSE(peaks.clipping);
    EXPECT_EQ(peaks.peakMax, 0);
    EXPECT_EQ(peaks.peakMin, 0);
    EXPECT_EQ(level, kSilentLevel);
    for (int32_t k = 0; k < kFrameSamples; ++k) {
        ASSERT_EQ(spectrum[k].re, 0) << "bin " << k;
        ASSERT_EQ(spectrum[k].im, 0) << "bin " << k;
    }
    for (int32_t k = 0; k < kBins; ++k) {
        ASSERT_EQ(plotVal[k], GetParam().silence) << "bin " << k;
    }
}

TEST_P(BlockAnalysisOnScale, LoneFullScaleSampleIsFlat)
{
    // At the window's peak it becomes a frame value of 4095, whose spectrum is flat at 4095 / 256.
    newer[0] = kFullScale;
    analyse(GetParam().vScale);
    EXPECT_TRUE(peaks.clipping);
    // The samples span 0 to 32767, and 20 * log10(32767 / 65536) is -6.02086.
    EXPECT_EQ(level, -6.020864963531494f);
    EXPECT_EQ(frame[kBlockSamples].re, 4095);
    for (int32_t k = 0; k < kBins; ++k) {
        ASSERT_EQ(mag(k), 15.99609375f) << "bin " << k;
        ASSERT_EQ(plotVal[k], GetParam().lonePeak) << "bin " << k;
    }
}

// The lone sample's magnitude of 15.996 is multiplied and then truncated: times 1 gives 15, times
// 2 gives 31, times 32 gives 511. The logarithmic scale is the one that puts silence above zero.
INSTANTIATE_TEST_SUITE_P(Scales, BlockAnalysisOnScale,
    testing::Values(ScaleCase { kLinearScaleX1, 0, 15 }, ScaleCase { kLinearScaleX2, 0, 31 },
        ScaleCase { kLinearScaleX32, 0, 511 }, ScaleCase { kSquareRootScale, 0, 511 },
        ScaleCase { kLogarithmicScale, 957, 8910 }));

TEST_F(BlockAnalysis, SineLandsInItsBin)
{
    constexpr int32_t kCycles = 100;
    constexpr double kAmplitude = 16384.0;
    setFrame([](int32_t m) {
        return static_cast<int16_t>(std::lround(
            kAmplitude * std::sin(2.0 * std::numbers::pi * kCycles * m / kFrameSamples)));
    });
    analyse(kLinearScaleX1);
    EXPECT_FALSE(peaks.clipping);
    // Peak to peak the sine covers 32768 of 65536 steps, which is one half, or -6.0206 dB.
    EXPECT_EQ(level, -6.020599842071533f);
    EXPECT_EQ(strongestBin(), kCycles);
    // The window spreads the tone over three bins, half its weight in the middle one.
    EXPECT_NEAR(mag(kCycles), 8171.5f, 0.1f);
    // In theory the middle bin holds 16384 / 8 * 4096 / 4 / 256 = 8192 and each neighbour half of
    // that; the integer arithmetic ends slightly lower.
    EXPECT_NEAR(mag(kCycles - 1), 4081.0f, 0.5f);
    EXPECT_NEAR(mag(kCycles + 1), 4083.0f, 0.5f);
    for (int32_t k = kCycles - 5; k <= kCycles + 5; ++k) {
        if (std::abs(k - kCycles) > 1) {
            EXPECT_LT(mag(k), 2.0f) << "bin " << k;
        }
    }
    // The x1 scale drops the fraction, so about 8171.5 plots as 8171.
    EXPECT_EQ(plotVal[kCycles], static_cast<int32_t>(mag(kCycles)));
}

TEST_F(BlockAnalysis, PositiveFullScaleWrapsInBinZero)
{
    // 4096 samples of 32767 would need about 32757 in bin 0; the last stage wraps.
    setFrame([](int32_t) { return kFullScale; });
    analyse(kLinearScaleX1);
    EXPECT_TRUE(peaks.clipping);
    // The level follows the span between the highest and lowest sample. A constant signal has
    // none, so it reads as silence even while clipping is set.
    EXPECT_EQ(level, kSilentLevel);
    EXPECT_EQ(spectrum[0].re, 4191603);
    EXPECT_EQ(spectrum[0].im, 0);
    // The wrap takes away 16384 in units of magnitude: 32757.449 - 16384 = 16373.449.
    EXPECT_EQ(mag(0), 16373.449f);
    EXPECT_NEAR(mag(1), 16324.23f, 0.01f);
}

TEST_F(BlockAnalysis, NegativeFullScaleWrapsInBinZero)
{
    setFrame([](int32_t) { return kNegativeFullScale; });
    analyse(kLinearScaleX1);
    EXPECT_TRUE(peaks.clipping);
    EXPECT_EQ(level, kSilentLevel);
    // Here the true sum lies near -32768, two whole steps of 16384, so wrapping leaves almost
    // nothing in bin 0.
    EXPECT_EQ(mag(0), 5.90625f);
    EXPECT_NEAR(mag(1), 16324.36f, 0.01f);
}

// strongestBin is where the peak ends up after wrapping, not the wave's own frequency.
struct SquareCase {
    int32_t periods;
    int32_t strongestBin;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const SquareCase& c)
{
    return os << c.periods << " periods";
}

class BlockAnalysisSquareWave : public BlockAnalysis,
                                public testing::WithParamInterface<SquareCase> { };

TEST_P(BlockAnalysisSquareWave, WrapsAwayFromItsFundamental)
{
    const int32_t periods = GetParam().periods;
    setFrame([periods](int32_t m) { return squareWave(m, periods); });
    analyse(kLinearScaleX1);
    EXPECT_EQ(strongestBin(), GetParam().strongestBin);
}

// Both expected bins are 2048 minus the number of periods: 2048 - 100 = 1948 and 2048 - 3 = 2045.
INSTANTIATE_TEST_SUITE_P(Periods, BlockAnalysisSquareWave,
    testing::Values(SquareCase { 100, 1948 }, SquareCase { 3, 2045 }));

} // namespace
