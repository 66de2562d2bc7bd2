// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct PlotCase {
    float mag;
    int32_t vScale;
    int32_t plotVal;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const PlotCase& c)
{
    return os << "mag " << c.mag << " on scale " << c.vScale;
}

class PlotValue : public testing::TestWithParam<PlotCase> { };

TEST_P(PlotValue, MapsMagnitudeToPlotUnits)
{
    const PlotCase c = GetParam();
    EXPECT_EQ(plotValue(c.mag, c.vScale), c.plotVal) << "mag " << c.mag << " on scale " << c.vScale;
}

// 15.99609375 is the magnitude of every bin of a lone full-scale sample.
INSTANTIATE_TEST_SUITE_P(Logarithmic, PlotValue,
    testing::Values(PlotCase { 0.0f, kLogarithmicScale, 957 },
        PlotCase { 1.0f, kLogarithmicScale, 5922 },
        PlotCase { 15.99609375f, kLogarithmicScale, 8910 },
        PlotCase { 16384.0f, kLogarithmicScale, 16384 },
        PlotCase { 32768.0f, kLogarithmicScale, 17131 }));

INSTANTIATE_TEST_SUITE_P(SquareRoot, PlotValue,
    testing::Values(PlotCase { 0.0f, kSquareRootScale, 0 },
        PlotCase { 1.0f, kSquareRootScale, 128 }, PlotCase { 15.99609375f, kSquareRootScale, 511 },
        PlotCase { 16384.0f, kSquareRootScale, 16384 },
        PlotCase { 32768.0f, kSquareRootScale, 23170 }));

INSTANTIATE_TEST_SUITE_P(Linear, PlotValue,
    testing::Values(PlotCase { 0.0f, kLinearScaleX1, 0 }, PlotCase { 1.0f, kLinearScaleX1, 1 },
        PlotCase { 15.99609375f, kLinearScaleX1, 15 }, PlotCase { 16384.0f, kLinearScaleX1, 16384 },
        PlotCase { 32768.0f, kLinearScaleX1, 32768 }, PlotCase { 15.99609375f, kLinearScaleX2, 31 },
        PlotCase { 0.0f, kLinearScaleX32, 0 }, PlotCase { 1.0f, kLinearScaleX32, 32 },
        PlotCase { 15.99609375f, kLinearScaleX32, 511 },
        PlotCase { 16384.0f, kLinearScaleX32, 524288 },
        PlotCase { 32768.0f, kLinearScaleX32, 1048576 }));

// The floor applies below the double 0.01; the float 0.01f is just under it and floors to itself.
// Codes up to the threshold are linear gains; above it, fewer dB leave small magnitudes below
// zero, which clamps to 0.
INSTANTIATE_TEST_SUITE_P(Boundaries, PlotValue,
    testing::Values(PlotCase { 0.0099f, kLogarithmicScale, 957 },
        PlotCase { 0.01f, kLogarithmicScale, 957 },
        PlotCase { 16384.0f, kLogarithmicThreshold, 16384 * kLogarithmicThreshold },
        PlotCase { 16384.0f, kLogarithmicThreshold + 1, 16384 },
        PlotCase { 1.0f, kLogarithmicThreshold + 1, 0 }, PlotCase { 0.0f, 100, 0 },
        PlotCase { 1.5f, 7, 10 }));

struct LevelCase {
    int32_t peakMax;
    int32_t peakMin;
    float levelDb;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const LevelCase& c)
{
    return os << "peaks " << c.peakMax << " and " << c.peakMin;
}

class LevelDb : public testing::TestWithParam<LevelCase> { };

TEST_P(LevelDb, IsPeakToPeakRelativeToFullSwing)
{
    const LevelCase c = GetParam();
    EXPECT_EQ(levelDb(c.peakMax, c.peakMin), c.levelDb)
        << "peaks " << c.peakMax << " and " << c.peakMin;
}

// A zero range counts as 1, so silence and a constant signal read -96.33 dB.
INSTANTIATE_TEST_SUITE_P(Ranges, LevelDb,
    testing::Values(LevelCase { 0, 0, -96.32959747314453f },
        LevelCase { -32768, -32768, -96.32959747314453f }, LevelCase { 1, 0, -96.32959747314453f },
        LevelCase { 1, -1, -90.30899810791016f }, LevelCase { 128, -128, -48.164798736572266f },
        LevelCase { 32767, 0, -6.020864963531494f },
        LevelCase { 16384, -16384, -6.020599842071533f },
        LevelCase { 32767, -32768, -0.00013253717042971402f }));

struct MagnitudeCase {
    cpx bin;
    float mag;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const MagnitudeCase& c)
{
    return os << "bin (" << c.bin.re << ", " << c.bin.im << ")";
}

class BinMagnitude : public testing::TestWithParam<MagnitudeCase> { };

TEST_P(BinMagnitude, IsModulusOver256)
{
    const MagnitudeCase c = GetParam();
    EXPECT_EQ(binMagnitude(c.bin), c.mag) << "(" << c.bin.re << ", " << c.bin.im << ")";
}

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// The most negative bin has a sum of squares of 2^63, beyond signed 64 bits.
INSTANTIATE_TEST_SUITE_P(Bins, BinMagnitude,
    testing::Values(MagnitudeCase { { 0, 0 }, 0.0f }, MagnitudeCase { { 768, -1024 }, 5.0f },
        MagnitudeCase { { 4095, 0 }, 15.99609375f },
        MagnitudeCase { { 4191603, 0 }, 16373.44921875f },
        MagnitudeCase { { kMin32, kMin32 }, static_cast<float>(std::sqrt(2.0) * 8388608.0) }));

} // namespace
