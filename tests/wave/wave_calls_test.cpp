// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wave calls themselves (wave.h) over the scripted driver: the checks they make before the
// driver, and what they pass through. Posting to the window is left to the window tests; here the
// window handle is one no window owns, so the posts are refused harmlessly.

#include "capture_buffers.h"

#include "platform/wave/driver.h"
#include "support/wave/scripted_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Installs a scripted driver behind the global wave functions, so that a test calls them as the
// program does and then asks the driver what reached it. A refused argument must give its error
// code and leave the call list empty; a valid call must appear there and return the driver's own
// answer. The test and the wave layer work on the same driver object, which lets a test script
// failures or deliver buffers between two wave calls.
class WaveCallsTest : public ::testing::Test {
protected:
    // The member is already built here, as members are initialised before the constructor's body
    // runs.
    WaveCallsTest() { setWaveDriver(scripted); }
    // The installed driver is set outside the fixture, so it is taken out again before the next
    // test.
    ~WaveCallsTest() override { setWaveDriver(nullptr); }

    std::shared_ptr<ScriptedWaveDriver> scripted = std::make_shared<ScriptedWaveDriver>();
    CaptureBuffers buffers;
};

TEST_F(WaveCallsTest, OpenChecksItsArgumentsBeforeTheDriver)
{
    HWAVEIN handle = nullptr;
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &kCaptureFormat, 0, 0, CALLBACK_WINDOW),
        MMSYSERR_INVALPARAM);
    EXPECT_EQ(
        waveInOpen(&handle, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
    // Everything but the device number is valid here, so the code can only come from that check;
    // the next call does the same for the flags.
    EXPECT_EQ(waveInOpen(&handle, 3, &kCaptureFormat, 0, 0, CALLBACK_WINDOW), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveInOpen(&handle, WAVE_MAPPER, &kCaptureFormat, 0, 0, 0), MMSYSERR_INVALFLAG);
    // None of the four refusals was recorded as an Open, so they were made before the driver was
    // asked.
    EXPECT_TRUE(scripted->calls().empty());
    EXPECT_EQ(handle, nullptr);
}

TEST_F(WaveCallsTest, TheProgramsSequenceReachesTheDriver)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(
        waveInOpen(&handle, WAVE_MAPPER, &kCaptureFormat, 0, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    WAVEHDR* header = buffers.setUp(0);
    EXPECT_EQ(waveInPrepareHeader(handle, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(handle, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInStart(handle), MMSYSERR_NOERROR);
    // The buffer is queued and not yet filled, so it cannot be released; the delivery below frees
    // it.
    EXPECT_EQ(waveInUnprepareHeader(handle, header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    ASSERT_TRUE(scripted->deliverSilence());
    EXPECT_EQ(waveInUnprepareHeader(handle, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInUnprepareHeader(handle, header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);

    // All three Unprepare calls are listed, the two refused ones included: those codes came from
    // the driver and were passed through unchanged.
    const std::vector<WaveCall> expected = { { WaveOp::Open, -1 }, { WaveOp::Prepare, 0 },
        { WaveOp::Add, 0 }, { WaveOp::Start, -1 }, { WaveOp::Unprepare, 0 },
        { WaveOp::Unprepare, 0 }, { WaveOp::Close, -1 }, { WaveOp::Unprepare, 0 } };
    EXPECT_EQ(scripted->calls(), expected);
    const WAVEFORMATEX format = scripted->lastFormat();
    EXPECT_EQ(std::memcmp(&format, &kCaptureFormat, sizeof format), 0);
}

TEST_F(WaveCallsTest, HeaderCallsRefuseAMissingOrShortHeader)
{
    WAVEHDR* header = buffers.setUp(0);
    const UINT shortSize = sizeof(WAVEHDR) - 1;
    // The handle is null as well, yet the answer is INVALPARAM and not INVALHANDLE, so the header
    // is checked first.
    EXPECT_EQ(waveInPrepareHeader(nullptr, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(nullptr, header, shortSize), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInAddBuffer(nullptr, header, shortSize), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInUnprepareHeader(nullptr, header, shortSize), MMSYSERR_INVALPARAM);
    EXPECT_TRUE(scripted->calls().empty());
}

TEST_F(WaveCallsTest, ErrorTextComesFromTheDriverCutToTheArea)
{
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the letter e would become part of \xE9.
    const std::string text = "Le p\xE9riph\xE9rique d'entr\xE9"
                             "e est d\xE9j\xE0 utilis\xE9.";
    // No open is made in this test; the text can be asked for as soon as the failure is scripted.
    scripted->failOpen(MMSYSERR_ALLOCATED, text);
    char whole[256];
    ASSERT_EQ(waveInGetErrorTextA(MMSYSERR_ALLOCATED, whole, sizeof whole), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(whole), text);
    // Eight bytes hold seven characters and the terminator, so the text ends after the "ri" of its
    // second word.
    char cut[8];
    ASSERT_EQ(waveInGetErrorTextA(MMSYSERR_ALLOCATED, cut, sizeof cut), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(cut), text.substr(0, sizeof cut - 1));
    EXPECT_EQ(waveInGetErrorTextA(MMSYSERR_ALLOCATED, nullptr, sizeof whole), MMSYSERR_INVALPARAM);
}

TEST_F(WaveCallsTest, CapabilitiesComeFromTheDriver)
{
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    DWORD volume = 0;
    EXPECT_EQ(waveOutGetDevCapsA(WAVE_MAPPER, &out, sizeof out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetVolume(WAVE_MAPPER, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInGetDevCapsA(WAVE_MAPPER, &in, sizeof in), MMSYSERR_NOERROR);
    // These are the scripted driver's answers when setCapabilities has not been called.
    EXPECT_STREQ(out.szPname, "Scripted output");
    EXPECT_STREQ(in.szPname, "Scripted input");
    EXPECT_EQ(volume, 0xFFFFFFFFu);

    // A record too small for the answer is refused, untouched.
    EXPECT_EQ(waveOutGetDevCapsA(WAVE_MAPPER, &out, sizeof out - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInGetDevCapsA(WAVE_MAPPER, &in, sizeof in - 1), MMSYSERR_INVALPARAM);
    // Device 0 is refused too: the calls that succeed here name WAVE_MAPPER.
    EXPECT_EQ(waveOutGetDevCapsA(0, &out, sizeof out), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutGetVolume(WAVE_MAPPER, nullptr), MMSYSERR_INVALPARAM);
    const std::vector<WaveCall> expected
        = { { WaveOp::OutCaps, -1 }, { WaveOp::OutVolume, -1 }, { WaveOp::InCaps, -1 } };
    // Three entries for seven calls: the four refused ones never reached the driver.
    EXPECT_EQ(scripted->calls(), expected);
}

// Handles of a driver that has been replaced mean nothing to the next one.
TEST_F(WaveCallsTest, ReplacingTheDriverInvalidatesItsHandles)
{
    HWAVEIN handle = nullptr;
    ASSERT_EQ(
        waveInOpen(&handle, WAVE_MAPPER, &kCaptureFormat, 0, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // The fixture still holds the first driver, so that object lives on. The handle fails because
    // calls now go to the new driver, which did not give it out.
    setWaveDriver(std::make_shared<ScriptedWaveDriver>());
    EXPECT_EQ(waveInStart(handle), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(handle), MMSYSERR_INVALHANDLE);
}

} // namespace
