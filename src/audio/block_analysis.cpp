// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/block_analysis.h"

FramePeaks assembleBlockFrame(Block& previousBlock, const Block& block,
    std::span<const std::int32_t, kFrameSamples> hanning, std::span<cpx, kFrameSamples> frame)
{
    const FramePeaks peaks = assembleFrame(previousBlock, block, hanning, frame);
    // Must follow assembleFrame: copied earlier, this block would fill both halves of the frame
    // and the older one would be lost.
    previousBlock = block;
    return peaks;
}
