// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Capture: the Start and Stop sequences and the two halves of a block's MM_WIM_DATA around the
// block pipeline. Four buffers circulate between the wave device and the window; the device fills
// them in the order queued and posts one MM_WIM_DATA per filled buffer, so the buffer a message
// reports is always bufIndex.
//
// GUI thread only, one call at a time. Failures are reported in a warning box, which runs its own
// message loop: the caller's window goes on handling MM_WIM_DATA while it is open.

#include "dsp/analysis.h"
#include "platform/wave/wave.h"
#include "platform/win.h"

#include <array>
#include <cstdint>

// Capture buffers circulating between the device and the window.
inline constexpr int kWaveBuffers = 4;
// Bytes in one capture buffer: one block of 16-bit samples.
inline constexpr DWORD kBlockBytes = kBlockSamples * sizeof(std::int16_t);

// One block of samples: the contents of one capture buffer.
using Block = std::array<std::int16_t, kBlockSamples>;

// The capture state a window keeps, zero until the first Start. The device writes into waveBuf
// through the headers while their buffers are queued.
struct WaveCapture {
    std::array<Block, kWaveBuffers> waveBuf {}; // buffer i: row i
    std::int32_t bufIndex {}; // 0 .. 3: the buffer whose return is expected next
    std::int32_t recording {}; // 1 while the input device is open and capturing
    HWAVEIN hWaveIn {};
    std::array<WAVEHDR, kWaveBuffers> waveHdr {}; // header i describes buffer i
};

// Start: does nothing while recording. Opens the default input for 44,100 Hz 16-bit mono with
// MM_WIM_DATA posted to window, copies buffer 3 as it stands into previousBlock (the older half of
// the first frame), queues the four buffers from bufIndex 0 and starts recording. A failed open
// shows the device's error text; a failed queueing or start shows its box and closes the device
// again. recording is 1 only after a complete start.
void startCapture(WaveCapture& capture, HWND window, Block& previousBlock);

// Stop: does nothing while not recording. Waits until the device has filled every queued buffer
// (up to four block times; a silent device is given up as lost after half a second), then closes
// it. The messages of those buffers arrive afterwards and only advance bufIndex.
void stopCapture(WaveCapture& capture);

// The first half of a block's message: waits until buffer bufIndex is back from the device.
// Returns the block to hand to the pipeline while recording, else null (a message that arrives
// after Stop; requeueBlock then only advances bufIndex).
const Block* reclaimBlock(WaveCapture& capture);

// The second half, after the pipeline: while recording queues buffer bufIndex again. A failed
// queueing (the device lost, its server gone) ends recording as Stop does, and before its one
// box, so the messages handled while the box is open find capture stopped; bufIndex then stays.
// Otherwise bufIndex moves on to the next buffer.
void requeueBlock(WaveCapture& capture);
