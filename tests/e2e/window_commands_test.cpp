// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program's window as a person works it: the Help menu's boxes, Start and Stop, closing
// the window while recording, and what it says when there is no audio server.

#include "e2e_fixture.h"
#include "test_signals.h"

#include <algorithm>
#include <cctype>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Closing the window while recording stops capture first, which waits for the queued buffers
// (at most 186 ms); the whole program is gone well within a second.
constexpr auto kCloseLimit = 1000ms;
// The audio server sees a recording stream come and go within a few blocks.
constexpr auto kStreamLimit = 5s;

// The number of recording streams the server has.
int recordingStreams(const std::string& listing)
{
    return static_cast<int>(std::count(listing.begin(), listing.end(), '\n'));
}

std::string lowercase(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

TEST_P(AudioEndToEndTest, HelpMenuShowsTheCapabilitiesAndTheAboutBox)
{
    startAudioServer();
    startProgram();

    std::vector<std::string> keys = kOpenHelpMenu;
    keys.push_back("d"); // &Device capabilities...
    desktop_->keys(keys);
    ASSERT_TRUE(desktop_->waitForWindow(kCapabilitiesCaption, e2e_limits::kBoxAppears));
    desktop_->keys({ "Return" });
    EXPECT_TRUE(desktop_->waitUntilNoWindow(kCapabilitiesCaption, e2e_limits::kBoxAppears));

    desktop_->activate(window_);
    keys = kOpenHelpMenu;
    keys.push_back("a"); // &About...
    desktop_->keys(keys);
    ASSERT_TRUE(desktop_->waitForWindow(kAboutCaption, e2e_limits::kBoxAppears));
    desktop_->keys({ "Return" });
    EXPECT_TRUE(desktop_->waitUntilNoWindow(kAboutCaption, e2e_limits::kBoxAppears));
    EXPECT_TRUE(program_->running());
}

TEST_P(AudioEndToEndTest, StartAndStopOpenAndCloseTheRecordingStream)
{
    startAudioServer();
    play(sineSecond(1000, 8192));
    startProgram();
    ASSERT_EQ(recordingStreams(pactl({ "list", "short", "source-outputs" })), 0);

    auto waitForStreams = [&](int wanted) {
        const auto deadline = Clock::now() + kStreamLimit;
        int now = -1;
        while ((now = recordingStreams(pactl({ "list", "short", "source-outputs" }))) != wanted
            && Clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        return now;
    };
    desktop_->keys({ "alt+s" });
    EXPECT_EQ(waitForStreams(1), 1) << "Start records from the server";
    desktop_->keys({ "alt+s" });
    EXPECT_EQ(waitForStreams(1), 1) << "Start while recording opens nothing more";
    desktop_->keys({ "alt+p" });
    EXPECT_EQ(waitForStreams(0), 0) << "Stop ends the recording";
    desktop_->keys({ "alt+s" });
    EXPECT_EQ(waitForStreams(1), 1) << "and Start records again";
}

// Closing the window while recording, as a person does it again and again.
class CloseWhileRecordingTest : public AudioEndToEndTest {
protected:
    // Starts the program, starts recording, waits for the trace, closes the window and waits
    // for the program to end: passes when it ends with code 0 within kCloseLimit. A program
    // still running then is reported with its threads' stacks, and stopped.
    void startRecordAndClose()
    {
        startProgram();
        desktop_->keys({ "alt+s" });
        const auto traceShows = [](const WindowPicture& s) {
            return highestPoint(traceTopRows(s.plot()), 0, window_layout::kPlot.width).row >= 0;
        };
        ASSERT_TRUE(traceShows(waitForPicture(traceShows))) << "recording";

        // Alt+F4 reaches the window manager, which asks the window to close.
        const auto pressed = Clock::now();
        desktop_->keys({ "alt+F4" });
        const auto exitCode = program_->waitForExit(kCloseLimit);
        const auto took
            = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
        ASSERT_TRUE(exitCode) << "still running " << took.count() << " ms after the close; "
                              << "its threads:\n"
                              << program_->threadStacks();
        EXPECT_EQ(*exitCode, 0);
        EXPECT_LE(took, kCloseLimit);
        program_.reset();
        window_ = 0;
    }
};

TEST_P(CloseWhileRecordingTest, ClosingTheWindowWhileRecordingEndsTheProgramWithinASecond)
{
    startAudioServer();
    play(sineSecond(1000, 8192));
    startRecordAndClose();
}

INSTANTIATE_TEST_SUITE_P(Server, CloseWhileRecordingTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

// A close that once took more than 3 s on PipeWire's stereo 48 kHz graph, and not again in 25
// tries: enough cycles there that a rare hang shows.
class StartAndCloseCyclesTest : public CloseWhileRecordingTest { };

TEST_P(StartAndCloseCyclesTest, FiftyCyclesEachEndWithinASecondOfTheClose)
{
    constexpr int kCycles = 50;
    startAudioServer();
    play(sineSecond(1000, 8192));
    for (int cycle = 1; cycle <= kCycles && !HasFailure(); ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        startRecordAndClose();
    }
}

INSTANTIATE_TEST_SUITE_P(Server, StartAndCloseCyclesTest,
    ::testing::Values(AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

TEST_F(EndToEndTest, StartWithoutAudioServerShowsTheOpenFailureBox)
{
    startProgram();
    desktop_->keys({ "alt+s" });
    const auto box = desktop_->waitForWindow(kOpenFailedCaption, e2e_limits::kBoxAppears);
    ASSERT_TRUE(box);

    // Select the message with the mouse, as a person copying it would: a triple click selects
    // the whole paragraph, which becomes the primary selection.
    const WindowGeometry where = desktop_->geometry(*box);
    const QImage shot = desktop_->screenshot(*box);
    int textX = -1;
    int textY = -1;
    // The text is the first dark ink right of the icon, in the upper part of the box.
    for (int x = shot.width() / 4; x < shot.width() && textX < 0; ++x)
        for (int y = 0; y < shot.height() / 2; ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                textX = x;
                textY = y;
                break;
            }
    ASSERT_GE(textX, 0) << "no text in the box";
    desktop_->click(where.x + textX + 2, where.y + textY + 3, 3);
    const std::string text = lowercase(desktop_->primarySelection());
    EXPECT_NE(text.find("server"), std::string::npos) << "the box says: " << text;

    desktop_->keys({ "Return" });
    EXPECT_TRUE(desktop_->waitUntilNoWindow(kOpenFailedCaption, e2e_limits::kBoxAppears));
    EXPECT_TRUE(program_->running());
}
