// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/capture_queue.h"

#include <algorithm>
#include <cstring>

// Moves captured bytes into the caller's buffers in the order they were added and hands each one
// back through the notifier. add() appends to queue_, write() and fillHead() fill the entry at
// head_, and completing it advances head_ and wakes a caller blocked in unprepare(). A single
// mutex guards all of this; the methods ending in Locked expect it to be held already. Once a loss
// is recorded in lost_, the queue is emptied through the same completion path and takes no more
// buffers.
CaptureQueue::CaptureQueue(HWAVEIN handle, WaveBufferDone done)
    : handle_(handle)
    , done_(std::move(done))
{
}

MMRESULT CaptureQueue::prepare(WAVEHDR* header)
{
    std::lock_guard lock(mutex_);
    if (queuedLocked(header))
        return WAVERR_STILLPLAYING;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT CaptureQueue::add(WAVEHDR* header)
{
    std::lock_guard lock(mutex_);
    if (lost_ != MMSYSERR_NOERROR)
        return lost_;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (queuedLocked(header))
        return WAVERR_STILLPLAYING;
    // An empty buffer would never gain a byte in write(), whose loop relies on the head having
    // room.
    if (!header->lpData || header->dwBufferLength == 0)
        return MMSYSERR_INVALPARAM;
    // Drop the completed entries first: this moves pointers but never frees, and keeps the vector
    // as small as the number of buffers in circulation.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
    queue_.push_back(header);
    header->dwBytesRecorded = 0;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    return MMSYSERR_NOERROR;
}

MMRESULT CaptureQueue::unprepare(WAVEHDR* header)
{
    std::unique_lock lock(mutex_);
    if (queuedLocked(header)) {
        const Clock::time_point asked = Clock::now();
        // A caller polling at short intervals continues one wait, so the time without sound adds
        // up over its calls; a gap longer than kWaitCallGap starts a new one.
        if (!waiting_ || asked - lastWaitAnswer_ > kWaitCallGap) {
            waiting_ = true;
            waitStart_ = asked;
        }
        if (!completed_.wait_for(lock, kStillPlayingWait, [&] { return !queuedLocked(header); })) {
            const Clock::time_point now = Clock::now();
            // Counting from the later of the two moments keeps silence from before the wait from
            // being held against the device.
            if (now - std::max(waitStart_, lastSound_) < kWaitWithoutSound) {
                lastWaitAnswer_ = now;
                return WAVERR_STILLPLAYING;
            }
            // This completes the requested header along with the others, so it can be unprepared
            // below.
            failLocked(MMSYSERR_ERROR);
        }
    }
    waiting_ = false;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

bool CaptureQueue::isQueued(const WAVEHDR* header) const
{
    std::lock_guard lock(mutex_);
    return queuedLocked(header);
}

std::size_t CaptureQueue::queuedCount() const
{
    std::lock_guard lock(mutex_);
    return queue_.size() - head_;
}

std::size_t CaptureQueue::bytesToCompletion() const
{
    std::lock_guard lock(mutex_);
    if (head_ == queue_.size())
        return 0;
    const WAVEHDR& header = *queue_[head_];
    return header.dwBufferLength - header.dwBytesRecorded;
}

MMRESULT CaptureQueue::lostReason() const
{
    std::lock_guard lock(mutex_);
    return lost_;
}

void CaptureQueue::close()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
    head_ = 0;
    // A caller waiting in unprepare() wakes, no longer finds its header queued and returns
    // success.
    completed_.notify_all();
}

void CaptureQueue::write(const void* data, std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    const auto* source = static_cast<const char*>(data);
    while (bytes > 0 && head_ < queue_.size()) {
        WAVEHDR& header = *queue_[head_];
        // With two empty 600-byte buffers queued, 1000 bytes fill and complete the first, then
        // leave 400 in the second.
        const std::size_t step
            = std::min<std::size_t>(bytes, header.dwBufferLength - header.dwBytesRecorded);
        copyLocked(header, source, step);
        if (header.dwBytesRecorded == header.dwBufferLength)
            completeHeadLocked();
        bytes -= step;
        if (source)
            source += step;
    }
}

bool CaptureQueue::fillHead(const void* data, std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    if (head_ == queue_.size())
        return false;
    WAVEHDR& header = *queue_[head_];
    if (bytes > header.dwBufferLength - header.dwBytesRecorded)
        return false;
    copyLocked(header, data, bytes);
    // The padding counts towards dwBytesRecorded, so the buffer is reported as full.
    copyLocked(header, nullptr, header.dwBufferLength - header.dwBytesRecorded);
    completeHeadLocked();
    return true;
}

void CaptureQueue::fail(MMRESULT reason)
{
    std::lock_guard lock(mutex_);
    failLocked(reason);
}

void CaptureQueue::failLocked(MMRESULT reason)
{
    // The first reason stands; nothing can be queued after it, since add() refuses.
    if (lost_ != MMSYSERR_NOERROR)
        return;
    lost_ = reason;
    while (head_ < queue_.size())
        completeHeadLocked();
}

bool CaptureQueue::queuedLocked(const WAVEHDR* header) const
{
    return std::find(queue_.begin() + static_cast<std::ptrdiff_t>(head_), queue_.end(), header)
        != queue_.end();
}

void CaptureQueue::copyLocked(WAVEHDR& header, const void* data, std::size_t bytes)
{
    char* target = header.lpData + header.dwBytesRecorded;
    if (data)
        std::memcpy(target, data, bytes);
    else
        std::memset(target, 0, bytes);
    header.dwBytesRecorded += static_cast<DWORD>(bytes);
    // Silence counts as arrival too, so a device that delivers only zeros does not time out a
    // waiting caller.
    if (bytes > 0)
        lastSound_ = Clock::now();
}

void CaptureQueue::completeHeadLocked()
{
    // Advancing an index instead of erasing keeps the vector untouched here; add() removes the
    // completed entries later.
    WAVEHDR* header = queue_[head_++];
    header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    // The flags are final before the notifier runs. It runs with mutex_ held, so it must not call
    // back into this queue.
    done_(handle_, header);
    completed_.notify_all();
}
