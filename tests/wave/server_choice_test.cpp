// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's driver records where the desktop's sound is, on each of the sound set-ups users
// have, reached as a desktop session reaches them (PULSE_SERVER unset): PulseAudio alone; PulseAudio
// alone with PipeWire's library but not its client modules, which come with PipeWire's daemon (the
// program's package brings the library only); PulseAudio beside a PipeWire that runs for video
// only; PipeWire with its PulseAudio service; PipeWire without it. The choice is made in the
// open, which a Start waits for: it takes less than a second in every set-up, and the device
// then records.

#include "buffer_circulation.h"
#include "capture_buffers.h"

#include "platform/wave/desktop_driver.h"
#include "support/audio_server/music_player.h"
#include "support/audio_server/pipewire_server.h"
#include "support/audio_server/pulse_beside_video_pipewire.h"
#include "support/process/scoped_environment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = 1s;
// A few blocks show that the device records. PulseAudio's null sink sends its monitor's first
// sound up to two seconds late, as it renders in long pieces while it starts.
constexpr auto kRecordingSpan = 3s;
constexpr std::size_t kFewestBlocks = 5;
// PipeWire's PulseAudio service marks the streams of its clients.
constexpr const char* kPulseServiceMark = "client.api = \"pipewire-pulse\"";
constexpr const char* kRecordingClass = "Stream/Input/Audio";

const WaveClient kClient { "Server choice test", {}, {} };

enum class Recorded { ThroughPulseAudio, Natively };

struct SoundSetUp {
    const char* name;
    AudioServerKind kind;
    bool pulseService; // on PipeWire: its PulseAudio service runs
    Recorded expected;
    bool pipeWireModules = true; // PipeWire's library finds its client modules
};

const SoundSetUp kSetUps[] = {
    { "PulseAudio", AudioServerKind::PulseAudio, false, Recorded::ThroughPulseAudio },
    { "PulseAudioWithoutPipeWireModules", AudioServerKind::PulseAudio, false,
        Recorded::ThroughPulseAudio, false },
    { "PulseAudioBesideVideoPipeWire", AudioServerKind::PulseAudioBesideVideoPipeWire, false,
        Recorded::ThroughPulseAudio },
    { "PipeWireWithPulseService", AudioServerKind::PipeWire, true, Recorded::Natively },
    { "PipeWireWithoutPulseService", AudioServerKind::PipeWire, false, Recorded::Natively },
};

void PrintTo(const SoundSetUp& setUp, std::ostream* out) { *out << setUp.name; }

// How the server records the one recording stream there is; nothing when it has none.
std::optional<Recorded> recordedBy(const AudioServer& server)
{
    const auto* pipeWire = dynamic_cast<const PipeWireServer*>(&server);
    if (const auto streams = server.pactl({ "list", "source-outputs" })) {
        if (streams->empty())
            return std::nullopt;
        const bool throughPulse = !pipeWire || streams->find(kPulseServiceMark) != std::string::npos;
        return throughPulse ? Recorded::ThroughPulseAudio : Recorded::Natively;
    }
    // PipeWire without its PulseAudio service: a stream there is a native one.
    const auto nodes = pipeWire ? pipeWire->pipeWireTool({ "pw-cli", "ls", "Node" }) : std::nullopt;
    if (nodes && nodes->find(kRecordingClass) != std::string::npos)
        return Recorded::Natively;
    return std::nullopt;
}

// The environment a desktop session gives the program on the server; without PipeWire's client
// modules, the library looks for them in a folder that does not exist, as where they are not
// installed.
Environment desktopEntries(const AudioServer& server, const SoundSetUp& setUp)
{
    Environment entries = server.desktopEnvironment();
    if (!setUp.pipeWireModules)
        entries.push_back("PIPEWIRE_MODULE_DIR=" + server.directory() + "/no-pipewire-modules");
    return entries;
}

class ServerChoiceTest : public ::testing::TestWithParam<SoundSetUp> {
protected:
    // Music plays, so that every server's sink runs, as on a desktop; it plays through the
    // PulseAudio protocol, where the set-up has it. PipeWire runs its sink without a player.
    ServerChoiceTest()
    {
        if (!GetParam().pulseService && GetParam().kind == AudioServerKind::PipeWire)
            dynamic_cast<PipeWireServer&>(*server_).stopPulseService();
        else
            player_ = std::make_unique<MusicPlayer>(*server_);
    }

    std::unique_ptr<AudioServer> server_ = startAudioServer(GetParam().kind);
    std::unique_ptr<MusicPlayer> player_;
    // Declared before the driver: the device reports into the recorder, fills the circulation's
    // buffers and finds the server by the entries until the driver is gone.
    BufferRecorder recorder_;
    std::unique_ptr<BufferCirculation> circulation_;
    // The PulseAudio daemon of the tests names itself in PULSE_SERVER; a desktop does not.
    const ScopedEnvironment desktop_ { desktopEntries(*server_, GetParam()), { "PULSE_SERVER" } };
    std::shared_ptr<WaveDriver> driver_ = makeDesktopWaveDriver(kClient);
    HWAVEIN handle_ = nullptr;
};

} // namespace

TEST_P(ServerChoiceTest, OpensWhereTheSoundIsWithinASecondAndRecords)
{
    const auto begin = Clock::now();
    ASSERT_EQ(driver_->open(&handle_, kCaptureFormat, recorder_.notifier()), MMSYSERR_NOERROR);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    std::cout << "[ server choice ] " << GetParam().name << ": open " << took.count() << " ms\n";
    EXPECT_LT(took, kStartLimit);
    EXPECT_EQ(recordedBy(*server_), GetParam().expected);

    circulation_ = std::make_unique<BufferCirculation>(*driver_, handle_, recorder_);
    ASSERT_NO_FATAL_FAILURE(circulation_->queueAll());
    ASSERT_EQ(driver_->start(handle_), MMSYSERR_NOERROR);
    ASSERT_NO_FATAL_FAILURE(circulation_->keepRecording(kRecordingSpan));
    EXPECT_GE(circulation_->handled(), kFewestBlocks);
    EXPECT_EQ(driver_->close(handle_), MMSYSERR_NOERROR);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ServerChoiceTest, ::testing::ValuesIn(kSetUps),
    [](const ::testing::TestParamInfo<SoundSetUp>& run) { return std::string(run.param.name); });
