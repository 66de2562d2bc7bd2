// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One open input device of the native PipeWire driver (being written).

#include "platform/wave/capture_queue.h"
#include "platform/wave/wave_client.h"

class PipeWireCapture {
public:
    PipeWireCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient& client);
    MMRESULT open(const WAVEFORMATEX& format);
    MMRESULT start();
    CaptureQueue& queue() { return queue_; }

private:
    CaptureQueue queue_;
};
