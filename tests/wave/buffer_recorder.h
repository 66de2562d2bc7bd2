// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Collects a driver's reports of filled buffers, from whichever thread makes them, for a test to
// wait for and check.

#include "platform/wave/driver.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

struct BufferReport {
    HWAVEIN handle;
    WAVEHDR* header;
};

class BufferRecorder {
public:
    BufferRecorder();
    // The notifier to give the driver; it refers to this recorder, which must outlive the device.
    WaveBufferDone notifier();
    // Waits until at least count reports have come. False when they have not come within a
    // generous limit, which only keeps a broken driver from hanging the test.
    bool waitFor(std::size_t count);
    std::vector<BufferReport> reports() const;
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<BufferReport> reports_;
};
