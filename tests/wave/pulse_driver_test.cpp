// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What only the PulseAudio driver does, against a private daemon: it answers the capability
// queries from the server's default sink and source, also when they are missing or the server is
// gone or stopped. What it records and how it fails while recording, it shares with the native
// PipeWire driver (recording_driver_test.cpp).

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "platform/wave/pulse/pulse_driver.h"
#include "support/pulse/pulse_daemon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

constexpr const char* kAppName = "Wave driver tests";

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

    BufferRecorder recorder;
    PulseDaemon daemon;
    std::unique_ptr<WaveDriver> driver
        = std::make_unique<PulseWaveDriver>(WaveClient { kAppName, {}, {} });
};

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

// A server that stops answering holds no call for a second: the report's three questions share
// one connection and one time limit.
TEST_F(PulseDriverTest, FrozenServerHoldsTheQuestionsLessThanASecond)
{
    constexpr auto kBound = std::chrono::milliseconds(1000);
    constexpr auto kSlack = std::chrono::milliseconds(500);
    daemon.freeze();

    const auto begin = std::chrono::steady_clock::now();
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
