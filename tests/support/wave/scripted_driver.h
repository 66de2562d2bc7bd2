// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A wave driver for tests: it fills buffers when the test says so, fails the calls the test
// names, records every call, and reports capabilities the test sets. Put it behind the wave calls
// with setWaveDriver.
//
// Threads. Every member may be called from any thread; the driver guards its own state. The
// notification of a filled buffer is made on the thread that fills it: the one calling deliver,
// or the one calling waveInUnprepareHeader while fill-while-waiting is on.
//
// "The device" below is the device opened last (successfully); earlier devices stay open until
// closed, keep their queues and never fill.

#include "platform/wave/capture_queue.h"
#include "platform/wave/driver.h"
#include "platform/wave/handles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class WaveOp { Open, Prepare, Add, Start, Unprepare, Close, OutCaps, OutVolume, InCaps };

// One call that reached the driver. header: the header's index in the order the driver first saw
// each header (the program prepares its headers 0, 1, 2, 3 first, so they are 0, 1, 2, 3); -1
// when the call has no header.
struct WaveCall {
    WaveOp op;
    int header;
    friend bool operator==(const WaveCall&, const WaveCall&) = default;
};

class ScriptedWaveDriver final : public WaveDriver {
public:
    ScriptedWaveDriver();
    ~ScriptedWaveDriver() override;

    // Every call, in order, failed ones and those on closed handles included.
    std::vector<WaveCall> calls() const;
    void clearCalls();

    // The next open fails with code, and errorText(code) gives text (Windows-1252) from then on.
    void failOpen(MMRESULT code, std::string text);
    // The next call of op (for that header when header >= 0) fails with code and changes nothing.
    void failNext(WaveOp op, int header = -1, MMRESULT code = MMSYSERR_ERROR);

    // Fills the buffer at the head of the device's queue with the samples (count at most the
    // buffer's samples; the rest of the buffer is zero), sets dwBytesRecorded to the buffer
    // length, marks it done and reports it. False, changing nothing, when nothing is queued, the
    // device is not started, or the samples do not fit.
    bool deliver(const std::int16_t* samples, std::size_t count);
    bool deliverSilence();
    // The device is lost, as when its server goes away: every buffer queued on it is completed
    // with what it holds and reported (on the calling thread), and later adds fail with reason.
    // False when no device is open.
    bool loseDevice(MMRESULT reason = MMSYSERR_NODRIVER);
    // While on, waveInUnprepareHeader on a queued, unfilled buffer of a started device first fills
    // (with silence) every queued buffer up to and including it, reporting each, as a running
    // device would during the wait. Off by default: the buffer is still playing until delivered.
    void setFillWhileWaiting(bool on);

    std::size_t queuedCount() const;
    bool isOpen() const;
    bool isStarted() const;
    // The format of the last open call (zero before the first).
    WAVEFORMATEX lastFormat() const;

    // What the capability queries return from now on.
    void setCapabilities(const WAVEOUTCAPSA& out, const WAVEINCAPSA& in, DWORD volume);

    MMRESULT open(HWAVEIN* handle, const WAVEFORMATEX& format, WaveBufferDone done) override;
    MMRESULT prepare(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT add(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT start(HWAVEIN handle) override;
    MMRESULT unprepare(HWAVEIN handle, WAVEHDR* header) override;
    MMRESULT close(HWAVEIN handle) override;
    std::string errorText(MMRESULT error) const override;
    MMRESULT outputCaps(WAVEOUTCAPSA& caps) override;
    MMRESULT inputCaps(WAVEINCAPSA& caps) override;
    MMRESULT outputVolume(DWORD& volume) override;

private:
    struct Device;
    struct Failure {
        WaveOp op;
        int header;
        MMRESULT code;
    };

    // Records the call and returns the failure asked for it, if any (0 otherwise). Lock held.
    MMRESULT recordLocked(WaveOp op, const WAVEHDR* header);
    // Logs a query and, unless it is set to fail, copies the scripted answer into target.
    template <typename Value> MMRESULT answer(WaveOp op, Value& target, const Value& value);
    // The device deliver fills: the last one opened, when it is still open and started; else
    // null. Lock held.
    std::shared_ptr<Device> startedDeviceLocked() const;

    mutable std::mutex mutex_;
    std::vector<WaveCall> calls_;
    std::vector<const WAVEHDR*> seenHeaders_;
    std::vector<Failure> failures_;
    std::vector<std::pair<MMRESULT, std::string>> errorTexts_;
    WaveHandles<Device> devices_;
    std::shared_ptr<Device> latest_;
    WAVEFORMATEX lastFormat_ {};
    bool fillWhileWaiting_ = false;
    WAVEOUTCAPSA outCaps_ {};
    WAVEINCAPSA inCaps_ {};
    DWORD volume_ = 0;
};
