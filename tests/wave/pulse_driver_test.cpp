// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The PulseAudio driver against a private daemon: what it records, how it fails without a server
// or a source, what it does when the server dies during capture, and what it reports of the
// server's devices.

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "platform/wave/pulse/pulse_driver.h"
#include "support/pulse/pulse_daemon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr double kSineHertz = 1000.0;
constexpr const char* kAppName = "Wave driver tests";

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

class PulseDriverTest : public ::testing::Test {
protected:
    explicit PulseDriverTest(PulseDaemonOptions options = {})
        : daemon(std::move(options))
    {
    }

    MMRESULT open(HWAVEIN& handle)
    {
        return driver->open(&handle, kCaptureFormat, recorder.notifier());
    }
    void queueAll(HWAVEIN handle)
    {
        for (std::size_t index = 0; index < kBuffers; ++index) {
            WAVEHDR* header = buffers.setUp(index);
            ASSERT_EQ(driver->prepare(handle, header), MMSYSERR_NOERROR);
            ASSERT_EQ(driver->add(handle, header), MMSYSERR_NOERROR);
        }
    }

    BufferRecorder recorder;
    CaptureBuffers buffers;
    PulseDaemon daemon;
    std::unique_ptr<WaveDriver> driver
        = std::make_unique<PulseWaveDriver>(WaveClient { kAppName, {}, {} });
};

TEST_F(PulseDriverTest, RecordsTheSineSourceAtItsFrequency)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    queueAll(handle);
    ASSERT_EQ(driver->start(handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(recorder.waitFor(kBuffers));
    ASSERT_EQ(driver->close(handle), MMSYSERR_NOERROR);

    // The last block is well inside the tone.
    const auto& samples = buffers.samples[kBuffers - 1];
    const double tone = powerAt(samples, kSineHertz);
    for (const double elsewhere : { 250.0, 700.0, 1500.0, 4000.0 }) {
        SCOPED_TRACE(elsewhere);
        EXPECT_GT(tone, 1000.0 * powerAt(samples, elsewhere));
    }
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GT(*high - *low, 1000) << "the tone is too faint to be the sine source";
}

struct ClientCase {
    const char* id;
    const char* iconName;
};

// The desktop's sound settings list the recording stream under the program's name, and find its
// desktop entry and icon by the id and icon name it carries; an empty one is left out.
TEST_F(PulseDriverTest, TheStreamCarriesTheApplicationName)
{
    const ClientCase cases[]
        = { { "org.example.WaveDriverTests", "wave-driver-tests" }, { "", "" } };
    for (const auto& [id, iconName] : cases) {
        SCOPED_TRACE(id);
        driver = std::make_unique<PulseWaveDriver>(WaveClient { kAppName, id, iconName });
        HWAVEIN handle = nullptr;
        ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
        const auto outputs = daemon.pactl({ "list", "source-outputs" });
        ASSERT_TRUE(outputs);
        const auto carries = [&outputs](const std::string& property, const std::string& value) {
            return outputs->find(property + " = \"" + value + "\"") != std::string::npos;
        };
        EXPECT_TRUE(carries("application.name", kAppName)) << *outputs;
        EXPECT_TRUE(carries("media.name", kAppName));
        if (*id != '\0') {
            EXPECT_TRUE(carries("application.id", id)) << *outputs;
            EXPECT_TRUE(carries("application.icon_name", iconName)) << *outputs;
        } else {
            EXPECT_EQ(outputs->find("application.id = "), std::string::npos) << *outputs;
            EXPECT_EQ(outputs->find("application.icon_name = "), std::string::npos) << *outputs;
        }
        EXPECT_EQ(driver->close(handle), MMSYSERR_NOERROR);
    }
}

TEST_F(PulseDriverTest, WithoutServerOpenFailsWithAPlainText)
{
    daemon.kill();
    HWAVEIN handle = nullptr;
    EXPECT_EQ(open(handle), MMSYSERR_NODRIVER);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(driver->errorText(MMSYSERR_NODRIVER),
        "No audio server is running, so there is nothing to record from.");
}

TEST_F(PulseDriverTest, WithoutServerQueriesFailAndLeaveTheRecordsAlone)
{
    daemon.kill();
    constexpr unsigned char kUntouched = 0x5A;
    WAVEOUTCAPSA out;
    WAVEINCAPSA in;
    DWORD volume = 0x12345678;
    std::memset(&out, kUntouched, sizeof out);
    std::memset(&in, kUntouched, sizeof in);
    EXPECT_EQ(driver->outputCaps(out), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver->inputCaps(in), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver->outputVolume(volume), MMSYSERR_NODRIVER);
    for (std::size_t byte = 0; byte < sizeof out; ++byte)
        ASSERT_EQ(reinterpret_cast<const unsigned char*>(&out)[byte], kUntouched);
    for (std::size_t byte = 0; byte < sizeof in; ++byte)
        ASSERT_EQ(reinterpret_cast<const unsigned char*>(&in)[byte], kUntouched);
    EXPECT_EQ(volume, 0x12345678u);
}

// The program's Stop waits for every queued buffer: when the server dies they must still come
// back, and nothing may wait for ever. The buffers hold far more than the server can have sent
// before the kill, so only the loss of the server can complete them.
TEST_F(PulseDriverTest, ServerKilledDuringCaptureCompletesTheQueuedBuffers)
{
    constexpr std::size_t kLongBuffers = 2;
    constexpr std::size_t kLongSamples = 10 * kSampleRate; // ten seconds each
    std::vector<std::vector<std::int16_t>> storage(
        kLongBuffers, std::vector<std::int16_t>(kLongSamples));
    std::array<WAVEHDR, kLongBuffers> headers {};
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    for (std::size_t index = 0; index < kLongBuffers; ++index) {
        headers[index].lpData = reinterpret_cast<char*>(storage[index].data());
        headers[index].dwBufferLength = kLongSamples * sizeof(std::int16_t);
        ASSERT_EQ(driver->prepare(handle, &headers[index]), MMSYSERR_NOERROR);
        ASSERT_EQ(driver->add(handle, &headers[index]), MMSYSERR_NOERROR);
    }
    ASSERT_EQ(driver->start(handle), MMSYSERR_NOERROR);
    // Let some sound arrive first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(driver->unprepare(handle, &headers[0]), WAVERR_STILLPLAYING);

    daemon.kill();
    ASSERT_FALSE(daemon.running());
    ASSERT_TRUE(recorder.waitFor(kLongBuffers));
    const auto reports = recorder.reports();
    for (std::size_t index = 0; index < kLongBuffers; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(reports[index].header, &headers[index]);
        EXPECT_LT(headers[index].dwBytesRecorded, headers[index].dwBufferLength);
        EXPECT_EQ(headers[index].dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
        EXPECT_EQ(driver->unprepare(handle, &headers[index]), MMSYSERR_NOERROR);
    }
    EXPECT_GT(headers[0].dwBytesRecorded, 0u) << "no sound arrived before the kill";

    WAVEHDR* again = buffers.setUp(0);
    EXPECT_EQ(driver->prepare(handle, again), MMSYSERR_NOERROR);
    EXPECT_EQ(driver->add(handle, again), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver->start(handle), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver->close(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.count(), kLongBuffers);
}

// A frozen server sends nothing, but does not go away either: the driver gives up on it, so that
// a Stop waiting for the queued buffers ends. Frozen before the start, it cannot have sent any
// sound at all.
TEST_F(PulseDriverTest, FrozenServerDoesNotKeepTheQueuedBuffersForEver)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(open(handle), MMSYSERR_NOERROR);
    queueAll(handle);
    daemon.freeze();
    ASSERT_EQ(driver->start(handle), MMSYSERR_NOERROR);

    ASSERT_TRUE(recorder.waitFor(kBuffers));
    const auto reports = recorder.reports();
    for (std::size_t index = 0; index < kBuffers; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(reports[index].header, &buffers.headers[index]);
        EXPECT_EQ(buffers.headers[index].dwBytesRecorded, 0u);
        EXPECT_EQ(driver->unprepare(handle, &buffers.headers[index]), MMSYSERR_NOERROR);
    }
    WAVEHDR* again = buffers.setUp(0);
    EXPECT_EQ(driver->prepare(handle, again), MMSYSERR_NOERROR);
    EXPECT_EQ(driver->add(handle, again), MMSYSERR_ERROR);
    EXPECT_EQ(driver->close(handle), MMSYSERR_NOERROR);
}

// A server that stops answering holds no call for a second: open gives up, and the report's three
// questions share one connection and one time limit.
TEST_F(PulseDriverTest, FrozenServerHoldsOpenAndTheQuestionsLessThanASecond)
{
    constexpr auto kBound = std::chrono::milliseconds(1000);
    constexpr auto kSlack = std::chrono::milliseconds(500);
    daemon.freeze();

    auto begin = std::chrono::steady_clock::now();
    HWAVEIN handle = nullptr;
    EXPECT_EQ(open(handle), MMSYSERR_ERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, kBound + kSlack);

    begin = std::chrono::steady_clock::now();
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    DWORD volume = 0x12345678;
    EXPECT_EQ(driver->outputCaps(out), MMSYSERR_ERROR);
    EXPECT_EQ(driver->outputVolume(volume), MMSYSERR_ERROR);
    EXPECT_EQ(driver->inputCaps(in), MMSYSERR_ERROR);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, kBound + kSlack);
    EXPECT_EQ(out.szPname[0], '\0');
    EXPECT_EQ(volume, 0x12345678u);

    // Once it answers again, so do the questions.
    daemon.thaw();
    EXPECT_EQ(driver->outputCaps(out), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Null Output");
    EXPECT_EQ(driver->open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_NOERROR);
    EXPECT_EQ(driver->close(handle), MMSYSERR_NOERROR);
}

TEST_F(PulseDriverTest, RefusesFormatsItCannotRecord)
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
    for (const WAVEFORMATEX& format : { notPcm, twentyFourBits, wrongBlockAlign, noRate }) {
        HWAVEIN handle = nullptr;
        EXPECT_EQ(driver->open(&handle, format, recorder.notifier()), WAVERR_BADFORMAT);
    }
}

TEST_F(PulseDriverTest, DescribesTheDefaultSinkAndSource)
{
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    ASSERT_EQ(driver->outputCaps(out), MMSYSERR_NOERROR);
    ASSERT_EQ(driver->inputCaps(in), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Null Output");
    EXPECT_EQ(out.dwFormats, 0xFFFu);
    EXPECT_EQ(out.wChannels, 2);
    // The null sink has two channels and reports its latency exactly.
    EXPECT_EQ(out.dwSupport, WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SAMPLEACCURATE);
    EXPECT_STREQ(in.szPname, "Sine source at 1000 Hz");
    EXPECT_EQ(in.dwFormats, 0xFFFu);
    EXPECT_EQ(in.wChannels, 1);
}

struct VolumeCase {
    const char* left;
    const char* right;
    DWORD expected;
};

TEST_F(PulseDriverTest, VolumeScalesEachChannelToSixteenBits)
{
    const VolumeCase cases[] = {
        { "100%", "100%", 0xFFFFFFFF }, { "0%", "0%", 0x00000000 }, { "50%", "50%", 0x7FFF7FFF },
        { "100%", "50%", 0x7FFFFFFF }, // left in the low half
        { "25%", "100%", 0xFFFF3FFF }, { "150%", "120%", 0xFFFFFFFF }, // above 100 % is clamped
    };
    for (const auto& [left, right, expected] : cases) {
        SCOPED_TRACE(std::string(left) + " " + right);
        ASSERT_TRUE(daemon.pactl({ "set-sink-volume", "nul", left, right }));
        DWORD volume = 0;
        ASSERT_EQ(driver->outputVolume(volume), MMSYSERR_NOERROR);
        EXPECT_EQ(volume, expected);
    }
}

class PulseDriverNamesTest : public PulseDriverTest {
protected:
    PulseDriverNamesTest()
        : PulseDriverTest({ .sinkDescription
            = "Sortie num\u00E9rique \u20AC \u4E2D \u2014 avec un tr\u00E8s long nom" })
    {
    }
};

// Names come in UTF-8 and go out in Windows-1252, cut to 31 characters.
TEST_F(PulseDriverNamesTest, DeviceNameIsConvertedAndCut)
{
    WAVEOUTCAPSA out {};
    ASSERT_EQ(driver->outputCaps(out), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Sortie num\xE9rique \x80 ? \x97 avec un ");
}

class PulseDriverWithoutDevicesTest : public PulseDriverTest {
protected:
    PulseDriverWithoutDevicesTest()
        : PulseDriverTest(
            { .nullSink = false, .sinkDescription = {}, .sineSource = false, .sineFrequency = 0 })
    {
    }
};

TEST_F(PulseDriverWithoutDevicesTest, OpenAndQueriesSayTheDeviceIsMissing)
{
    HWAVEIN handle = nullptr;
    EXPECT_EQ(open(handle), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(driver->errorText(MMSYSERR_BADDEVICEID),
        "The default audio input (recording source) is missing.");
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    DWORD volume = 0;
    EXPECT_EQ(driver->outputCaps(out), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(driver->inputCaps(in), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(driver->outputVolume(volume), MMSYSERR_BADDEVICEID);
}

} // namespace
