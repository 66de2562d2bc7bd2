// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's circulation of its four buffers on an open device, for driver tests that record
// for a while: every buffer is queued once, and again each time it is reported. Failures are
// reported as GoogleTest failures of the calling test.

#include "buffer_recorder.h"
#include "capture_buffers.h"

#include "platform/wave/driver.h"

#include <chrono>
#include <cstddef>

class BufferCirculation {
public:
    // The driver, the device and the recorder it reports into must outlive the circulation.
    BufferCirculation(WaveDriver& driver, HWAVEIN handle, BufferRecorder& recorder);

    // Sets up, prepares and queues every buffer.
    void queueAll();
    // Handles each report as the program does, for the span: the buffer is unprepared and
    // queued again.
    void keepRecording(std::chrono::milliseconds span);
    // How many reports have been handled.
    std::size_t handled() const { return handled_; }

private:
    void queue(std::size_t index);

    WaveDriver& driver_;
    const HWAVEIN handle_;
    BufferRecorder& recorder_;
    CaptureBuffers buffers_;
    std::size_t handled_ = 0;
};
