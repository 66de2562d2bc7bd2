// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drivers that record from a real sound server, each against a private server of its own kind
// with the defaults a desktop has: the PulseAudio driver on PulseAudio, the native PipeWire
// driver on PipeWire, each found through the environment a desktop session gives its programs.
// What they record, how they name themselves, which formats they refuse, and how they fail
// without a server, when it dies during capture, and when it stops answering.

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "platform/wave/pipewire/pipewire_driver.h"
#include "platform/wave/pulse/pulse_driver.h"
#include "support/audio_server/audio_server.h"
#include "support/audio_server/music_player.h"
#include "support/process/scoped_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <regex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The music player's tone (music_player.h).
constexpr double kToneHertz = 440.0;
const WaveClient kClient { "Recording driver test", "io.example.RecordingDriverTest",
    "io.example.RecordingDriverTest.Icon" };

// Power of one frequency in the samples (Goertzel's recurrence), on the scale of a DFT bin's
// squared magnitude.
double powerAt(const std::array<std::int16_t, kBlockSamples>& samples, double hertz)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / kSampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const std::int16_t sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious
        - coefficient * previous * beforePrevious;
}

std::shared_ptr<WaveDriver> driverFor(AudioServerKind kind)
{
    if (kind == AudioServerKind::PipeWire)
        return std::make_shared<PipeWireWaveDriver>(kClient);
    return std::make_shared<PulseWaveDriver>(kClient);
}

class RecordingDriverTest : public ::testing::TestWithParam<AudioServerKind> {
protected:
    MMRESULT open(HWAVEIN& handle)
    {
        return driver_->open(&handle, kCaptureFormat, recorder_.notifier());
    }
    void queueAll(HWAVEIN handle)
    {
        for (std::size_t index = 0; index < kBuffers; ++index) {
            WAVEHDR* header = buffers_.setUp(index);
            ASSERT_EQ(driver_->prepare(handle, header), MMSYSERR_NOERROR);
            ASSERT_EQ(driver_->add(handle, header), MMSYSERR_NOERROR);
        }
    }

    // Declared before the driver: its devices report into the recorder and fill the buffers, and
    // find the server through the environment, until the driver is gone.
    BufferRecorder recorder_;
    CaptureBuffers buffers_;
    std::unique_ptr<AudioServer> server_ = startAudioServer(GetParam());
    ScopedEnvironment desktop_ { server_->desktopEnvironment() };
    std::shared_ptr<WaveDriver> driver_ = driverFor(GetParam());
};

TEST_P(RecordingDriverTest, RecordsWhatPlaysAtItsFrequency)
{
    const MusicPlayer player(*server_);
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    queueAll(handle);
    ASSERT_EQ(driver_->start(handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(recorder_.waitFor(kBuffers));
    ASSERT_EQ(driver_->close(handle), MMSYSERR_NOERROR);

    // The last block is well inside the tone.
    const auto& samples = buffers_.samples[kBuffers - 1];
    const double tone = powerAt(samples, kToneHertz);
    for (const double elsewhere : { 150.0, 1000.0, 1500.0, 4000.0 }) {
        SCOPED_TRACE(elsewhere);
        EXPECT_GT(tone, 100.0 * powerAt(samples, elsewhere));
    }
}

// The desktop's sound settings and its microphone indicator show the stream by these.
TEST_P(RecordingDriverTest, TheStreamCarriesTheProgramsNameIdAndIcon)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    const auto outputs = server_->pactl({ "list", "source-outputs" });
    ASSERT_TRUE(outputs);
    for (const auto& [key, value] : { std::pair { "application.name", kClient.name },
             std::pair { "application.id", kClient.id },
             std::pair { "application.icon.name", kClient.iconName },
             std::pair { "media.name", kClient.name } }) {
        SCOPED_TRACE(key);
        // PipeWire writes icon-name where PulseAudio writes icon_name.
        std::string pattern = std::regex_replace(key, std::regex("\\."), "[._-]");
        EXPECT_TRUE(std::regex_search(*outputs, std::regex(pattern + " = \"" + value + "\"")))
            << *outputs;
    }
    EXPECT_EQ(driver_->close(handle), MMSYSERR_NOERROR);
}

TEST_P(RecordingDriverTest, RefusesFormatsItCannotRecord)
{
    WAVEFORMATEX notPcm = kCaptureFormat;
    notPcm.wFormatTag = 3;
    WAVEFORMATEX twentyFourBits = kCaptureFormat;
    twentyFourBits.wBitsPerSample = 24;
    twentyFourBits.nBlockAlign = 3;
    WAVEFORMATEX wrongBlockAlign = kCaptureFormat;
    wrongBlockAlign.nBlockAlign = 4;
    WAVEFORMATEX noRate = kCaptureFormat;
    noRate.nSamplesPerSec = 0;
    WAVEFORMATEX noChannels = kCaptureFormat;
    noChannels.nChannels = 0;
    noChannels.nBlockAlign = 0;
    for (const WAVEFORMATEX& format :
        { notPcm, twentyFourBits, wrongBlockAlign, noRate, noChannels }) {
        HWAVEIN handle = nullptr;
        EXPECT_EQ(driver_->open(&handle, format, recorder_.notifier()), WAVERR_BADFORMAT);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST_P(RecordingDriverTest, WithoutServerOpenFailsWithAPlainText)
{
    server_->kill();
    HWAVEIN handle = nullptr;
    EXPECT_EQ(open(handle), MMSYSERR_NODRIVER);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(driver_->errorText(MMSYSERR_NODRIVER),
        "No audio server is running, so there is nothing to record from.");
}

// The program's Stop waits for every queued buffer: when the server dies they must still come
// back, and nothing may wait for ever. A first buffer of one block shows that sound flows; the
// second holds far more than the server can send before the kill, so only the loss of the server
// can complete it.
TEST_P(RecordingDriverTest, ServerKilledDuringCaptureCompletesTheQueuedBuffers)
{
    constexpr std::size_t kLongSamples = 10 * kSampleRate; // ten seconds
    std::vector<std::int16_t> longStorage(kLongSamples);
    WAVEHDR* first = buffers_.setUp(0);
    WAVEHDR longHeader {};
    longHeader.lpData = reinterpret_cast<char*>(longStorage.data());
    longHeader.dwBufferLength = kLongSamples * sizeof(std::int16_t);
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    for (WAVEHDR* header : { first, &longHeader }) {
        ASSERT_EQ(driver_->prepare(handle, header), MMSYSERR_NOERROR);
        ASSERT_EQ(driver_->add(handle, header), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(driver_->start(handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(recorder_.waitFor(1)) << "no sound arrived before the kill";
    EXPECT_EQ(driver_->unprepare(handle, &longHeader), WAVERR_STILLPLAYING);

    server_->kill();
    ASSERT_TRUE(recorder_.waitFor(2));
    const auto reports = recorder_.reports();
    EXPECT_EQ(reports[0].header, first);
    EXPECT_EQ(first->dwBytesRecorded, kBlockBytes);
    EXPECT_EQ(reports[1].header, &longHeader);
    EXPECT_LT(longHeader.dwBytesRecorded, longHeader.dwBufferLength);
    EXPECT_EQ(longHeader.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_EQ(driver_->unprepare(handle, &longHeader), MMSYSERR_NOERROR);

    WAVEHDR* again = buffers_.setUp(1);
    EXPECT_EQ(driver_->prepare(handle, again), MMSYSERR_NOERROR);
    EXPECT_EQ(driver_->add(handle, again), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver_->start(handle), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver_->close(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder_.count(), 2u);
}

// A frozen server sends nothing, but does not go away either: the driver gives up on it after
// the stall limit, so that a Stop waiting for the queued buffers ends. Frozen right after the
// start, it cannot have filled a buffer.
TEST_P(RecordingDriverTest, FrozenServerDoesNotKeepTheQueuedBuffersForEver)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    queueAll(handle);
    server_->freeze();
    ASSERT_EQ(driver_->start(handle), MMSYSERR_NOERROR);

    const auto began = Clock::now();
    ASSERT_TRUE(recorder_.waitFor(kBuffers));
    EXPECT_GE(Clock::now() - began, kStallLimit - 1s);
    const auto reports = recorder_.reports();
    for (std::size_t index = 0; index < kBuffers; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(reports[index].header, &buffers_.headers[index]);
        EXPECT_LT(buffers_.headers[index].dwBytesRecorded, kBlockBytes);
        EXPECT_EQ(driver_->unprepare(handle, &buffers_.headers[index]), MMSYSERR_NOERROR);
    }
    WAVEHDR* again = buffers_.setUp(0);
    EXPECT_EQ(driver_->prepare(handle, again), MMSYSERR_NOERROR);
    EXPECT_EQ(driver_->add(handle, again), MMSYSERR_ERROR);
    EXPECT_EQ(driver_->close(handle), MMSYSERR_NOERROR);
}

// A server that stops answering holds open for less than a second, and close does not wait for
// it at all; once it answers again, so does open.
TEST_P(RecordingDriverTest, FrozenServerHoldsOpenAndCloseLessThanASecond)
{
    HWAVEIN recording = nullptr;
    ASSERT_EQ(open(recording), MMSYSERR_NOERROR);
    queueAll(recording);
    ASSERT_EQ(driver_->start(recording), MMSYSERR_NOERROR);
    ASSERT_TRUE(recorder_.waitFor(1));
    server_->freeze();

    auto begin = Clock::now();
    HWAVEIN handle = nullptr;
    EXPECT_EQ(open(handle), MMSYSERR_ERROR);
    EXPECT_LT(Clock::now() - begin, kServerAnswerLimit + 500ms);
    begin = Clock::now();
    EXPECT_EQ(driver_->close(recording), MMSYSERR_NOERROR);
    EXPECT_LT(Clock::now() - begin, 500ms);

    server_->thaw();
    EXPECT_EQ(open(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(driver_->close(handle), MMSYSERR_NOERROR);
}

INSTANTIATE_TEST_SUITE_P(Server, RecordingDriverTest,
    ::testing::Values(AudioServerKind::PulseAudio, AudioServerKind::PipeWire),
    [](const ::testing::TestParamInfo<AudioServerKind>& run) { return nameOf(run.param); });

} // namespace
