// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Help menu's capabilities report as the window shows it, over the scripted driver.

#include "caps_records.h"
#include "window_helpers.h"

#include <algorithm>

namespace {

// Keeps only the operation of each recorded call, in call order, so one comparison checks both
// which driver calls were made and their sequence.
std::vector<WaveOp> opsOf(const std::vector<WaveCall>& calls)
{
    std::vector<WaveOp> ops;
    for (const WaveCall& call : calls)
        ops.push_back(call.op);
    return ops;
}

TEST_F(Form1Test, CapabilitiesAskTheDevicesAndShowTheReport)
{
    // The volume packs left in the low word and right in the high word: 0x40008000 must be
    // reported as L:0x8000 R:0x4000.
    driver->setCapabilities(outCaps("Speakers", WAVE_FORMAT_4S16 | WAVE_FORMAT_4M16,
                                WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE),
        inCaps("Microphone", WAVE_FORMAT_1M08 | WAVE_FORMAT_4S16), 0x40008000u);

    form->Devicecapabilities1->Click();

    EXPECT_EQ(opsOf(driver->calls()),
        (std::vector<WaveOp> { WaveOp::OutCaps, WaveOp::OutVolume, WaveOp::InCaps }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
        "WaveOut driver: Speakers\n"
        " 44.100kHz : 16bit mono 16bit stereo\n"
        " Supports volume control (L/R independent)\n"
        " Present volume: L:0x8000 R:0x4000\n"
        " Claims sample-accurate position information\n"
        "\n"
        "WaveIn driver: Microphone\n"
        " 11.025kHz : 8bit mono\n"
        " 44.100kHz : 16bit stereo\n");
    EXPECT_EQ(boxes[0].caption, AnsiString("Soundcard Device Capabilities"));
    EXPECT_EQ(boxes[0].flags, MB_OK);
}

// Only a device that claims a volume control is asked for its volume.
TEST_F(Form1Test, CapabilitiesWithoutVolumeControlDoNotAskForTheVolume)
{
    // The L/R flag is set without WAVECAPS_VOLUME, so it alone must not trigger the volume query.
    // With no format bits set, neither device gets a sample rate line.
    driver->setCapabilities(
        outCaps("Speakers", 0, WAVECAPS_LRVOLUME), inCaps("Microphone", 0), 0xffff8000u);

    form->Devicecapabilities1->Click();

    EXPECT_EQ(opsOf(driver->calls()), (std::vector<WaveOp> { WaveOp::OutCaps, WaveOp::InCaps }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
        "WaveOut driver: Speakers\n"
        " (L/R independent)\n"
        " /!\\ Does NOT claim sample-accurate position information\n"
        "\n"
        "WaveIn driver: Microphone\n");
}

// The report neither reads nor touches capture: blocks arriving while the box is open are
// handled, and recording goes on after it closes.
TEST_F(Form1Test, CapabilitiesWhileRecordingKeepCapturing)
{
    driver->setCapabilities(
        outCaps("Speakers", 0, WAVECAPS_VOLUME), inCaps("Microphone", 0), 0x8000u);
    start();
    deliverBlock(toneBlock());
    ASSERT_EQ(bufIndex(), 1);
    // Runs inside the Click below, while the box is still open. It must store the request itself
    // for the later check on boxes, and its block takes bufIndex from 1 to 2 before Click returns.
    setMessageBoxHook([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        deliverBlock(toneBlock());
        return IDOK;
    });
    // Drops the calls made by starting and by the first block, so that the report's own calls come
    // first in the log.
    driver->clearCalls();

    form->Devicecapabilities1->Click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(recording(), 1);
    EXPECT_EQ(bufIndex(), 2);
    const std::vector<WaveOp> ops = opsOf(driver->calls());
    // Must stop the test on a shorter list, because begin() + 3 below would run past its end.
    ASSERT_GE(ops.size(), 3u);
    // Only the first three are compared, since the block delivered from the box may add calls
    // after them.
    EXPECT_EQ(std::vector<WaveOp>(ops.begin(), ops.begin() + 3),
        (std::vector<WaveOp> { WaveOp::OutCaps, WaveOp::OutVolume, WaveOp::InCaps }));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), WaveOp::Close), 0);

    deliverBlock(toneBlock());
    EXPECT_EQ(bufIndex(), 3);
    EXPECT_EQ(recording(), 1);
}

} // namespace
