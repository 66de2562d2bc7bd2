// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A device lost during capture (its server killed, or restarted under the program) hands back
// every queued buffer at once. The window shows exactly one "Failed to read block from device",
// ends recording before it, handles the buffers' messages that arrive while the box is open as
// it does after Stop, and is idle afterwards: Start opens a device afresh.

#include "start_calls.h"

#include <vector>

namespace {

const std::vector<std::int16_t> kTone = [] {
    std::vector<std::int16_t> samples(kBlockSamples);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 32 < 16 ? 12000 : -12000);
    return samples;
}();

std::vector<std::uint32_t> pixelsOf(const Surface& surface)
{
    return { surface.bits(), surface.bits() + surface.width() * surface.height() };
}

class LostDeviceTest : public Form1Test {
protected:
    // The window as the box found it, and what happened in the box's own loop, which the hook
    // stands in for by running the posted messages.
    struct AtTheBox {
        std::int32_t recording;
        bool deviceOpen;
        std::int32_t bufIndex;
        Calls callsBefore;
        Calls callsDuring;
        std::int32_t bufIndexAfterLoop;
        bool plotChangedDuring;
    };

    void SetUp() override
    {
        Form1Test::SetUp();
        setMessageBoxHook([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            AtTheBox seen { recording(), driver->isOpen(), bufIndex(), driver->calls(), {}, 0,
                false };
            const auto plot = pixelsOf(form->Panel1->surface());
            driver->clearCalls();
            Application->ProcessMessages();
            seen.callsDuring = driver->calls();
            seen.bufIndexAfterLoop = bufIndex();
            seen.plotChangedDuring = pixelsOf(form->Panel1->surface()) != plot;
            atTheBox.push_back(seen);
            return IDOK;
        });
    }

    // Records one block (buffer 0), then the device is lost with buffers 1, 2, 3 and 0 queued,
    // and the window handles what follows.
    void recordThenLoseTheDevice()
    {
        start();
        deliverBlock(kTone);
        ASSERT_EQ(bufIndex(), 1);
        ASSERT_TRUE(driver->loseDevice());
        driver->clearCalls();
        Application->ProcessMessages();
    }

    std::vector<AtTheBox> atTheBox;
};

TEST_F(LostDeviceTest, OneBoxShownAfterRecordingHasEndedAsWithStop)
{
    recordThenLoseTheDevice();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read block from device");
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);

    const AtTheBox& seen = atTheBox[0];
    EXPECT_EQ(seen.recording, 0);
    EXPECT_FALSE(seen.deviceOpen);
    EXPECT_EQ(seen.bufIndex, 1);
    // Buffer 1 came back (empty) and was drawn; its re-queue failed; then the stop sequence,
    // whose reclaims do not wait, since the device has handed back every buffer; then the close.
    const Calls expected { { WaveOp::Unprepare, 1 }, { WaveOp::Prepare, 1 }, { WaveOp::Add, 1 },
        { WaveOp::Unprepare, 0 }, { WaveOp::Unprepare, 1 }, { WaveOp::Unprepare, 2 },
        { WaveOp::Unprepare, 3 }, { WaveOp::Close, -1 } };
    EXPECT_EQ(seen.callsBefore, expected);
}

TEST_F(LostDeviceTest, MessagesWhileTheBoxIsOpenOnlyAdvanceBufIndex)
{
    recordThenLoseTheDevice();
    ASSERT_EQ(atTheBox.size(), 1u);

    const AtTheBox& seen = atTheBox[0];
    // The messages of buffers 2, 3 and 0: one reclaim each on the closed device, for bufIndex
    // 1, 2 and 3 (the failed run has not advanced yet), and nothing analysed, drawn or queued.
    const Calls reclaimsOnly { { WaveOp::Unprepare, 1 }, { WaveOp::Unprepare, 2 },
        { WaveOp::Unprepare, 3 } };
    EXPECT_EQ(seen.callsDuring, reclaimsOnly);
    EXPECT_FALSE(seen.plotChangedDuring);
    EXPECT_EQ(seen.bufIndexAfterLoop, (1 + 3) % kWaveBuffers);
    // The failed run returns after the box without advancing.
    EXPECT_EQ(bufIndex(), 0);
}

TEST_F(LostDeviceTest, WindowIsIdleAfterTheBoxAndStartOpensAfresh)
{
    recordThenLoseTheDevice();
    driver->clearCalls();
    Application->ProcessMessages();
    EXPECT_TRUE(driver->calls().empty());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(recording(), 0);

    start();
    EXPECT_EQ(driver->calls(), startCalls());
    EXPECT_EQ(recording(), 1);
    EXPECT_EQ(bufIndex(), 0);
    deliverBlock(kTone);
    EXPECT_EQ(bufIndex(), 1);
    EXPECT_EQ(TForm1Probe::peaks(*form).peakMax, 12000);
    EXPECT_EQ(boxes.size(), 1u);
}

// The server is not back yet: Start says so in the open-failure box, and tries again next time.
TEST_F(LostDeviceTest, StartBeforeTheServerIsBackShowsTheOpenFailure)
{
    recordThenLoseTheDevice();
    driver->failOpen(MMSYSERR_NODRIVER, "No audio server is running.");
    start();

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, AnsiString("Failed to open waveform input device."));
    EXPECT_EQ(boxes[1].text, "No audio server is running.");
    EXPECT_EQ(recording(), 0);

    start();
    EXPECT_EQ(recording(), 1);
    EXPECT_EQ(boxes.size(), 2u);
}

// A device lost while nothing of it is in hand (between blocks, every buffer queued) is found by
// the next block's re-queue, the same way.
TEST_F(LostDeviceTest, LostRightAfterStartGivesOneBoxToo)
{
    start();
    ASSERT_TRUE(driver->loseDevice(MMSYSERR_ERROR));
    Application->ProcessMessages();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read block from device");
    EXPECT_EQ(atTheBox[0].recording, 0);
    EXPECT_EQ(atTheBox[0].callsDuring.size(), 3u);
    EXPECT_EQ(bufIndex(), (0 + 3) % kWaveBuffers);
}

} // namespace
