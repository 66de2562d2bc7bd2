// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start and Stop, over and over, while the device keeps delivering: on the scripted driver with a
// thread standing in for the device, and on a private PulseAudio daemon. Every Stop returns within
// four block times (the buffers still queued) plus scheduling slack, nothing is left recording,
// and no box appears. The bound is the behaviour asked for, not a speed figure; the times are
// printed for the record.

#include "form1_fixture.h"
#include "pulse_window.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The four buffers: 8192 samples at 44,100 per second.
constexpr auto kFourBlocks = std::chrono::microseconds(185760);
constexpr auto kSchedulingSlack = 300ms;

struct StopTimes {
    std::vector<std::chrono::microseconds> taken;

    void add(Clock::duration duration)
    {
        taken.push_back(std::chrono::duration_cast<std::chrono::microseconds>(duration));
    }
    std::chrono::microseconds longest() const
    {
        return *std::max_element(taken.begin(), taken.end());
    }
    std::chrono::microseconds median() const
    {
        auto sorted = taken;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    void print(const char* driver) const
    {
        std::cout << "[ stop times ] " << driver << ", " << taken.size() << " cycles: median "
                  << median().count() / 1000.0 << " ms, longest " << longest().count() / 1000.0
                  << " ms\n";
    }
};

template <class Action> Clock::duration elapsed(Action&& action)
{
    const auto begin = Clock::now();
    action();
    return Clock::now() - begin;
}

class ScriptedStartStopTest : public Form1Test {
protected:
    // A running device, from a thread of its own: fills the buffers queued on the started device
    // with a tone, one a millisecond (far faster than a sound card, so that cycles stay short).
    void runDevice()
    {
        device = std::jthread([this](std::stop_token stop) {
            std::vector<std::int16_t> tone(kBlockSamples);
            for (std::size_t i = 0; i < tone.size(); ++i)
                tone[i] = static_cast<std::int16_t>(i % 16 < 8 ? 9000 : -9000);
            while (!stop.stop_requested()) {
                driver->deliver(tone.data(), tone.size());
                std::this_thread::sleep_for(1ms);
            }
        });
    }

    void TearDown() override
    {
        device = {};
        Form1Test::TearDown();
    }

    std::jthread device;
};

TEST_F(ScriptedStartStopTest, FiveHundredCycles)
{
    constexpr int kCycles = 500;
    runDevice();
    StopTimes stops;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        start();
        ASSERT_EQ(recording(), 1);
        // A few rounds of blocks, a different number each time.
        for (int round = 0; round < cycle % 4; ++round) {
            std::this_thread::sleep_for(1ms);
            Application->ProcessMessages();
        }
        stops.add(elapsed([&] { form->StopButton->Click(); }));
        ASSERT_EQ(recording(), 0);
        ASSERT_FALSE(driver->isOpen());
        Application->ProcessMessages();
    }
    stops.print("scripted driver");
    EXPECT_LT(stops.longest(), kFourBlocks + kSchedulingSlack);
    EXPECT_TRUE(boxes.empty());
}

// The window records from the null sink's monitor, which hands over its (silent) sound a block at a
// time as a sound card does; the sine source sends far bigger pieces at once.
class PulseStartStopTest : public PulseWindowTest {
protected:
    PulseStartStopTest()
        : PulseWindowTest(
            { .nullSink = true, .sinkDescription = {}, .sineSource = false, .sineFrequency = 0 })
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(daemon.pactl({ "set-default-source", "nul.monitor" }));
        PulseWindowTest::SetUp();
    }
};

TEST_F(PulseStartStopTest, FiftyCyclesLeaveNoRecordingStream)
{
    constexpr int kCycles = 50;
    StopTimes stops;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(startRecording());
        if (cycle == kCycles / 2) {
            EXPECT_EQ(recordingStreams(), 1u);
        }
        stops.add(elapsed([&] { form->StopButton->Click(); }));
        ASSERT_EQ(TForm1Probe::recording(*form), 0);
        Application->ProcessMessages();
    }
    stops.print("PulseAudio");
    EXPECT_LT(stops.longest(), kFourBlocks + kSchedulingSlack);
    EXPECT_EQ(recordingStreams(), 0u);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
