// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every path of the transform this processor can run against the scalar reference, to the bit.

#include "dsp/fft.h"
#include "random_points.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

} // namespace

// Names the path in failure messages.
void PrintTo(fft::Path path, std::ostream* os);
void PrintTo(fft::Path path, std::ostream* os) { *os << fft::pathName(path); }

namespace {

Points transformedBy(const fft& engine, const Points& in, fft::Path path)
{
    Points out(in.size(), cpx { -7, -7 });
    engine.transform(in.data(), out.data(), path);
    return out;
}

// The first point where two outputs differ, or an empty string.
std::string firstDifference(const Points& expected, const Points& actual)
{
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (expected[k].re != actual[k].re || expected[k].im != actual[k].im) {
            return "bin " + std::to_string(k) + ": (" + std::to_string(actual[k].re) + ", "
                + std::to_string(actual[k].im) + ") instead of (" + std::to_string(expected[k].re)
                + ", " + std::to_string(expected[k].im) + ")";
        }
    }
    return {};
}

// Values at and around the places where products and sums wrap.
Points extremePoints(int32_t count, uint32_t seed)
{
    constexpr int32_t kEdges[] = { kInt32Min, kInt32Min + 1, -(1 << 22), -(1 << 21) - 1, -(1 << 21),
        -1, 0, 1, (1 << 21) - 1, 1 << 21, 1 << 22, kInt32Max - 1, kInt32Max };
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdges) - 1);
    Points points(static_cast<std::size_t>(count));
    for (cpx& p : points) {
        p = { kEdges[pick(random)], kEdges[pick(random)] };
    }
    return points;
}

// The inputs the engine's behaviour is described by: impulses, constants up to and past where
// they wrap, a rotating phasor and frames of windowed audio.
std::vector<Points> workedInputs(int32_t count)
{
    std::vector<Points> inputs;
    const Points zeros(static_cast<std::size_t>(count), cpx { 0, 0 });
    inputs.push_back(zeros);
    for (const int32_t position : { 0, 1, count / 2, count - 1 }) {
        for (const int32_t v : { 1000, -1000, 2097151, -2097152, 1 << 22, kInt32Min, kInt32Max }) {
            Points impulse = zeros;
            impulse[static_cast<std::size_t>(position)] = { v, 0 };
            inputs.push_back(impulse);
            impulse[static_cast<std::size_t>(position)] = { 0, v };
            inputs.push_back(impulse);
        }
    }
    for (const int32_t v : { -1025, -1024, 1, 1023, 1024, 4095, -4096, kInt32Min, kInt32Max }) {
        inputs.push_back(Points(static_cast<std::size_t>(count), cpx { v, 0 }));
        inputs.push_back(Points(static_cast<std::size_t>(count), cpx { v, v }));
    }
    Points phasor(static_cast<std::size_t>(count));
    for (int32_t m = 0; m < count; ++m) {
        const double angle = 2.0 * std::numbers::pi * 5 * m / count;
        phasor[static_cast<std::size_t>(m)]
            = { static_cast<int32_t>(std::lround(1000.0 * std::cos(angle))),
                  static_cast<int32_t>(std::lround(1000.0 * std::sin(angle))) };
    }
    inputs.push_back(phasor);
    Points audio = randomPoints(count, -4096, 4095, 7);
    for (cpx& p : audio) {
        p.im = 0;
    }
    inputs.push_back(audio);
    // A full-scale square wave under the window, which wraps in the last stages.
    Points square(static_cast<std::size_t>(count));
    for (int32_t m = 0; m < count; ++m) {
        square[static_cast<std::size_t>(m)] = { (m / 20) % 2 == 0 ? 4095 : -4096, 0 };
    }
    inputs.push_back(square);
    return inputs;
}

class FftPath : public testing::TestWithParam<fft::Path> {
protected:
    void SetUp() override
    {
        if (!fft::supports(GetParam())) {
            GTEST_SKIP() << "this processor cannot run the " << fft::pathName(GetParam())
                         << " path";
        }
    }

    // Checks path against the scalar transform of engine on input.
    static void expectSameAsScalar(const fft& e, const Points& in, const std::string& what)
    {
        const std::string difference = firstDifference(
            transformedBy(e, in, fft::Path::scalar), transformedBy(e, in, GetParam()));
        EXPECT_EQ(difference, "") << what << ", " << e.size() << " points";
    }
};

TEST_P(FftPath, RandomFramesOfAudioAmplitude)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        expectSameAsScalar(engine(), randomPoints(kFrameSamples, -4096, 4095, seed),
            "seed " + std::to_string(seed));
    }
}

// Full 32-bit values wrap in nearly every product and sum, from the first stage on.
TEST_P(FftPath, RandomFramesThatWrap)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        expectSameAsScalar(engine(), randomPoints(kFrameSamples, kInt32Min, kInt32Max, seed),
            "seed " + std::to_string(seed));
    }
}

TEST_P(FftPath, FramesOfExtremes)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        expectSameAsScalar(
            engine(), extremePoints(kFrameSamples, seed), "seed " + std::to_string(seed));
    }
}

TEST_P(FftPath, WorkedInputs)
{
    const std::vector<Points> inputs = workedInputs(kFrameSamples);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        expectSameAsScalar(engine(), inputs[i], "worked input " + std::to_string(i));
    }
}

// An impulse's position picks one route through the bit reversal and the first stages: which
// input row and which lane of a register it lands in. All positions of a 256-point engine, and in
// the program's engine every row with the first two registers' worth of lanes.
TEST_P(FftPath, ImpulsesTakeEveryRoute)
{
    constexpr int32_t kRowLength = 256;
    constexpr int32_t kLanesTried = 16;
    const fft small(8);
    for (const fft* e : { &small, &engine() }) {
        Points in(static_cast<std::size_t>(e->size()), cpx { 0, 0 });
        for (int32_t position = 0; position < e->size(); ++position) {
            if (e == &engine() && position % kRowLength >= kLanesTried) {
                continue;
            }
            in[static_cast<std::size_t>(position)] = { kInt32Max, -(1 << 21) - 3 };
            expectSameAsScalar(*e, in, "impulse at " + std::to_string(position));
            in[static_cast<std::size_t>(position)] = { 0, 0 };
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Sizes on both sides of each vector path's smallest, and larger than the program's, including
// the odd numbers of stages that leave one stage after pairs.
TEST_P(FftPath, OtherSizes)
{
    for (int32_t bits = 1; bits <= 14; ++bits) {
        const fft sized(bits);
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            expectSameAsScalar(sized, randomPoints(sized.size(), kInt32Min, kInt32Max, seed),
                "seed " + std::to_string(seed));
            expectSameAsScalar(
                sized, extremePoints(sized.size(), seed), "extremes, seed " + std::to_string(seed));
        }
    }
}

// The output is not read as scratch: whatever out held before, the result is the same.
TEST_P(FftPath, IgnoresWhatOutHeld)
{
    const Points in = randomPoints(kFrameSamples, kInt32Min, kInt32Max, 99);
    Points dirty = randomPoints(kFrameSamples, kInt32Min, kInt32Max, 100);
    engine().transform(in.data(), dirty.data(), GetParam());
    EXPECT_EQ(firstDifference(transformedBy(engine(), in, fft::Path::scalar), dirty), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, FftPath,
    testing::Values(fft::Path::sse2, fft::Path::avx2, fft::Path::avx512),
    [](const testing::TestParamInfo<fft::Path>& param) { return fft::pathName(param.param); });

TEST(FftPathChoice, TakesTheFastestSupportedPath)
{
    fft::Path expected = fft::Path::scalar;
    for (const fft::Path path : { fft::Path::sse2, fft::Path::avx2, fft::Path::avx512 }) {
        if (fft::supports(path)) {
            expected = path;
        }
    }
    EXPECT_EQ(fft::pathName(engine().path()), fft::pathName(expected));
}

TEST(FftPathChoice, ScalarIsAlwaysSupported) { EXPECT_TRUE(fft::supports(fft::Path::scalar)); }

} // namespace
