// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's wave driver: records from the PulseAudio server's default source (PipeWire's
// PulseAudio service does as well) and answers the capability queries from the server's default
// sink and source.
//
// Each open device has a connection and a capture thread of its own (pulse_capture.h); the
// thread rules of driver.h hold. The server is never started by the driver: without one, open
// and the queries fail with MMSYSERR_NODRIVER. If the server goes away or the stream fails during
// capture, the device completes its queued buffers with what they hold and later adds fail with
// MMSYSERR_NODRIVER; if it stops sending for kStallLimit while buffers wait, or for
// kWaitWithoutSound while the program waits for a buffer, the same happens with MMSYSERR_ERROR.
// No call waits for a server that stopped answering longer than kServerAnswerLimit.

#include "platform/wave/capture_driver.h"
#include "platform/wave/pulse/pulse_capture.h"
#include "platform/wave/pulse/pulse_query.h"

class PulseWaveDriver final : public CaptureDriver<PulseCapture> {
public:
    // The client names the connections and the record stream on the server, as the desktop's
    // volume control shows them.
    explicit PulseWaveDriver(WaveClient client);
    // Closes the devices still open.
    ~PulseWaveDriver() override;

    MMRESULT outputCaps(WAVEOUTCAPSA& caps) override;
    MMRESULT inputCaps(WAVEINCAPSA& caps) override;
    MMRESULT outputVolume(DWORD& volume) override;

private:
    PulseQueries queries_;
};
