// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A main window on the offscreen platform recording through the program's own PulseAudio driver
// from a private daemon (its default source a 1 kHz sine), with every message box recorded
// instead of shown.

#include "form1_fixture.h"
#include "support/gui/process_messages_until.h"
#include "support/pulse/pulse_daemon.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

// The daemon is thawed and stopped only after TearDown, with the window and its device gone.
class PulseWindowTest : public MainWindowTest {
protected:
    explicit PulseWindowTest(PulseDaemonOptions options = {})
        : daemon(std::move(options))
    {
    }

    using Clock = std::chrono::steady_clock;
    // Blocks come 21.5 times a second; this only keeps a broken server from hanging a test.
    static constexpr std::chrono::seconds kServerLimit { 5 };

    // The default driver, made afresh on first use, talks to the daemon this fixture started.
    std::shared_ptr<WaveDriver> waveDriver() override { return nullptr; }

    // Start, then handle messages until the window has drawn a block of the server's sound; false
    // when none came within a limit that only keeps a broken server from hanging the test. (The
    // server may hand over several blocks at once, so bufIndex alone cannot tell.)
    bool startRecording()
    {
        // Extremes no block can have: the pipeline replaces them with the first block's.
        constexpr FramePeaks kNoBlockYet { INT32_MIN, INT32_MAX, false };
        TForm1Probe::peaks(*form) = kNoBlockYet;
        form->Button1->Click();
        if (!TForm1Probe::recording(*form))
            return false;
        return processMessagesUntil(
            [this] { return TForm1Probe::peaks(*form).peakMax != INT32_MIN; }, kServerLimit);
    }

    // How long the action keeps the GUI thread.
    template <class Action> static std::chrono::milliseconds timed(Action&& action)
    {
        const auto begin = Clock::now();
        action();
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    }

    // Recording streams on the server (`pactl list short source-outputs`, one line each).
    std::size_t recordingStreams() const
    {
        const auto listed = daemon.pactl({ "list", "short", "source-outputs" });
        EXPECT_TRUE(listed);
        return listed ? static_cast<std::size_t>(std::count(listed->begin(), listed->end(), '\n'))
                      : 0;
    }

    PulseDaemon daemon;
};
