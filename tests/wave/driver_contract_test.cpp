// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What every wave driver keeps, checked on the scripted driver, on the PulseAudio driver with a
// private daemon and on the native PipeWire driver with a private PipeWire: buffers come back full,
// one report each, in queue order; a queued buffer is still playing until it is filled; a closed
// handle answers at once; close never waits for the queue.

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "platform/wave/pipewire/pipewire_driver.h"
#include "platform/wave/pulse/pulse_driver.h"
#include "support/audio_server/pipewire_server.h"
#include "support/process/scoped_environment.h"
#include "support/pulse/pulse_daemon.h"
#include "support/wave/scripted_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The scripted driver with a feeder thread standing in for a running device: once running, it
// fills every buffer queued on the started device with silence as soon as it is queued.
struct ScriptedHarness {
    static constexpr const char* kName = "Scripted";
    std::shared_ptr<ScriptedWaveDriver> scripted = std::make_shared<ScriptedWaveDriver>();
    std::shared_ptr<WaveDriver> driver = scripted;
    std::jthread feeder;

    void run()
    {
        feeder = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                if (!scripted->deliverSilence())
                    std::this_thread::sleep_for(1ms);
            }
        });
    }
};

// The PulseAudio driver on a private daemon whose default source is a sine; the server runs by
// itself.
struct PulseHarness {
    static constexpr const char* kName = "Pulse";
    PulseDaemon daemon;
    std::shared_ptr<WaveDriver> driver
        = std::make_shared<PulseWaveDriver>(WaveClient { "Wave driver tests", {}, {} });

    void run() { }
};

// The native PipeWire driver on a private PipeWire at its defaults, found through this process's
// environment as a desktop session's program finds it; the null sink's monitor sends silence.
struct PipeWireHarness {
    static constexpr const char* kName = "PipeWire";
    PipeWireServer server;
    ScopedEnvironment desktop { server.desktopEnvironment() };
    std::shared_ptr<WaveDriver> driver
        = std::make_shared<PipeWireWaveDriver>(WaveClient { "Wave driver tests", {}, {} });

    void run() { }
};

struct HarnessNames {
    template <class Harness> static std::string GetName(int) { return Harness::kName; }
};

template <class Harness> class WaveDriverContract : public ::testing::Test {
protected:
    WaveDriver& driver() { return *harness.driver; }

    HWAVEIN open()
    {
        HWAVEIN handle = nullptr;
        EXPECT_EQ(driver().open(&handle, kCaptureFormat, recorder.notifier()), MMSYSERR_NOERROR);
        return handle;
    }
    // Sets up, prepares and queues buffer index on the device.
    void queue(HWAVEIN handle, std::size_t index)
    {
        WAVEHDR* header = buffers.setUp(index);
        ASSERT_EQ(driver().prepare(handle, header), MMSYSERR_NOERROR);
        ASSERT_EQ(driver().add(handle, header), MMSYSERR_NOERROR);
    }

    // Declared before the harness: the devices report into the recorder and fill the buffers
    // until the harness's driver is gone.
    BufferRecorder recorder;
    CaptureBuffers buffers;
    Harness harness;
};

using Harnesses = ::testing::Types<ScriptedHarness, PulseHarness, PipeWireHarness>;
TYPED_TEST_SUITE(WaveDriverContract, Harnesses, HarnessNames);

TYPED_TEST(WaveDriverContract, BuffersComeBackFullOneReportEachInQueueOrder)
{
    const HWAVEIN handle = this->open();
    for (std::size_t index = 0; index < kBuffers; ++index)
        this->queue(handle, index);
    ASSERT_EQ(this->driver().start(handle), MMSYSERR_NOERROR);
    this->harness.run();

    ASSERT_TRUE(this->recorder.waitFor(kBuffers));
    const auto reports = this->recorder.reports();
    for (std::size_t index = 0; index < kBuffers; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(reports[index].handle, handle);
        ASSERT_EQ(reports[index].header, &this->buffers.headers[index]);
        const WAVEHDR& header = this->buffers.headers[index];
        EXPECT_EQ(header.dwBytesRecorded, kBlockBytes);
        EXPECT_EQ(header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
        EXPECT_EQ(
            this->driver().unprepare(handle, &this->buffers.headers[index]), MMSYSERR_NOERROR);
        EXPECT_EQ(header.dwFlags & WHDR_PREPARED, 0u);
    }
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

// The program's own circulation: start with nothing queued, queue four, and hand every buffer
// back as soon as it is reported.
TYPED_TEST(WaveDriverContract, BuffersQueuedAfterStartKeepCirculatingInOrder)
{
    constexpr std::size_t kRounds = 3;
    const HWAVEIN handle = this->open();
    ASSERT_EQ(this->driver().start(handle), MMSYSERR_NOERROR);
    this->harness.run();
    for (std::size_t index = 0; index < kBuffers; ++index)
        this->queue(handle, index);

    for (std::size_t block = 0; block < kRounds * kBuffers; ++block) {
        SCOPED_TRACE(block);
        ASSERT_TRUE(this->recorder.waitFor(block + 1));
        WAVEHDR* reported = this->recorder.reports()[block].header;
        const std::size_t index = block % kBuffers;
        ASSERT_EQ(reported, &this->buffers.headers[index]);
        EXPECT_EQ(reported->dwBytesRecorded, kBlockBytes);
        ASSERT_EQ(this->driver().unprepare(handle, reported), MMSYSERR_NOERROR);
        this->queue(handle, index);
    }
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

TYPED_TEST(WaveDriverContract, QueuedBufferIsStillPlayingUntilFilled)
{
    const HWAVEIN handle = this->open();
    this->queue(handle, 0);
    WAVEHDR* header = &this->buffers.headers[0];
    EXPECT_EQ(this->driver().unprepare(handle, header), WAVERR_STILLPLAYING);
    EXPECT_EQ(header->dwFlags & (WHDR_PREPARED | WHDR_INQUEUE), WHDR_PREPARED | WHDR_INQUEUE);
    EXPECT_NE(this->driver().prepare(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(this->recorder.count(), 0u);

    ASSERT_EQ(this->driver().start(handle), MMSYSERR_NOERROR);
    this->harness.run();
    // The program's stop loop: the wait inside each call paces it. The bound only keeps a broken
    // driver from looping for ever.
    constexpr int kCallsAllowed = 10000;
    MMRESULT result = WAVERR_STILLPLAYING;
    for (int call = 0; call < kCallsAllowed && result == WAVERR_STILLPLAYING; ++call)
        result = this->driver().unprepare(handle, header);
    EXPECT_EQ(result, MMSYSERR_NOERROR);
    // The report is made before the buffer counts as filled.
    ASSERT_GE(this->recorder.count(), 1u);
    EXPECT_EQ(this->recorder.reports()[0].header, header);
    EXPECT_EQ(header->dwBytesRecorded, kBlockBytes);
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

TYPED_TEST(WaveDriverContract, PreparedHeaderNeverQueuedUnpreparesAtOnce)
{
    const HWAVEIN handle = this->open();
    WAVEHDR* header = this->buffers.setUp(0);
    ASSERT_EQ(this->driver().prepare(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(header->dwFlags & WHDR_PREPARED, WHDR_PREPARED);
    EXPECT_EQ(this->driver().unprepare(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(header->dwFlags & WHDR_PREPARED, 0u);
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

TYPED_TEST(WaveDriverContract, AddRefusesAnUnpreparedHeader)
{
    const HWAVEIN handle = this->open();
    WAVEHDR* header = this->buffers.setUp(0);
    EXPECT_EQ(this->driver().add(handle, header), WAVERR_UNPREPARED);
    ASSERT_EQ(this->driver().prepare(handle, header), MMSYSERR_NOERROR);
    ASSERT_EQ(this->driver().unprepare(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(this->driver().add(handle, header), WAVERR_UNPREPARED);
    ASSERT_EQ(this->driver().prepare(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(this->driver().add(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

// Every call on a closed handle, or on one never opened, fails at once and touches nothing.
TYPED_TEST(WaveDriverContract, ClosedHandleAnswersEveryCallWithAnError)
{
    const HWAVEIN handle = this->open();
    this->queue(handle, 0);
    this->queue(handle, 1);
    ASSERT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);

    WAVEHDR* queued = &this->buffers.headers[0];
    WAVEHDR* fresh = this->buffers.setUp(2);
    fresh->dwFlags = WHDR_PREPARED;
    for (const HWAVEIN dead : { handle, HWAVEIN {} }) {
        EXPECT_EQ(this->driver().unprepare(dead, queued), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(this->driver().prepare(dead, fresh), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(this->driver().add(dead, fresh), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(this->driver().start(dead), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(this->driver().close(dead), MMSYSERR_INVALHANDLE);
    }
    EXPECT_EQ(fresh->dwFlags, WHDR_PREPARED);
    EXPECT_EQ(this->recorder.count(), 0u);
}

TYPED_TEST(WaveDriverContract, CloseWhileRunningWithBuffersQueuedEndsTheReports)
{
    const HWAVEIN handle = this->open();
    for (std::size_t index = 0; index < kBuffers; ++index)
        this->queue(handle, index);
    ASSERT_EQ(this->driver().start(handle), MMSYSERR_NOERROR);
    this->harness.run();
    ASSERT_TRUE(this->recorder.waitFor(1));
    // Keep one buffer queued, so that close finds work in hand.
    this->queue(handle, 0);

    ASSERT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
    const std::size_t reportsAtClose = this->recorder.count();
    // A few block times: long enough for a report that close failed to stop to show up.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(this->recorder.count(), reportsAtClose);
    EXPECT_EQ(this->driver().unprepare(handle, &this->buffers.headers[0]), MMSYSERR_INVALHANDLE);
}

// A caller waiting for a buffer of a device that sends nothing (here: never started) gives up
// after kWaitWithoutSound: the device is lost, every queued buffer comes back with what it holds,
// and later adds fail.
TYPED_TEST(WaveDriverContract, WaitingWithoutSoundLosesTheDevice)
{
    const HWAVEIN handle = this->open();
    for (std::size_t index = 0; index < kBuffers; ++index)
        this->queue(handle, index);

    WAVEHDR* first = &this->buffers.headers[0];
    const auto begin = std::chrono::steady_clock::now();
    // The bound only keeps a broken driver from looping for ever.
    MMRESULT result = WAVERR_STILLPLAYING;
    while (result == WAVERR_STILLPLAYING && std::chrono::steady_clock::now() - begin < 5s)
        result = this->driver().unprepare(handle, first);
    const auto waited = std::chrono::steady_clock::now() - begin;

    EXPECT_EQ(result, MMSYSERR_NOERROR);
    EXPECT_GE(waited, kWaitWithoutSound);
    EXPECT_LT(waited, kWaitWithoutSound + 500ms);
    ASSERT_EQ(this->recorder.count(), kBuffers);
    for (std::size_t index = 0; index < kBuffers; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(this->recorder.reports()[index].header, &this->buffers.headers[index]);
        EXPECT_EQ(this->buffers.headers[index].dwBytesRecorded, 0u);
    }
    WAVEHDR* again = this->buffers.setUp(0);
    EXPECT_EQ(this->driver().prepare(handle, again), MMSYSERR_NOERROR);
    EXPECT_EQ(this->driver().add(handle, again), MMSYSERR_ERROR);
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

// Asking once and coming back later is not waiting: a device that pauses while nobody waits keeps
// its buffers and fills them once it runs.
TYPED_TEST(WaveDriverContract, ACallerThatAskedOnceIsNotWaiting)
{
    const HWAVEIN handle = this->open();
    for (std::size_t index = 0; index < kBuffers; ++index)
        this->queue(handle, index);
    WAVEHDR* first = &this->buffers.headers[0];
    EXPECT_EQ(this->driver().unprepare(handle, first), WAVERR_STILLPLAYING);
    std::this_thread::sleep_for(kWaitWithoutSound + 100ms);
    EXPECT_EQ(this->driver().unprepare(handle, first), WAVERR_STILLPLAYING);

    ASSERT_EQ(this->driver().start(handle), MMSYSERR_NOERROR);
    this->harness.run();
    ASSERT_TRUE(this->recorder.waitFor(kBuffers));
    for (const WAVEHDR& header : this->buffers.headers)
        EXPECT_EQ(header.dwBytesRecorded, kBlockBytes);
    EXPECT_EQ(this->driver().close(handle), MMSYSERR_NOERROR);
}

// A Start that failed half-way leaves its device open; the next Start opens another one. Each
// device keeps its own queue and only the started one fills.
TYPED_TEST(WaveDriverContract, TwoOpenDevicesKeepTheirOwnQueues)
{
    const HWAVEIN first = this->open();
    this->queue(first, 0);
    const HWAVEIN second = this->open();
    ASSERT_NE(first, second);
    this->queue(second, 1);
    this->queue(second, 2);
    ASSERT_EQ(this->driver().start(second), MMSYSERR_NOERROR);
    this->harness.run();

    ASSERT_TRUE(this->recorder.waitFor(2));
    const auto reports = this->recorder.reports();
    EXPECT_EQ(reports[0].handle, second);
    EXPECT_EQ(reports[0].header, &this->buffers.headers[1]);
    EXPECT_EQ(reports[1].handle, second);
    EXPECT_EQ(reports[1].header, &this->buffers.headers[2]);
    EXPECT_EQ(this->driver().unprepare(first, &this->buffers.headers[0]), WAVERR_STILLPLAYING);
    EXPECT_EQ(this->driver().close(second), MMSYSERR_NOERROR);
    EXPECT_EQ(this->driver().close(first), MMSYSERR_NOERROR);
}

} // namespace
