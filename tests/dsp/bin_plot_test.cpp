// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every path of the magnitude and scale step against the reference functions, bin by bin.

#include "dsp/analysis.h"
#include "dsp/bin_plot.h"
#include "random_points.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// The menu's codes, the edges of the linear and logarithmic ranges, and codes nothing offers.
constexpr int32_t kScales[] = { kLinearScaleX1, kLinearScaleX2, kLinearScaleX4, kLinearScaleX8,
    kLinearScaleX16, kLinearScaleX32, kSquareRootScale, kLogarithmicScale, 0, -1, -3, 7,
    kLogarithmicThreshold, kLogarithmicThreshold + 1, 100, 200 };

std::string pathName(PlotPath path)
{
    switch (path) {
    case PlotPath::scalar:
        return "scalar";
    case PlotPath::avx2:
        return "avx2";
    case PlotPath::avx512:
        return "avx512";
    }
    return "unknown";
}

// Magnitudes spread over every octave: each point's parts are random below a random power of two.
Points pointsOfEveryOctave(int32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> octave(0, 31);
    Points points(static_cast<std::size_t>(count));
    for (cpx& p : points) {
        const int64_t limit = int64_t { 1 } << octave(random);
        std::uniform_int_distribution<int64_t> value(-limit, limit - 1);
        p = { static_cast<int32_t>(value(random)), static_cast<int32_t>(value(random)) };
    }
    return points;
}

// The largest and smallest squares, and the sums just around 2^62 and 2^63.
Points extremePoints()
{
    return { { kInt32Min, kInt32Min }, { kInt32Min, kInt32Max }, { kInt32Max, kInt32Max },
        { kInt32Min, 0 }, { 0, kInt32Min }, { kInt32Max, 0 }, { 0, 0 }, { 1, 0 }, { 0, -1 },
        { 1, 1 }, { 4095, 0 }, { -4096, 0 }, { 1 << 20, 1 << 20 }, { 46341, 0 },
        { kInt32Min + 1, kInt32Min + 1 }, { 2, -3 } };
}

class PlotBinsPath : public testing::TestWithParam<PlotPath> {
protected:
    void SetUp() override
    {
        if (!supportsPlotPath(GetParam())) {
            GTEST_SKIP() << "this processor cannot run the " << pathName(GetParam()) << " path";
        }
    }

    // Checks every scale code on spectrum.
    static void expectReference(const Points& spectrum, const std::string& what)
    {
        const auto count = static_cast<int32_t>(spectrum.size());
        std::vector<int32_t> plotVal(spectrum.size());
        for (const int32_t vScale : kScales) {
            std::fill(plotVal.begin(), plotVal.end(), -7);
            plotBins(spectrum.data(), count, vScale, plotVal.data(), GetParam());
            for (int32_t k = 0; k < count; ++k) {
                const int32_t expected = plotValue(binMagnitude(spectrum[k]), vScale);
                ASSERT_EQ(plotVal[k], expected)
                    << what << ", scale " << vScale << ", bin " << k << " (" << spectrum[k].re
                    << ", " << spectrum[k].im << ")";
            }
        }
    }
};

TEST_P(PlotBinsPath, RandomFullRangeSpectra)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        expectReference(
            randomPoints(kBins, kInt32Min, kInt32Max, seed), "seed " + std::to_string(seed));
    }
}

TEST_P(PlotBinsPath, SpectraOfEveryOctave)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        expectReference(pointsOfEveryOctave(kBins, seed), "seed " + std::to_string(seed));
    }
}

TEST_P(PlotBinsPath, ExtremePoints) { expectReference(extremePoints(), "extremes"); }

// The spectrum of windowed audio, as the program computes it.
TEST_P(PlotBinsPath, SpectraOfAudioFrames)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const Points frame = randomPoints(kFrameSamples, -4096, 4095, seed);
        Points spectrum(kFrameSamples);
        engine().transform(frame.data(), spectrum.data());
        expectReference(Points(spectrum.begin(), spectrum.begin() + kBins),
            "audio seed " + std::to_string(seed));
    }
}

// Counts that leave bins over after whole registers.
TEST_P(PlotBinsPath, CountsOfAnyLength)
{
    for (const int32_t count : { 1, 7, 8, 9, 15, 2047 }) {
        expectReference(pointsOfEveryOctave(count, 42), "count " + std::to_string(count));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PlotBinsPath,
    testing::Values(PlotPath::scalar, PlotPath::avx2, PlotPath::avx512),
    [](const testing::TestParamInfo<PlotPath>& param) { return pathName(param.param); });

} // namespace
