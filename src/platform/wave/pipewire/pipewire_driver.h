// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The native PipeWire driver: records from the graph's default source (or the source the
// desktop's settings move the stream to) as a stream of its own (pipewire_capture.h).
//
// Each open device has a connection, a loop thread and a capture thread of its own; the thread
// rules of driver.h hold. The daemon is never started by the driver: without one answering on the
// session's socket, open fails with MMSYSERR_NODRIVER. If the daemon goes away or the stream fails
// during capture, the device completes its queued buffers with what they hold and later adds fail
// with MMSYSERR_NODRIVER; if it stops sending for kStallLimit while buffers wait, or for
// kWaitWithoutSound while the program waits for a buffer, the same happens with MMSYSERR_ERROR.
// No call waits for a daemon that stopped answering longer than kServerAnswerLimit.
//
// The capability queries are not answered natively (MMSYSERR_NOTSUPPORTED): on a PipeWire desktop
// its PulseAudio service answers them (desktop_driver.h).

#include "platform/wave/capture_driver.h"
#include "platform/wave/pipewire/pipewire_capture.h"

class PipeWireWaveDriver final : public CaptureDriver<PipeWireCapture> {
public:
    // The client names the connection and the stream in the graph, as the desktop shows them.
    explicit PipeWireWaveDriver(WaveClient client);
    // Closes the devices still open.
    ~PipeWireWaveDriver() override;

    MMRESULT outputCaps(WAVEOUTCAPSA& caps) override;
    MMRESULT inputCaps(WAVEINCAPSA& caps) override;
    MMRESULT outputVolume(DWORD& volume) override;
};
