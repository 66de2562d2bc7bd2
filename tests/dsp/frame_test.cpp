// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

using Block = std::array<int16_t, kBlockSamples>;
using Frame = std::array<cpx, kFrameSamples>;

// Keeps the frame together with the peaks returned for it, so a test can check both from one call.
struct Assembled {
    Frame frame;
    FramePeaks peaks;
};

// Runs assembleFrame under the shared window. The frame starts at -9 in both parts, so a point
// left unwritten fails the tests that expect 0, imaginary parts included.
Assembled assemble(const Block& older, const Block& newer)
{
    Assembled a;
    a.frame.fill(cpx { -9, -9 });
    a.peaks = assembleFrame(older, newer, hanning(), a.frame);
    return a;
}

Block filled(int16_t value)
{
    Block b;
    b.fill(value);
    return b;
}

TEST(AssembleFrame, SilenceGivesZeroFrame)
{
    const Assembled a = assemble(filled(0), filled(0));
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        ASSERT_EQ(a.frame[i].re, 0) << "point " << i;
        ASSERT_EQ(a.frame[i].im, 0) << "point " << i;
    }
    EXPECT_EQ(a.peaks.peakMax, 0);
    EXPECT_EQ(a.peaks.peakMin, 0);
    EXPECT_FALSE(a.peaks.clipping);
}

TEST(AssembleFrame, OlderBlockComesFirst)
{
    // At the window's peak, the middle of the frame, the newer block's first sample.
    Block older = filled(0);
    // All other samples are 0, so each loud sample can show up at one point only, and swapped
    // blocks would move both.
    Block newer = filled(0);
    newer[0] = 32767;
    older[kBlockSamples - 1] = 1000;
    const Assembled a = assemble(older, newer);
    EXPECT_EQ(a.frame[kBlockSamples].re, 4095); // 32767 * 65534 >> 19
    EXPECT_EQ(a.frame[kBlockSamples - 1].re, 124); // 1000 * 65534 >> 19, window just off peak
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        if (i != kBlockSamples && i != kBlockSamples - 1) {
            ASSERT_EQ(a.frame[i].re, 0) << "point " << i;
        }
        ASSERT_EQ(a.frame[i].im, 0) << "point " << i;
    }
}

TEST(AssembleFrame, WindowingRoundsTowardMinusInfinity)
{
    // -1 times any weight below 2^19 floors to -1, except where the weight is 0.
    const Assembled a = assemble(filled(-1), filled(-1));
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        ASSERT_EQ(a.frame[i].re, hanning()[i] == 0 ? 0 : -1) << "point " << i;
    }
}

// The largest product, -32768 * 65534 = -2147418112, still fits in 32 bits. Shifted right by 19 it
// floors from about -4095.9 to -4096, while the positive side ends at 4095.
TEST(AssembleFrame, FullScaleStaysWithinFrameRange)
{
    const Assembled low = assemble(filled(-32768), filled(-32768));
    const Assembled high = assemble(filled(32767), filled(32767));
    EXPECT_EQ(low.frame[kBlockSamples].re, -4096);
    EXPECT_EQ(high.frame[kBlockSamples].re, 4095);
    // One bound per frame is enough: the weights are not negative, so a point never takes the
    // opposite sign of its sample.
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        ASSERT_GE(low.frame[i].re, -4096) << "point " << i;
        ASSERT_LE(high.frame[i].re, 4095) << "point " << i;
    }
}

TEST(AssembleFrame, PeaksSpanBothBlocksUnwindowed)
{
    // The extremes sit where the window is zero: the peaks are of the raw samples.
    Block older = filled(3);
    Block newer = filled(3);
    // These are the first and last samples of the whole frame, one in each block, so a search that
    // missed a block or an end would report 3 instead. Taken after windowing, both would be 0.
    older[0] = -200;
    newer[kBlockSamples - 1] = 300;
    const Assembled a = assemble(older, newer);
    EXPECT_EQ(a.peaks.peakMax, 300);
    EXPECT_EQ(a.peaks.peakMin, -200);
    EXPECT_FALSE(a.peaks.clipping);
}

// One sample for each block and the flag expected for the pair.
struct ClipCase {
    int16_t olderSample;
    int16_t newerSample;
    bool clipping;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const ClipCase& c)
{
    return os << "samples " << c.olderSample << " and " << c.newerSample;
}

class AssembleFrameClipping : public testing::TestWithParam<ClipCase> { };

TEST_P(AssembleFrameClipping, FlagsOnlyTheFullScaleCodes)
{
    const ClipCase c = GetParam();
    Block older = filled(0);
    Block newer = filled(0);
    // Every other sample is 0, so the flag can come from these two samples alone.
    older[kBlockSamples / 2] = c.olderSample;
    newer[kBlockSamples / 2] = c.newerSample;
    EXPECT_EQ(assemble(older, newer).peaks.clipping, c.clipping);
}

// Each full-scale code appears once in each block with silence in the other, so one sample in
// either block must be enough. The last two cases stop one step short, at 32766 and -32767, and
// must not raise the flag.
INSTANTIATE_TEST_SUITE_P(Samples, AssembleFrameClipping,
    testing::Values(ClipCase { 32767, 0, true }, ClipCase { 0, 32767, true },
        ClipCase { -32768, 0, true }, ClipCase { 0, -32768, true },
        ClipCase { 32766, -32767, false }, ClipCase { -32767, 32766, false }));

} // namespace
