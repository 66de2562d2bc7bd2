// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame's older half is a copy of the previous block, made while that block's message was
// handled: the buffer itself is queued with the device again by the next block, and the device
// may be writing into it. What the window analyses and draws is the same, bit for bit, as the
// previous block followed by the new one; the first frame after a Start still begins with
// buffer 3 as the device left it.

#include "form1_fixture.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

using Block = std::vector<std::int16_t>;

Block randomBlock(unsigned seed)
{
    std::minstd_rand generator(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    Block block(kBlockSamples);
    for (auto& value : block)
        value = static_cast<std::int16_t>(sample(generator));
    return block;
}

Block constantBlock(std::int16_t value) { return Block(kBlockSamples, value); }

class FrameCopyTest : public Form1Test {
protected:
    // What the analysis of older then newer gives, worked out apart from the window.
    struct Expected {
        std::array<cpx, kFrameSamples> frame;
        FramePeaks peaks;
        std::array<std::int32_t, kBins> plotVal;
        float levelDb;
    };

    Expected analysed(const Block& older, const Block& newer, std::int32_t vScale) const
    {
        Expected expected {};
        std::array<cpx, kFrameSamples> spectrum {};
        expected.peaks = assembleFrame(std::span<const std::int16_t, kBlockSamples>(older),
            std::span<const std::int16_t, kBlockSamples>(newer), TForm1Probe::hanning(*form),
            expected.frame);
        expected.levelDb = analyseFrame(
            engine, expected.frame, vScale, expected.peaks, spectrum, expected.plotVal);
        return expected;
    }

    // The window's results for its last block equal those of the analysis of older then newer.
    void expectWindowAnalysed(const Block& older, const Block& newer)
    {
        const Expected expected = analysed(older, newer, TForm1Probe::vScale(*form));
        const auto& frame = TForm1Probe::frame(*form);
        EXPECT_EQ(std::memcmp(frame.data(), expected.frame.data(), sizeof frame), 0);
        EXPECT_EQ(TForm1Probe::peaks(*form).peakMax, expected.peaks.peakMax);
        EXPECT_EQ(TForm1Probe::peaks(*form).peakMin, expected.peaks.peakMin);
        EXPECT_EQ(TForm1Probe::peaks(*form).clipping, expected.peaks.clipping);
        EXPECT_EQ(TForm1Probe::plotVal(*form), expected.plotVal);
        EXPECT_EQ(TForm1Probe::levelDb(*form), expected.levelDb);
    }

    fft engine { kFftBits };
};

TEST_F(FrameCopyTest, EveryFrameIsThePreviousBlockThenTheNewOneBitForBit)
{
    const std::int32_t scales[] = { 2, 1, 32, kSquareRootScale, kLogarithmicScale };
    start();
    Block previous = constantBlock(0); // buffer 3 after the window's creation
    for (unsigned block = 0; block < 3 * kWaveBuffers; ++block) {
        SCOPED_TRACE(block);
        TForm1Probe::vScale(*form) = scales[block % std::size(scales)];
        const Block samples = randomBlock(block + 1);
        deliverBlock(samples);
        expectWindowAnalysed(previous, samples);
        previous = samples;
    }
}

// The device writes into the buffer it was handed back before the next block is handled (a burst
// from the server, or a busy window): the next frame is not torn by it.
TEST_F(FrameCopyTest, WritingIntoTheRequeuedBufferDoesNotReachTheNextFrame)
{
    start();
    const Block first = randomBlock(7);
    deliverBlock(first);
    ASSERT_EQ(driver->queuedCount(), 4u); // buffer 0 is back with the device
    TForm1Probe::waveBuf(*form)[0].fill(32767);

    const Block second = randomBlock(8);
    deliverBlock(second);
    expectWindowAnalysed(first, second);
    EXPECT_FALSE(TForm1Probe::peaks(*form).clipping);
}

// After the first Start, buffer 3 holds silence; after a later one, whatever the device last
// wrote into it before the Stop, which need not be the block handled last.
TEST_F(FrameCopyTest, FirstFrameAfterALaterStartBeginsWithBuffer3AsTheDeviceLeftIt)
{
    start();
    deliverBlock(randomBlock(1));
    deliverBlock(randomBlock(2));
    // Buffers 2 and 3 are filled but their messages not handled before the Stop; the device
    // fills 0 and 1 with silence while the Stop waits.
    const Block intoBuffer3 = randomBlock(4);
    ASSERT_TRUE(driver->deliver(randomBlock(3).data(), kBlockSamples));
    ASSERT_TRUE(driver->deliver(intoBuffer3.data(), kBlockSamples));
    driver->setFillWhileWaiting(true);
    form->StopButton->Click();
    Application->ProcessMessages();
    driver->setFillWhileWaiting(false);
    ASSERT_EQ(recording(), 0);

    start();
    const Block afterStart = randomBlock(5);
    deliverBlock(afterStart);
    expectWindowAnalysed(intoBuffer3, afterStart);
}

} // namespace
