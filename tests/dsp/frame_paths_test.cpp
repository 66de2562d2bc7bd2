// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The AVX2 windowing loop against the portable one: the same points and the same extremes.

#include "dsp/cpu_features.h"
#include "dsp/frame_kernels.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__x86_64__)

// Runs the portable and the AVX2 loop on identical input and demands identical integers, with no
// tolerance. Each test builds samples and hands them to expectSame, which calls windowed once per
// loop and treats the portable result as the expected one. The fixture skips its tests on
// processors without AVX2, and the whole comparison is compiled for x86-64 only.
constexpr int16_t kMax = std::numeric_limits<int16_t>::max();
constexpr int16_t kMin = std::numeric_limits<int16_t>::min();

using Samples = std::vector<int16_t>;

// What one run leaves behind: a point per sample, and the extremes after the block.
struct Windowed {
    std::vector<cpx> points;
    int32_t peakMax;
    int32_t peakMin;
};

using WindowLoop = void (*)(const int16_t*, const int32_t*, int32_t, cpx*, int32_t&, int32_t&);

// The peaks passed in are the extremes so far; the loop updates them in place through references
// to the result's own fields. weights must hold at least as many entries as there are samples.
Windowed windowed(WindowLoop loop, const Samples& samples, const int32_t* weights, int32_t peakMax,
    int32_t peakMin)
{
    // A point that only one loop leaves unwritten keeps -9 and so differs from the other's, unless
    // -9 is its true value.
    Windowed w { std::vector<cpx>(samples.size(), cpx { -9, -9 }), peakMax, peakMin };
    loop(samples.data(), weights, static_cast<int32_t>(samples.size()), w.points.data(), w.peakMax,
        w.peakMin);
    return w;
}

// The default extremes are inverted, the maximum at the lowest code and the minimum at the
// highest, so that any sample replaces them.
void expectSame(const Samples& samples, const int32_t* weights, const std::string& what,
    int32_t peakMax = kMin, int32_t peakMin = kMax)
{
    const Windowed expected
        = windowed(framekernels::windowBlock, samples, weights, peakMax, peakMin);
    const Windowed actual
        = windowed(framekernels::windowBlockAvx2, samples, weights, peakMax, peakMin);
    EXPECT_EQ(actual.peakMax, expected.peakMax) << what;
    EXPECT_EQ(actual.peakMin, expected.peakMin) << what;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A failed ASSERT leaves only this function; the calling test goes on to its next
        // comparison.
        ASSERT_EQ(actual.points[i].re, expected.points[i].re) << what << ", point " << i;
        ASSERT_EQ(actual.points[i].im, expected.points[i].im) << what << ", point " << i;
    }
}

Samples randomSamples(std::size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> value(kMin, kMax);
    Samples samples(count);
    for (int16_t& s : samples) {
        s = static_cast<int16_t>(value(random));
    }
    return samples;
}

class WindowAvx2 : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests call the AVX2 loop directly, so without this skip an older processor would
        // stop at an illegal instruction.
        if (!processorHas(InstructionSet::avx2)) {
            GTEST_SKIP() << "this processor has no AVX2";
        }
    }
};

TEST_F(WindowAvx2, RandomBlocksUnderBothHalvesOfTheWindow)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const Samples samples = randomSamples(kBlockSamples, seed);
        expectSame(samples, hanning().data(), "first half, seed " + std::to_string(seed));
        expectSame(
            samples, hanning().data() + kBlockSamples, "second half, seed " + std::to_string(seed));
    }
}

// Full scale at the window's peak gives the largest products, of both signs.
TEST_F(WindowAvx2, FullScaleBlocks)
{
    // The typed braces give all four list elements one type, which the loop needs to deduce the
    // list. The value -1 exposes a loop that truncates toward zero, giving 0 where flooring gives
    // -1.
    for (const int16_t value : { kMax, kMin, int16_t { 0 }, int16_t { -1 } }) {
        const Samples samples(kBlockSamples, value);
        // Starting half a block in puts the window's peak at the centre of the block.
        expectSame(samples, hanning().data() + kBlockSamples / 2, "all " + std::to_string(value));
    }
    Samples alternating(kBlockSamples);
    for (std::size_t i = 0; i < alternating.size(); ++i) {
        alternating[i] = i % 2 == 0 ? kMax : kMin;
    }
    expectSame(alternating, hanning().data() + kBlockSamples / 2, "alternating extremes");
}

// The extremes so far carry into the block's; the last sample alone can hold the extreme.
TEST_F(WindowAvx2, ExtremesCarryInAndReachTheLastSample)
{
    const Samples quiet(kBlockSamples, 5);
    // Every sample is 5, inside -100 ... 100, so the carried extremes must survive the block.
    expectSame(quiet, hanning().data(), "extremes carried in", 100, -100);
    Samples lastLoud = quiet;
    lastLoud.back() = kMin;
    expectSame(lastLoud, hanning().data(), "last sample lowest");
    lastLoud.back() = kMax;
    expectSame(lastLoud, hanning().data(), "last sample highest");
}

TEST_F(WindowAvx2, CountsOfAnyLength)
{
    // A 256-bit register holds eight 32-bit values, so 7, 8 and 9 lie around one full group, and
    // 2047 leaves 7 after 255 groups.
    for (const std::size_t count : { 1, 7, 8, 9, 2047 }) {
        expectSame(randomSamples(count, 3), hanning().data(), "count " + std::to_string(count));
    }
}

#endif

} // namespace
