// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "buffer_recorder.h"

namespace {

constexpr std::size_t kReportsKept = 256; // reserved, so the capture thread does not allocate
constexpr auto kPatience = std::chrono::seconds(10);

} // namespace

BufferRecorder::BufferRecorder() { reports_.reserve(kReportsKept); }

WaveBufferDone BufferRecorder::notifier()
{
    return [this](HWAVEIN handle, WAVEHDR* header) {
        std::lock_guard lock(mutex_);
        reports_.push_back({ handle, header });
        arrived_.notify_all();
    };
}

bool BufferRecorder::waitFor(std::size_t count)
{
    std::unique_lock lock(mutex_);
    // Reports are never removed, so a count already reached returns at once; otherwise the size is
    // checked again after each wake-up, as one report may not be enough.
    return arrived_.wait_for(lock, kPatience, [&] { return reports_.size() >= count; });
}

std::vector<BufferReport> BufferRecorder::reports() const
{
    // The copy is made under the lock, so the caller can index it while the capture thread goes on
    // adding reports.
    std::lock_guard lock(mutex_);
    return reports_;
}

std::size_t BufferRecorder::count() const
{
    std::lock_guard lock(mutex_);
    return reports_.size();
}
