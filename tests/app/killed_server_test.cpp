// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound server killed during capture, with the program's own PulseAudio driver: one box,
// recording ended before it, the window idle afterwards; Start says there is no server until it
// is back, and then records from it.

#include "pulse_window.h"

namespace {

using namespace std::chrono_literals;

// Long enough for the device to notice the loss and for stacked boxes to show.
constexpr auto kLossShows = 5s;
constexpr auto kFurtherBoxes = 300ms;

class KilledServerTest : public PulseWindowTest {
protected:
    void SetUp() override
    {
        PulseWindowTest::SetUp();
        // Stands in for the box's own loop, which goes on handling the window's messages.
        setMessageBoxHook([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            recordingAtTheBoxes.push_back(TForm1Probe::recording(*form));
            Application->ProcessMessages();
            return IDOK;
        });
    }

    // Handles the window's messages for a while, or until the first box has come.
    void handleMessages(std::chrono::milliseconds span, bool untilABox)
    {
        processMessagesUntil([&] { return untilABox && !boxes.empty(); }, span);
    }

    std::vector<std::int32_t> recordingAtTheBoxes;
};

TEST_F(KilledServerTest, OneBoxThenStartRecordsFromTheServerOnceItIsBack)
{
    ASSERT_TRUE(startRecording());
    daemon.kill();
    handleMessages(kLossShows, true);
    handleMessages(kFurtherBoxes, false);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read block from device");
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(recordingAtTheBoxes[0], 0);
    EXPECT_EQ(TForm1Probe::recording(*form), 0);

    form->Button1->Click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, AnsiString("Failed to open waveform input device."));
    EXPECT_EQ(boxes[1].text, "No audio server is running, so there is nothing to record from.");

    daemon.restart();
    EXPECT_TRUE(startRecording());
    EXPECT_EQ(recordingStreams(), 1u);
    form->StopButton->Click();
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
