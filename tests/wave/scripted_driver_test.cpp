// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The scripted driver's own controls, which the program's window tests are written against: the
// call record, failures on command, deliveries, fill-while-waiting and the capability answers.

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "support/wave/scripted_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Each test gets its own driver, recorder and buffers, and plays the program's part by hand: it
// opens a handle, prepares and queues headers, starts, then tells the driver to deliver. Delivered
// buffers are reported through the notifier given to open, so the recorder shows what arrived and
// in which order, while the driver's call list, queue count and state flags show its own side. The
// helpers build the common starting states; tests of failures and refusals also call the driver
// directly and check its result codes.
class ScriptedDriverTest : public ::testing::Test {
protected:
    // A failed open is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value; the caller then carries on with whatever handle it got.
    HWAVEIN open()
    {
        HWAVEIN handle = nullptr;
        EXPECT_EQ(driver.open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_NOERROR);
        return handle;
    }
    // Only the result of add comes back, so a test can script an Add failure and see its code
    // here.
    MMRESULT queue(HWAVEIN handle, std::size_t index)
    {
        WAVEHDR* header = buffers.setUp(index);
        driver.prepare(handle, header);
        return driver.add(handle, header);
    }
    // The program's Start: open, queue the four buffers, start.
    HWAVEIN startCapture()
    {
        const HWAVEIN handle = open();
        // The queueing order matters: header 0 becomes the head of the queue, and the delivery
        // tests count on 0, 1, 2, 3.
        for (std::size_t index = 0; index < kBuffers; ++index)
            EXPECT_EQ(queue(handle, index), MMSYSERR_NOERROR);
        EXPECT_EQ(driver.start(handle), MMSYSERR_NOERROR);
        return handle;
    }

    BufferRecorder recorder;
    CaptureBuffers buffers;
    // Declared last, so destroyed first: the recorder and the buffers it was given still exist
    // while it goes.
    ScriptedWaveDriver driver;
};

TEST_F(ScriptedDriverTest, RecordsEveryCallWithTheHeaderIndexes)
{
    const HWAVEIN handle = open();
    // Header 2 is seen first, so it gets index 0.
    queue(handle, 2);
    // Header 0 is seen second and gets index 1, so the indexes follow first use and not the
    // position in buffers.headers.
    queue(handle, 0);
    driver.start(handle);
    driver.unprepare(handle, &buffers.headers[0]);
    driver.close(handle);
    driver.unprepare(handle, &buffers.headers[2]); // on the closed handle: recorded too
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    DWORD volume = 0;
    driver.outputCaps(out);
    driver.outputVolume(volume);
    driver.inputCaps(in);

    // An index of -1 marks a call that carries no header. The Unprepare with 1 is headers[0], and
    // the one with 0, after the Close, is headers[2].
    const std::vector<WaveCall> expected = {
        { WaveOp::Open, -1 },
        { WaveOp::Prepare, 0 },
        { WaveOp::Add, 0 },
        { WaveOp::Prepare, 1 },
        { WaveOp::Add, 1 },
        { WaveOp::Start, -1 },
        { WaveOp::Unprepare, 1 },
        { WaveOp::Close, -1 },
        { WaveOp::Unprepare, 0 },
        { WaveOp::OutCaps, -1 },
        { WaveOp::OutVolume, -1 },
        { WaveOp::InCaps, -1 },
    };
    EXPECT_EQ(driver.calls(), expected);
    driver.clearCalls();
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(ScriptedDriverTest, OpenRemembersTheFormat)
{
    open();
    const WAVEFORMATEX format = driver.lastFormat();
    EXPECT_EQ(std::memcmp(&format, &kCaptureFormat, sizeof format), 0);
}

TEST_F(ScriptedDriverTest, FailedOpenGivesItsTextAndTheNextOpenWorks)
{
    // The failure is used up by one open, so the later open() succeeds without any reset. The text
    // is bound to its code: another code, asked below, still gives its ordinary sentence.
    driver.failOpen(MMSYSERR_ALLOCATED, "Le micro est d\xE9j\xE0 pris.");
    HWAVEIN handle = nullptr;
    EXPECT_EQ(driver.open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_ALLOCATED);
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(driver.isOpen());
    EXPECT_EQ(driver.errorText(MMSYSERR_ALLOCATED), "Le micro est d\xE9j\xE0 pris.");
    EXPECT_EQ(driver.errorText(MMSYSERR_NODRIVER),
        "No audio server is running, so there is nothing to record from.");
    open();
    EXPECT_TRUE(driver.isOpen());
}

TEST_F(ScriptedDriverTest, FailNextFailsOneCallForTheNamedHeader)
{
    // Asked before any header has been seen, so the 2 names the third header to come. Queueing in
    // the order 0, 1, 2 makes that headers[2].
    driver.failNext(WaveOp::Add, 2, WAVERR_UNPREPARED);
    const HWAVEIN handle = open();
    EXPECT_EQ(queue(handle, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(queue(handle, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(queue(handle, 2), WAVERR_UNPREPARED);
    // The refused buffer is not counted as queued; the retry below succeeds because the failure
    // was meant for one call.
    EXPECT_EQ(driver.queuedCount(), 2u);
    EXPECT_EQ(queue(handle, 2), MMSYSERR_NOERROR);
    EXPECT_EQ(queue(handle, 3), MMSYSERR_NOERROR);
    EXPECT_EQ(driver.queuedCount(), 4u);
}

struct FailureCase {
    WaveOp op;
    MMRESULT code;
};

// A failure asked without a header hits the next call of that kind, whatever its header, once.
TEST_F(ScriptedDriverTest, FailNextWithoutHeaderFailsTheNextCallOfItsKind)
{
    const FailureCase cases[] = {
        { WaveOp::Start, MMSYSERR_ERROR },
        { WaveOp::Unprepare, MMSYSERR_INVALHANDLE },
        { WaveOp::Close, MMSYSERR_NOMEM },
    };
    for (const auto& [op, code] : cases) {
        SCOPED_TRACE(static_cast<int>(op));
        // A new driver for each case keeps the calls and state of one case out of the next.
        ScriptedWaveDriver fresh;
        HWAVEIN handle = nullptr;
        ASSERT_EQ(fresh.open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_NOERROR);
        // The header is prepared but never queued, so Unprepare has no pending buffer to wait for
        // and its second call can succeed.
        WAVEHDR* header = buffers.setUp(0);
        fresh.prepare(handle, header);
        fresh.failNext(op, -1, code);
        // The same call is made twice, once to meet the failure and once to show that it is spent.
        // Close is the default branch, so the lambda returns a value on every path.
        const auto call = [&] {
            switch (op) {
            case WaveOp::Start:
                return fresh.start(handle);
            case WaveOp::Unprepare:
                return fresh.unprepare(handle, header);
            default:
                return fresh.close(handle);
            }
        };
        EXPECT_EQ(call(), code);
        // For Close this also shows that the handle can still be closed after the failed attempt.
        EXPECT_EQ(call(), MMSYSERR_NOERROR);
    }
}

TEST_F(ScriptedDriverTest, FailedQueriesLeaveTheRecordsAlone)
{
    // Failures for different kinds of call can wait side by side; each is met by its own query.
    driver.failNext(WaveOp::OutCaps, -1, MMSYSERR_NODRIVER);
    driver.failNext(WaveOp::InCaps, -1, MMSYSERR_NODRIVER);
    driver.failNext(WaveOp::OutVolume, -1, MMSYSERR_NODRIVER);
    WAVEOUTCAPSA out {};
    WAVEINCAPSA in {};
    // A start value other than zero shows a write of zero as well.
    DWORD volume = 7;
    EXPECT_EQ(driver.outputCaps(out), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver.inputCaps(in), MMSYSERR_NODRIVER);
    EXPECT_EQ(driver.outputVolume(volume), MMSYSERR_NODRIVER);
    EXPECT_EQ(out.szPname[0], '\0');
    EXPECT_EQ(in.szPname[0], '\0');
    EXPECT_EQ(volume, 7u);
}

TEST_F(ScriptedDriverTest, CapabilitiesAreTheOnesSet)
{
    // Zeroed first, so the bytes after the name's terminator are known and the whole records can
    // be compared below.
    WAVEOUTCAPSA out {};
    std::strcpy(out.szPname, "Haut-parleurs \xE9tranges");
    out.dwFormats = WAVE_FORMAT_2S16;
    out.dwSupport = WAVECAPS_LRVOLUME;
    WAVEINCAPSA in {};
    std::strcpy(in.szPname, "Micro");
    in.dwFormats = WAVE_FORMAT_4M16;
    // The two halves of the volume differ, so a swapped or shortened value would not pass.
    driver.setCapabilities(out, in, 0xFFFF8000);

    WAVEOUTCAPSA gotOut {};
    WAVEINCAPSA gotIn {};
    DWORD volume = 0;
    ASSERT_EQ(driver.outputCaps(gotOut), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.inputCaps(gotIn), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.outputVolume(volume), MMSYSERR_NOERROR);
    EXPECT_EQ(std::memcmp(&gotOut, &out, sizeof out), 0);
    EXPECT_EQ(std::memcmp(&gotIn, &in, sizeof in), 0);
    EXPECT_EQ(volume, 0xFFFF8000u);
}

TEST_F(ScriptedDriverTest, DeliverFillsTheHeadBufferAndZeroesTheRest)
{
    const HWAVEIN handle = startCapture();
    // Old content in the buffer must not survive the delivery.
    std::fill(buffers.samples[0].begin(), buffers.samples[0].end(), std::int16_t { 99 });
    // The two ends of the 16-bit range show that samples arrive without scaling or clipping.
    const std::int16_t samples[] = { 32767, -32768, 5 };
    ASSERT_TRUE(driver.deliver(samples, std::size(samples)));

    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.reports()[0].handle, handle);
    EXPECT_EQ(recorder.reports()[0].header, &buffers.headers[0]);
    const auto& block = buffers.samples[0];
    EXPECT_EQ(block[0], 32767);
    EXPECT_EQ(block[1], -32768);
    EXPECT_EQ(block[2], 5);
    EXPECT_TRUE(std::all_of(block.begin() + 3, block.end(), [](std::int16_t s) { return s == 0; }));
    // The whole block counts as recorded, although only three samples were given.
    EXPECT_EQ(buffers.headers[0].dwBytesRecorded, kBlockBytes);
    EXPECT_EQ(driver.queuedCount(), kBuffers - 1);
    // A delivered buffer is no longer held by the driver, so it can be unprepared while the others
    // stay queued.
    EXPECT_EQ(driver.unprepare(handle, &buffers.headers[0]), MMSYSERR_NOERROR);
}

TEST_F(ScriptedDriverTest, DeliverRefusesWhenItCannotFill)
{
    // One sample more than a block holds. The same array, passed with kBlockSamples as its length,
    // fits exactly.
    const std::array<std::int16_t, kBlockSamples + 1> tooMany {};
    EXPECT_FALSE(driver.deliverSilence()); // nothing open

    const HWAVEIN handle = open();
    queue(handle, 0);
    EXPECT_FALSE(driver.deliverSilence()); // not started
    driver.start(handle);
    EXPECT_FALSE(driver.deliver(tooMany.data(), tooMany.size()));
    // Succeeds with the single buffer queued above, so the oversized delivery before it did not
    // use that buffer up.
    EXPECT_TRUE(driver.deliver(tooMany.data(), kBlockSamples));
    EXPECT_FALSE(driver.deliverSilence()); // nothing queued
    // Queued so that the driver has a buffer in hand when the device closes.
    queue(handle, 1);
    driver.close(handle);
    EXPECT_FALSE(driver.deliverSilence()); // closed
    // Only the one accepted delivery was reported; the refusals notify nobody.
    EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(ScriptedDriverTest, WaitingFillsUpToTheAwaitedBufferWhenAsked)
{
    const HWAVEIN handle = startCapture();
    // Header 2 is still queued behind 0 and 1. Without filling, the driver refuses at once and
    // delivers nothing.
    EXPECT_EQ(driver.unprepare(handle, &buffers.headers[2]), WAVERR_STILLPLAYING);
    EXPECT_EQ(recorder.count(), 0u);

    driver.setFillWhileWaiting(true);
    // Now the wait delivers 0, 1 and then 2, in queue order, and stops there: of four buffers,
    // header 3 alone stays queued.
    EXPECT_EQ(driver.unprepare(handle, &buffers.headers[2]), MMSYSERR_NOERROR);
    const auto reports = recorder.reports();
    ASSERT_EQ(reports.size(), 3u);
    for (std::size_t index = 0; index < reports.size(); ++index)
        EXPECT_EQ(reports[index].header, &buffers.headers[index]);
    EXPECT_EQ(driver.queuedCount(), 1u);
}

TEST_F(ScriptedDriverTest, StateFollowsTheLastDevice)
{
    EXPECT_FALSE(driver.isOpen());
    const HWAVEIN first = open();
    queue(first, 0);
    EXPECT_TRUE(driver.isOpen());
    EXPECT_FALSE(driver.isStarted());
    EXPECT_EQ(driver.queuedCount(), 1u);

    // Opened while the first device still holds a buffer. The count drops from 1 to 0 because the
    // queries now describe the second device.
    const HWAVEIN second = open();
    EXPECT_EQ(driver.queuedCount(), 0u);
    driver.start(second);
    EXPECT_TRUE(driver.isStarted());
    driver.close(second);
    // False although the first device has not been closed yet: the queries do not fall back to it.
    EXPECT_FALSE(driver.isOpen());
    EXPECT_FALSE(driver.isStarted());
    driver.close(first);
}

} // namespace
