// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A sound server that stops answering (SIGSTOP, as a wedged server behaves) must not freeze the
// window: Stop, closing the window, Start's open and the capabilities report each give the GUI
// thread back within a second. The bound is the behaviour asked for, with room for a loaded
// machine and the sanitizer builds; the times are printed for the record.

#include "platform/wave/pulse/pulse_driver.h"
#include "pulse_window.h"
#include "support/wave/queue_watching_driver.h"

#include <iostream>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr auto kFreezeBound = 1000ms;
constexpr auto kSchedulingSlack = 500ms;

class HungServerTest : public PulseWindowTest {
protected:
    std::shared_ptr<WaveDriver> waveDriver() override { return watcher; }

    // Handles the messages of the blocks in hand until all four buffers are queued with the
    // device; false when that does not happen within a limit. With the server frozen, they then
    // stay queued. (The capture thread may still be filling buffers from sound it received before
    // the freeze, so the count, not the headers, tells.)
    bool handBackEveryBuffer()
    {
        const auto buffers = static_cast<std::ptrdiff_t>(TForm1Probe::waveHdr(*form).size());
        return processMessagesUntil([&] { return watcher->queued() == buffers; }, kServerLimit);
    }

    void TearDown() override
    {
        PulseWindowTest::TearDown();
        daemon.thaw();
    }

    // The program's own driver, behind one that counts the buffers in the device's queue.
    std::shared_ptr<QueueWatchingDriver> watcher = std::make_shared<QueueWatchingDriver>(
        std::make_shared<PulseWaveDriver>(WaveClient { "Hung server test", {}, {} }));

    static void report(const char* action, std::chrono::milliseconds taken)
    {
        std::cout << "[ hung server ] " << action << ": " << taken.count() << " ms\n";
    }
};

TEST_F(HungServerTest, StopGivesUpOnTheQueuedBuffers)
{
    ASSERT_TRUE(startRecording());
    daemon.freeze();
    ASSERT_TRUE(handBackEveryBuffer());
    const auto taken = timed([&] { form->StopButton->Click(); });
    report("Stop", taken);
    EXPECT_LT(taken, kFreezeBound + kSchedulingSlack);
    EXPECT_EQ(TForm1Probe::recording(*form), 0);

    // The buffers given up on come back after the close and only advance bufIndex: no box.
    Application->ProcessMessages();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HungServerTest, ClosingTheWindowWhileRecording)
{
    ASSERT_TRUE(startRecording());
    daemon.freeze();
    ASSERT_TRUE(handBackEveryBuffer());
    const auto taken = timed([&] { form->Close(); });
    report("close", taken);
    EXPECT_LT(taken, kFreezeBound + kSchedulingSlack);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(TForm1Probe::recording(*form), 0);
}

TEST_F(HungServerTest, StartsOpenFailsWithTheBox)
{
    daemon.freeze();
    const auto taken = timed([&] { form->Button1->Click(); });
    report("Start's open", taken);
    EXPECT_LT(taken, kFreezeBound + kSchedulingSlack);
    EXPECT_EQ(TForm1Probe::recording(*form), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, AnsiString("Failed to open waveform input device."));
    EXPECT_EQ(boxes[0].text, "The audio server stopped answering or refused to record.");
}

// The report is shown all the same, from empty records, once for all three questions.
TEST_F(HungServerTest, CapabilitiesReportWhileRecording)
{
    ASSERT_TRUE(startRecording());
    daemon.freeze();
    const auto taken = timed([&] { form->Devicecapabilities1->Click(); });
    report("capabilities report", taken);
    EXPECT_LT(taken, kFreezeBound + kSchedulingSlack);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, AnsiString("Soundcard Device Capabilities"));
    EXPECT_EQ(boxes[0].text.rfind("WaveOut driver: \n", 0), 0u) << boxes[0].text;

    const auto stopTaken = timed([&] { form->StopButton->Click(); });
    report("Stop after the report", stopTaken);
    EXPECT_LT(stopTaken, kFreezeBound + kSchedulingSlack);
}

// A server that answers again is used again: the next report and Start work as before.
TEST_F(HungServerTest, AThawedServerServesTheNextReportAndStart)
{
    daemon.freeze();
    form->Devicecapabilities1->Click();
    daemon.thaw();
    boxes.clear();
    form->Devicecapabilities1->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("WaveIn driver: Sine source at 1000 Hz\n"), std::string::npos)
        << boxes[0].text;
    EXPECT_TRUE(startRecording());
}

} // namespace
