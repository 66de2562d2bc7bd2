// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program when its audio server fails under it while recording: killed (as on a crash,
// or a restart of the service), and stopped with SIGSTOP (as a wedged server behaves). One box,
// a window that is idle after it and records again from the restarted server; a window that
// comes back within a second from Stop and from the capabilities report; and a clean exit. Each
// runs on PulseAudio and on PipeWire. And PipeWire without its PulseAudio service, which the
// capabilities report asks, and PipeWire with the recording stream removed from outside.

#include "e2e_fixture.h"
#include "support/audio_server/pipewire_server.h"
#include "test_signals.h"
#include "tone_check.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kToneHz = 1000;
constexpr int kOtherToneHz = 2000;
constexpr int kToneAmplitude = 8192;

// The caption of a box shown without one: the program's device failures during capture.
constexpr const char* kErrorCaption = "Error";
// Room for stacked boxes to open one after another, and for a late one to turn up.
constexpr auto kFurtherBoxes = 1s;
// The window takes its keys again within a second of Stop or of the report.
constexpr auto kWindowBack = 1s;
// A stream taken away from outside is a lost device at once, not when a wait for sound runs out.
constexpr auto kRemovalSeen = 1s;
// Closing the idle window ends the program at once.
constexpr auto kExitLimit = 5s;

bool toneShows(const WindowPicture& shot) { return toneShowsAt(shot, toneColumn(kToneHz)); }
bool otherToneShows(const WindowPicture& shot)
{
    return toneShowsAt(shot, toneColumn(kOtherToneHz));
}

// The id of the one recording stream's node in a `pw-cli ls Node` listing.
std::optional<std::string> recordingNode(const std::string& listing)
{
    constexpr std::string_view kIdHeading = "\tid ";
    constexpr std::string_view kRecordingClass = "media.class = \"Stream/Input/Audio\"";
    const auto recording = listing.find(kRecordingClass);
    if (recording == std::string::npos)
        return std::nullopt;
    const auto heading = listing.rfind(kIdHeading, recording);
    if (heading == std::string::npos)
        return std::nullopt;
    const auto id = heading + kIdHeading.size();
    return listing.substr(id, listing.find(',', id) - id);
}

class ServerFaultTest : public AudioEndToEndTest {
protected:
    // The program recording the 1 kHz tone from the audio server, drawn at its column.
    void recordTheTone()
    {
        startAudioServer();
        play(sineSecond(kToneHz, kToneAmplitude));
        startProgram();
        desktop_->keys({ "alt+s" });
        ASSERT_TRUE(toneShows(waitForPicture(toneShows))) << "recording the tone";
    }

    void closeAndExpectExitCodeZero()
    {
        desktop_->activate(window_);
        desktop_->keys({ "alt+F4" });
        const auto exitCode = program_->waitForExit(kExitLimit);
        ASSERT_TRUE(exitCode) << "still running after the close";
        EXPECT_EQ(*exitCode, 0);
    }
};

TEST_P(ServerFaultTest, KilledServerGivesOneBoxThenStartRecordsFromTheRestartedServer)
{
    recordTheTone();

    audio_->kill();
    const auto box = desktop_->waitForWindow(kErrorCaption, e2e_limits::kBoxAppears);
    ASSERT_TRUE(box) << "no box for the lost device";
    std::this_thread::sleep_for(kFurtherBoxes);
    EXPECT_EQ(desktop_->windowsNamed(kErrorCaption).size(), 1u) << "stacked boxes";
    dismiss(kErrorCaption, *box);
    std::this_thread::sleep_for(kFurtherBoxes);
    EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty()) << "a further box";

    // Recording has ended: Start opens the device afresh, and says there is no server yet.
    const auto [openTook, openFailure]
        = timeUntilBox({ "alt+s" }, kOpenFailedCaption, Clocked::FromLastKey);
    ASSERT_TRUE(openFailure) << "Start did nothing";
    dismiss(kOpenFailedCaption, *openFailure);

    audio_->restart();
    play(sineSecond(kToneHz, kToneAmplitude));
    desktop_->keys({ "alt+s" });
    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "recording from the restarted server";
    EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty());

    closeAndExpectExitCodeZero();
}

TEST_P(ServerFaultTest, HungServerGivesTheWindowBackAfterStopAndTheReport)
{
    recordTheTone();

    audio_->freeze();
    // Stop, then the About box: it can only open once Stop has given the window back.
    desktop_->keys({ "alt+p" });
    const auto [stopTook, about]
        = timeUntilBox(helpMenuItem("a"), kAboutCaption, Clocked::FromFirstKey);
    ASSERT_TRUE(about) << "the window did not come back after Stop";
    std::cout << "[ hung server ] Stop, then the About box: " << stopTook.count() << " ms\n";
    EXPECT_LT(stopTook, kWindowBack + e2e_limits::kTypingAndBox);
    dismiss(kAboutCaption, *about);

    // The report's questions are asked once its key has come.
    const auto [reportTook, report]
        = timeUntilBox(helpMenuItem("d"), kCapabilitiesCaption, Clocked::FromLastKey);
    ASSERT_TRUE(report) << "no capabilities report";
    std::cout << "[ hung server ] capabilities report: " << reportTook.count() << " ms\n";
    EXPECT_LT(reportTook, kWindowBack + e2e_limits::kTypingAndBox);
    dismiss(kCapabilitiesCaption, *report);

    EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty());
    closeAndExpectExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(Server, ServerFaultTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

// PipeWire without its PulseAudio service, as some desktops run it: the program records natively,
// and the capabilities report, which asks that service, still gives its box at once. Only PipeWire
// has such a service; named as the other runs on it are.
class WithoutPulseServiceTest : public ServerFaultTest { };

TEST_P(WithoutPulseServiceTest, StartRecordsAndTheReportStillGivesItsBox)
{
    startAudioServer();
    dynamic_cast<PipeWireServer&>(*audio_).stopPulseService();
    ASSERT_FALSE(audio_->pactl({ "info" })) << "the PulseAudio service still answers";
    play(sineSecond(kToneHz, kToneAmplitude), kNullSinkName, PlayerClient::PipeWire);
    startProgram();
    desktop_->keys({ "alt+s" });
    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "recording natively";

    const auto [reportTook, report]
        = timeUntilBox(helpMenuItem("d"), kCapabilitiesCaption, Clocked::FromLastKey);
    ASSERT_TRUE(report) << "no capabilities report";
    std::cout << "[ no PulseAudio service ] capabilities report: " << reportTook.count() << " ms\n";
    EXPECT_LT(reportTook, kWindowBack + e2e_limits::kTypingAndBox);
    dismiss(kCapabilitiesCaption, *report);

    EXPECT_TRUE(toneShows(waitForPicture(toneShows))) << "still recording after the report";
    EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty());
    closeAndExpectExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(Server, WithoutPulseServiceTest,
    ::testing::Values(AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

// A recording stream taken away from outside, its node destroyed as a patchbay or `pw-cli destroy`
// does: the device is lost at once, with one box within a second, and Start records again. Only
// PipeWire lets a stream be removed so; named as the other runs on it are.
class RemovedStreamTest : public ServerFaultTest { };

TEST_P(RemovedStreamTest, NodeDestroyedFromOutsideGivesOneBoxAtOnceThenStartRecordsAgain)
{
    recordTheTone();
    const auto& pipeWire = dynamic_cast<const PipeWireServer&>(*audio_);
    const auto node = recordingNode(pipeWire.pipeWireTool({ "pw-cli", "ls", "Node" }).value_or(""));
    ASSERT_TRUE(node) << "no recording stream in the graph";

    const auto removed = Clock::now();
    ASSERT_TRUE(pipeWire.pipeWireTool({ "pw-cli", "destroy", *node })) << "cannot destroy " << *node;
    const auto box = desktop_->waitForWindow(kErrorCaption, e2e_limits::kBoxAppears);
    const auto lossTook
        = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - removed);
    ASSERT_TRUE(box) << "no box for the removed stream";
    std::cout << "[ removed stream ] the box after the node's removal: " << lossTook.count()
              << " ms\n";
    EXPECT_LT(lossTook, kRemovalSeen);
    std::this_thread::sleep_for(kFurtherBoxes);
    EXPECT_EQ(desktop_->windowsNamed(kErrorCaption).size(), 1u) << "stacked boxes";
    dismiss(kErrorCaption, *box);

    play(sineSecond(kOtherToneHz, kToneAmplitude));
    desktop_->keys({ "alt+s" });
    EXPECT_TRUE(otherToneShows(waitForPicture(otherToneShows))) << "recording again";
    EXPECT_TRUE(desktop_->windowsNamed(kErrorCaption).empty());
    closeAndExpectExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(Server, RemovedStreamTest, ::testing::Values(AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

} // namespace
