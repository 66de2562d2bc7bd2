// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The mono the driver mixes from the server's stereo: the channels' mean, rounded as the server
// rounds, and against a private PulseAudio daemon the very samples of its own mono stream.

#include "capture_buffers.h"

#include "platform/wave/mono_mix.h"
#include "platform/wave/pulse/pulse_driver.h"
#include "support/pulse/pulse_daemon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct MixCase {
    std::int16_t left;
    std::int16_t right;
    std::int16_t mono16;
    std::uint8_t mono8;
};

TEST(MonoMixTest, MeanRoundsTowardZeroAndEightBitsTakeItsTopByte)
{
    const MixCase cases[] = {
        { 0, 0, 0, 0x80 },
        { 1000, 1000, 1000, 0x83 }, // equal channels: a mono source comes back unchanged
        { 1, -2, 0, 0x80 }, // -0.5 rounds toward zero
        { -1, -2, -1, 0x7F }, // -1.5 to -1, whose top byte rounds down
        { 3, 4, 3, 0x80 },
        { 32767, 32767, 32767, 0xFF },
        { -32768, -32768, -32768, 0x00 },
        { -32768, -32767, -32767, 0x00 },
        { 32767, -32768, 0, 0x80 }, // -0.5
        { 255, 256, 255, 0x80 },
        { -256, -257, -256, 0x7F },
    };
    for (const auto& [left, right, mono16, mono8] : cases) {
        SCOPED_TRACE(testing::Message() << left << " " << right);
        const std::int16_t stereo[] = { left, right };
        std::int16_t sixteen = 0;
        mixToMono(stereo, 16, reinterpret_cast<std::byte*>(&sixteen));
        EXPECT_EQ(sixteen, mono16);
        std::byte eight {};
        mixToMono(stereo, 8, &eight);
        EXPECT_EQ(std::to_integer<int>(eight), mono8);
    }
}

// Random samples, with the extremes in both channels now and then, as 16-bit stereo.
std::vector<std::int16_t> stereoNoise(std::size_t frames)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> stereo;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (frame % 5 == 0) {
            stereo.insert(stereo.end(), { -32768, -32767 });
        } else if (frame % 7 == 0) {
            stereo.insert(stereo.end(), { 32767, 32767 });
        } else {
            stereo.push_back(static_cast<std::int16_t>(sample(random)));
            stereo.push_back(static_cast<std::int16_t>(sample(random)));
        }
    }
    return stereo;
}

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Where the first window bytes of what was played begin in a recording, or npos.
std::size_t findStart(const std::vector<std::uint8_t>& recording,
    const std::vector<std::uint8_t>& played, std::size_t window)
{
    const auto found
        = std::search(recording.begin(), recording.end(), played.begin(), played.begin() + window);
    return found == recording.end() ? std::string::npos
                                    : static_cast<std::size_t>(found - recording.begin());
}

class PulseMonoMixTest : public ::testing::TestWithParam<WORD> {
protected:
    // A stereo null sink at the daemon's 44,100 Hz, as PulseAudio sets one up by default; its
    // monitor is what both streams record.
    PulseDaemon daemon {
        { .nullSink = true, .sinkDescription = {}, .sineSource = false, .sineFrequency = 0 }
    };
};

// The same stereo sound, recorded at once by the driver, which asks the server for stereo, and by
// the server's own mono stream (parec), gives the same bytes.
TEST_P(PulseMonoMixTest, DriverMixesExactlyAsTheServersOwnMonoStream)
{
    const WORD bits = GetParam();
    const std::size_t bytesPerSample = bits / 8;
    constexpr std::size_t kPlayedFrames = kSampleRate; // one second
    constexpr std::size_t kLeadingSilenceFrames = kSampleRate / 2;
    constexpr std::size_t kRecordedFrames = 4 * kSampleRate;
    ASSERT_TRUE(daemon.pactl({ "set-default-source", "nul.monitor" }));

    const std::vector<std::int16_t> stereo = stereoNoise(kPlayedFrames);
    const std::string playedPath = daemon.directory() + "/played.raw";
    const std::string serverMonoPath = daemon.directory() + "/server-mono.raw";
    // Silence first: the server drops the first moments of sound while it wakes the idle sink.
    const std::vector<std::int16_t> silence(kLeadingSilenceFrames * kMixedChannels);
    std::ofstream played(playedPath, std::ios::binary);
    for (const auto* part : { &silence, &stereo })
        played.write(reinterpret_cast<const char*>(part->data()),
            static_cast<std::streamsize>(part->size() * sizeof(std::int16_t)));
    played.close();
    std::vector<std::uint8_t> expected(kPlayedFrames * bytesPerSample);
    mixToMono(stereo, bits, reinterpret_cast<std::byte*>(expected.data()));

    WAVEFORMATEX format = kCaptureFormat;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(bytesPerSample);
    format.nAvgBytesPerSec = kSampleRate * static_cast<DWORD>(bytesPerSample);
    std::vector<std::uint8_t> recorded(kRecordedFrames * bytesPerSample);
    WAVEHDR header {};
    header.lpData = reinterpret_cast<char*>(recorded.data());
    header.dwBufferLength = static_cast<DWORD>(recorded.size());
    PulseWaveDriver driver(WaveClient { "Mono mix test", {}, {} });
    HWAVEIN handle = nullptr;
    ASSERT_EQ(driver.open(&handle, format, [](HWAVEIN, WAVEHDR*) {}), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.prepare(handle, &header), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.add(handle, &header), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.start(handle), MMSYSERR_NOERROR);
    const auto streams = daemon.pactl({ "list", "short", "source-outputs" });
    ASSERT_TRUE(streams);
    EXPECT_NE(streams->find("s16le 2ch 44100Hz"), std::string::npos) << *streams;

    const Environment client = environmentWith(daemon.clientEnvironment(), {});
    ChildProcess serverMono({ "parec", "--raw", "--channels=1", "--rate=44100",
                                bits == 8 ? "--format=u8" : "--format=s16le", serverMonoPath },
        SpawnOptions(client, daemon.directory() + "/parec.log"));
    std::this_thread::sleep_for(300ms); // both streams running before the sound begins
    const CommandResult playback = runCommand(
        { "pacat", "--raw", "--channels=2", "--rate=44100", "--format=s16le", playedPath }, client);
    ASSERT_EQ(playback.exitCode, 0) << playback.errors;
    std::this_thread::sleep_for(300ms);
    serverMono.stop();
    ASSERT_EQ(driver.close(handle), MMSYSERR_NOERROR);
    recorded.resize(header.dwBytesRecorded);
    const std::vector<std::uint8_t> fromServer = readBytes(serverMonoPath);

    // The noise is found whole in both recordings, as the mix of what was played.
    constexpr std::size_t kWindowFrames = 64;
    const std::vector<std::uint8_t>* recordings[] = { &recorded, &fromServer };
    for (const auto* recording : recordings) {
        SCOPED_TRACE(recording == &recorded ? "driver" : "server");
        const std::size_t start = findStart(*recording, expected, kWindowFrames * bytesPerSample);
        ASSERT_NE(start, std::string::npos) << recording->size() << " bytes recorded";
        ASSERT_GE(recording->size() - start, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), recording->begin() + start));
    }
}

INSTANTIATE_TEST_SUITE_P(Bits, PulseMonoMixTest, ::testing::Values(WORD { 16 }, WORD { 8 }),
    [](const ::testing::TestParamInfo<WORD>& bits) { return std::to_string(bits.param); });

} // namespace
