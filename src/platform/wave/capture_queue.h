// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The buffers queued on one open input device, shared by the thread that makes the wave calls
// and the driver's capture thread. Both drivers keep their buffers here, so the rules of the
// queue (fill in order, report each buffer once, still playing until filled) are the same for
// every driver.
//
// Every member locks the queue's own mutex; the notifier is called under it, so reports leave in
// the order the buffers were filled and never after close() has returned.
//
// A caller waiting for a buffer in unprepare gives up on a device that sends nothing: after
// kWaitWithoutSound of waiting without a byte of sound, the queue fails as lost (see fail).

#include "platform/wave/driver.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class CaptureQueue {
public:
    CaptureQueue(HWAVEIN handle, WaveBufferDone done);
    CaptureQueue(const CaptureQueue&) = delete;
    CaptureQueue& operator=(const CaptureQueue&) = delete;

    // Calls of the wave interface (the caller's thread). The header belongs to the caller; the
    // queue keeps its address only while it is queued.
    MMRESULT prepare(WAVEHDR* header);
    // Rejects a header without data (lpData null or dwBufferLength 0) with MMSYSERR_INVALPARAM.
    MMRESULT add(WAVEHDR* header);
    // Waits up to kStillPlayingWait for a queued header; fails the queue with MMSYSERR_ERROR
    // (and so returns 0) once the caller has waited kWaitWithoutSound without any sound.
    MMRESULT unprepare(WAVEHDR* header);
    bool isQueued(const WAVEHDR* header) const;
    std::size_t queuedCount() const;
    // The bytes still to come before the buffer at the head of the queue is full; 0 when nothing
    // is queued.
    std::size_t bytesToCompletion() const;
    // MMSYSERR_NOERROR, or the reason the device was lost (see fail).
    MMRESULT lostReason() const;
    // Forgets the queued headers without touching them; no report is made after it returns.
    void close();

    // Capture side (the capture thread; the scripted driver calls them on the caller's thread).
    // Nothing here allocates.
    //
    // Copies bytes into the queued buffers in order, completing and reporting each one that
    // becomes full; bytes that find no queued buffer are dropped, as a device without buffers
    // drops its sound. A null data pointer writes silence (zero bytes).
    void write(const void* data, std::size_t bytes);
    // Fills the buffer at the head of the queue with the bytes (null: silence) and the rest of it
    // with zeros, then completes and reports it. False when nothing is queued or the bytes do not
    // fit into it.
    bool fillHead(const void* data, std::size_t bytes);
    // The device is lost (server gone, stream failed): completes every queued buffer with what it
    // holds so far (dwBytesRecorded says how much), reports each, and makes later adds fail with
    // reason.
    void fail(MMRESULT reason);

private:
    using Clock = std::chrono::steady_clock;

    bool queuedLocked(const WAVEHDR* header) const;
    void failLocked(MMRESULT reason);
    void copyLocked(WAVEHDR& header, const void* data, std::size_t bytes);
    void completeHeadLocked();

    const HWAVEIN handle_;
    const WaveBufferDone done_;
    mutable std::mutex mutex_;
    std::condition_variable completed_;
    // Queued headers in order; entries before head_ are completed. The vector grows only in
    // add (caller's thread), so the capture thread never allocates.
    std::vector<WAVEHDR*> queue_;
    std::size_t head_ = 0;
    MMRESULT lost_ = MMSYSERR_NOERROR;
    // When bytes last arrived; when the caller's present wait began and when it last heard
    // WAVERR_STILLPLAYING.
    Clock::time_point lastSound_ {};
    bool waiting_ = false;
    Clock::time_point waitStart_ {};
    Clock::time_point lastWaitAnswer_ {};
};
