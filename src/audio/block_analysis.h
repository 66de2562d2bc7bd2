// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The frame of each block the device returns, on the capture side of the pipeline. GUI thread,
// inside a block's MM_WIM_DATA; nothing is allocated.

#include "audio/capture.h"
#include "dsp/analysis.h"

#include <array>
#include <cstdint>
#include <span>

// What the block pipeline makes of one block, from its frame to the level, for the window to keep
// in fixed storage, so that no block allocates.
struct BlockResults {
    std::array<cpx, kFrameSamples> frame {}; // the previous block and this one, windowed
    std::array<cpx, kFrameSamples> spectrum {}; // the frame's transform: working storage
    std::array<std::int32_t, kBins> plotVal {}; // plot units, on the window's vertical scale
    FramePeaks peaks {};
    float levelDb {}; // peak-to-peak level in dB, -96.33 ... 0
};

// Windows previousBlock followed by block into frame (see assembleFrame) and returns the frame's
// peaks; then copies block into previousBlock, the older half of the next frame. The copy is
// needed because block's buffer goes back to the device, which may be writing into it by the time
// the next frame is assembled. hanning: the window table of fillHanning. frame: completely
// overwritten.
FramePeaks assembleBlockFrame(Block& previousBlock, const Block& block,
    std::span<const std::int32_t, kFrameSamples> hanning, std::span<cpx, kFrameSamples> frame);
