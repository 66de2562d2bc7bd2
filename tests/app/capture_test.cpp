// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Capture with the scripted wave driver: the Start and Stop sequences, their failures, and the
// block pipeline's bookkeeping.

#include "start_calls.h"

#include <algorithm>
#include <chrono>

namespace {

// Each test clicks the form's buttons or feeds blocks through the fixture, then checks the calls
// the scripted driver logged, the boxes shown, and the form's inner state read through
// TForm1Probe. A logged call pairs an operation with a buffer index, or -1 when it concerns the
// whole device. Failures and the filling of buffers during a wait are scripted before the action
// they affect, and the log is cleared first where earlier calls would get in the way. A buffer's
// message can outlive the device, so some tests run ProcessMessages after the close.
std::size_t countOf(const Calls& calls, WaveOp op)
{
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [op](const WaveCall& c) { return c.op == op; }));
}

// A square wave with a period of 64 samples: 0 to 31 are 8000, 32 to 63 are -8000. Both peaks of a
// block are therefore known exactly, and no sample is zero.
const std::vector<std::int16_t> kTone = [] {
    std::vector<std::int16_t> samples(kBlockSamples);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 64 < 32 ? 8000 : -8000);
    return samples;
}();

TEST_F(Form1Test, StartOpensTheDefaultInputAndQueuesFourBuffers)
{
    start();

    EXPECT_EQ(driver->calls(), startCalls());
    EXPECT_EQ(recording(), 1);
    EXPECT_EQ(bufIndex(), 0);
    EXPECT_EQ(driver->queuedCount(), 4u);
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i < kWaveBuffers; ++i) {
        const WAVEHDR& header = TForm1Probe::waveHdr(*form)[i];
        EXPECT_EQ(
            header.lpData, reinterpret_cast<const char*>(TForm1Probe::waveBuf(*form)[i].data()));
        // The length is in bytes: 4096 bytes hold 2048 samples of 16 bits.
        EXPECT_EQ(header.dwBufferLength, 4096u);
    }
}

// Recording guards both directions: Stop and FormClose do nothing while it is 0, and a second
// Start does nothing while it is 1, without even a box.
TEST_F(Form1Test, StartWhileRecordingAndStopWhileStoppedTouchNoDevice)
{
    form->StopButton->Click();
    TCloseAction action = caHide;
    form->FormClose(form, action);
    EXPECT_TRUE(driver->calls().empty());

    start();
    driver->clearCalls();
    start();
    EXPECT_TRUE(driver->calls().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Form1Test, OpenFailureShowsTheDriversTextAndALaterStartTriesAgain)
{
    // The scripted failure is used up by one open, so the second start below succeeds without any
    // reset.
    driver->failOpen(MMSYSERR_NODRIVER, "No audio server is running.");
    start();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No audio server is running.");
    EXPECT_EQ(boxes[0].caption, AnsiString("Failed to open waveform input device."));
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(recording(), 0);
    // A failed open leaves nothing to release, so no Close follows it.
    EXPECT_EQ(driver->calls(), (Calls { { WaveOp::Open, -1 } }));

    driver->clearCalls();
    start();
    EXPECT_EQ(driver->calls(), startCalls());
    EXPECT_EQ(recording(), 1);
}

TEST_F(Form1Test, FailedAddDuringStartLeavesTheEarlierBuffersQueuedAndClosesTheDevice)
{
    // A value that Start would overwrite with 0, so the check below can tell whether the reset was
    // reached.
    bufIndex() = 3;
    // The second argument is the buffer index: the Adds of buffers 0 and 1 succeed and that of
    // buffer 2 fails.
    driver->failNext(WaveOp::Add, 2);
    start();

    // The failing Add is logged too. Start goes straight from it to Close, with no Unprepare for
    // the buffers already prepared.
    const Calls expected { { WaveOp::Open, -1 }, { WaveOp::Prepare, 0 }, { WaveOp::Add, 0 },
        { WaveOp::Prepare, 1 }, { WaveOp::Add, 1 }, { WaveOp::Prepare, 2 }, { WaveOp::Add, 2 },
        { WaveOp::Close, -1 } };
    EXPECT_EQ(driver->calls(), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read block from device");
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(recording(), 0);
    // Start resets bufIndex only after the buffers are queued, so a failure among them keeps the
    // old value.
    EXPECT_EQ(bufIndex(), 3);
    EXPECT_FALSE(driver->isOpen());
    // Buffer 3 was never touched.
    EXPECT_EQ(TForm1Probe::waveHdr(*form)[3].lpData, nullptr);
}

// All four buffers are queued before the device is told to start, so this failure comes later than
// a failed Add, and bufIndex has already gone from 2 to 0.
TEST_F(Form1Test, FailedStartClosesTheDeviceAndLeavesRecordingOff)
{
    bufIndex() = 2;
    driver->failNext(WaveOp::Start);
    start();

    Calls expected = startCalls();
    expected.push_back({ WaveOp::Close, -1 });
    EXPECT_EQ(driver->calls(), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to start recording");
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(recording(), 0);
    EXPECT_EQ(bufIndex(), 0);
    EXPECT_FALSE(driver->isOpen());
}

TEST_F(Form1Test, BufIndexAdvancesOncePerBlockAndWraps)
{
    start();
    // Nine blocks go round the four buffers twice and one further: block 4 gives index 0, block 5
    // gives 1, block 8 gives 0 and block 9 gives 1.
    for (int block = 1; block <= 9; ++block) {
        deliverBlock(kTone);
        EXPECT_EQ(bufIndex(), block % kWaveBuffers);
    }
    // Each handled buffer went back to the device, so the queue is as full as after Start.
    EXPECT_EQ(driver->queuedCount(), 4u);
    EXPECT_EQ(recording(), 1);
}

TEST_F(Form1Test, EachBlockIsReclaimedAnalysedAndQueuedAgain)
{
    start();
    driver->clearCalls();
    deliverBlock(kTone);

    // The buffer has to be unprepared before its header is prepared and queued again; all three
    // calls concern the same buffer.
    const Calls expected { { WaveOp::Unprepare, 0 }, { WaveOp::Prepare, 0 }, { WaveOp::Add, 0 } };
    EXPECT_EQ(driver->calls(), expected);
    EXPECT_EQ(TForm1Probe::peaks(*form).peakMax, 8000);
    EXPECT_EQ(TForm1Probe::peaks(*form).peakMin, -8000);
}

TEST_F(Form1Test, FirstFrameAfterTheFirstStartHasASilentOlderHalf)
{
    start();
    deliverBlock(kTone);

    const auto& frame = TForm1Probe::frame(*form);
    // The older half comes from buffer 3, which still holds the zeros it was created with.
    EXPECT_TRUE(std::all_of(frame.begin(), frame.begin() + kBlockSamples,
        [](const cpx& point) { return point.re == 0 && point.im == 0; }));
    // One nonzero point is enough to ask for, because the Hanning weights fall towards zero at the
    // frame's end.
    EXPECT_TRUE(std::any_of(frame.begin() + kBlockSamples, frame.end(),
        [](const cpx& point) { return point.re != 0; }));

    // The next frame starts with the first block.
    deliverBlock(kTone);
    // The variable is a reference to the form's own array, so it now shows the second frame.
    EXPECT_TRUE(std::any_of(frame.begin(), frame.begin() + kBlockSamples,
        [](const cpx& point) { return point.re != 0; }));
}

// A failed re-queue ends recording as with Stop, before its one box: the stop sequence waits for
// the buffers still queued (filled here as a running device fills them) and closes the device.
// Their messages come after the close and only advance bufIndex.
TEST_F(Form1Test, FailedRequeueEndsRecordingAsWithStopThenShowsItsBox)
{
    start();
    deliverBlock(kTone);
    ASSERT_EQ(bufIndex(), 1);
    // Buffer 1 is the one bufIndex points to, so the next block's re-queue fails.
    driver->failNext(WaveOp::Add, 1);
    driver->setFillWhileWaiting(true);
    driver->clearCalls();
    // Copied inside the hook, because the messages handled after the box add further calls to the
    // driver's log.
    Calls callsAtTheBox;
    std::int32_t recordingAtTheBox = -1;
    setMessageBoxHook([&](const MessageBoxRequest& request) {
        boxes.push_back(request);
        callsAtTheBox = driver->calls();
        recordingAtTheBox = recording();
        return IDOK;
    });

    deliverBlock(kTone);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read block from device");
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(recordingAtTheBox, 0);
    // Buffer 1 is unprepared twice: once when its block is handled, and again by the stop
    // sequence, which goes through buffers 0 to 3 in order wherever bufIndex stands.
    const Calls expected { { WaveOp::Unprepare, 1 }, { WaveOp::Prepare, 1 }, { WaveOp::Add, 1 },
        { WaveOp::Unprepare, 0 }, { WaveOp::Unprepare, 1 }, { WaveOp::Unprepare, 2 },
        { WaveOp::Unprepare, 3 }, { WaveOp::Close, -1 } };
    EXPECT_EQ(callsAtTheBox, expected);
    EXPECT_FALSE(driver->isOpen());
    // Buffers 2, 3 and 0, filled during the wait, came back after the box.
    EXPECT_EQ(bufIndex(), (1 + 3) % kWaveBuffers);
    // The single Add is the one that failed; the late messages queue nothing.
    EXPECT_EQ(countOf(driver->calls(), WaveOp::Add), 1u);
}

// A device that stops delivering while Stop waits for its buffers is given up on: Stop returns
// within the wait allowed to a silent device, and the buffers' messages only advance bufIndex.
TEST_F(Form1Test, StopGivesUpOnADeviceThatDeliversNothing)
{
    start();
    deliverBlock(kTone);
    const auto begin = std::chrono::steady_clock::now();
    form->StopButton->Click();
    const auto taken = std::chrono::steady_clock::now() - begin;
    // The lower bound shows that Stop really waited for the buffers; the upper one leaves half a
    // second for scheduling.
    EXPECT_GE(taken, kWaitWithoutSound);
    EXPECT_LT(taken, kWaitWithoutSound + std::chrono::milliseconds(500));
    EXPECT_EQ(recording(), 0);
    EXPECT_FALSE(driver->isOpen());
    Application->ProcessMessages();
    // One block handled before Stop plus four late messages makes 5, which wraps to 1.
    EXPECT_EQ(bufIndex(), (1 + 4) % kWaveBuffers);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Form1Test, StopWaitsForEveryQueuedBufferThenClosesAndLaterMessagesOnlyAdvance)
{
    start();
    deliverBlock(kTone);
    driver->setFillWhileWaiting(true);
    driver->clearCalls();

    form->StopButton->Click();
    EXPECT_EQ(recording(), 0);
    EXPECT_EQ(driver->queuedCount(), 0u);
    EXPECT_FALSE(driver->isOpen());
    const Calls calls = driver->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (WaveCall { WaveOp::Close, -1 }));
    // Apart from the final Close, Stop makes no call but Unprepare, however many of those the
    // waiting takes.
    EXPECT_EQ(countOf(calls, WaveOp::Unprepare), calls.size() - 1);

    // The four filled buffers' messages arrive after the close: no analysis, no drawing, no
    // re-queue; bufIndex just moves on.
    const Surface plot = form->Panel1->surface();
    const FramePeaks peaksBefore = TForm1Probe::peaks(*form);
    driver->clearCalls();
    Application->ProcessMessages();
    EXPECT_EQ(bufIndex(), (1 + 4) % kWaveBuffers);
    EXPECT_EQ(countOf(driver->calls(), WaveOp::Add), 0u);
    // Each late message still unprepares its buffer once, although the device is closed.
    EXPECT_EQ(countOf(driver->calls(), WaveOp::Unprepare), 4u);
    EXPECT_EQ(TForm1Probe::peaks(*form).peakMax, peaksBefore.peakMax);
    // Every seventh pixel each way is compared, and the first difference ends the test.
    for (int x = 0; x < plot.width(); x += 7)
        for (int y = 0; y < plot.height(); y += 7)
            ASSERT_EQ(form->Panel1->surface().pixel(x, y), plot.pixel(x, y));

    // A new Start begins at buffer 0 again.
    start();
    EXPECT_EQ(bufIndex(), 0);
    EXPECT_EQ(recording(), 1);
}

// Closing runs the same stop sequence as the Stop button. The form is hidden rather than
// destroyed, so its state can still be read afterwards.
TEST_F(Form1Test, ClosingTheWindowStopsCaptureFirst)
{
    start();
    driver->setFillWhileWaiting(true);
    form->Close();

    EXPECT_EQ(recording(), 0);
    EXPECT_FALSE(driver->isOpen());
    EXPECT_FALSE(form->Visible());
}

TEST_F(Form1Test, ClosingTheIdleWindowTouchesNoDevice)
{
    form->Close();
    EXPECT_TRUE(driver->calls().empty());
    EXPECT_FALSE(form->Visible());
}

} // namespace
