// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dsp/fft.h"
#include "dsp/formulas.h"

#include <cstdint>
#include <span>

// Block analysis: turns the two newest capture blocks into what the display shows for them.
//
// Every function here is pure computation on the caller's buffers: no state is kept between
// blocks, nothing is allocated, and no buffer is owned. The program calls them on the GUI thread,
// once per block, in the order assembleFrame, then analyseFrame; they are safe on any thread that
// owns the buffers it passes.

// Samples (16-bit mono) in one capture block.
inline constexpr int32_t kBlockSamples = 2048;
// Points in one frame: the previous block followed by the newest one.
inline constexpr int32_t kFrameSamples = 2 * kBlockSamples;
// log2 of kFrameSamples: the size of the engine analyseFrame needs.
inline constexpr int32_t kFftBits = 12;
static_assert(1 << kFftBits == kFrameSamples);
// Frequency bins shown, and plot values per block: bin k is k * 44100 / 4096 Hz, 0 ... 22,039 Hz.
inline constexpr int32_t kBins = kFrameSamples / 2;

// The vertical scales' codes, binMagnitude and plotValue: see formulas.h.

// Fills the window table: kFrameSamples entries, each (1 - cos(2 * pi * i / 4096)) * 32767
// truncated toward zero (a periodic Hann window at twice the usual weight), values 0 ... 65534.
// hanning: caller's array of kFrameSamples entries, completely overwritten.
void fillHanning(int32_t* hanning);

// Extremes of a frame's raw samples, and whether any of them is at full scale.
struct FramePeaks {
    int32_t peakMax; // largest raw sample, -32768 ... 32767
    int32_t peakMin; // smallest raw sample, never above peakMax
    bool clipping; // true exactly when peakMax is 32767 or peakMin is -32768
};

// Windows the two newest blocks into frame: older first (frame points 0 ... 2047), then newer
// (points 2048 ... 4095). Point i gets re = (sample * hanning[i]) >> 19 (floor division by 2^19,
// so -4096 ... 4095) and im = 0. The peaks are taken over the 4096 raw, unwindowed samples.
// older, newer: only read. hanning: the table of fillHanning. frame: completely overwritten.
FramePeaks assembleFrame(std::span<const int16_t, kBlockSamples> older,
    std::span<const int16_t, kBlockSamples> newer, std::span<const int32_t, kFrameSamples> hanning,
    std::span<cpx, kFrameSamples> frame);

// Transforms frame into spectrum with engine (which must have kFftBits bits), turns the
// magnitudes of bins 0 ... kBins - 1 into plot values on the scale vScale (see plotValue), and
// returns the peak-to-peak level of the peaks in dB (see levelDb).
// frame: only read. spectrum: completely overwritten (only bins 0 ... kBins - 1 mean anything
// to the display). plotVal: completely overwritten, each 0 or above in plot units.
float analyseFrame(const fft& engine, std::span<const cpx, kFrameSamples> frame, int32_t vScale,
    const FramePeaks& peaks, std::span<cpx, kFrameSamples> spectrum,
    std::span<int32_t, kBins> plotVal);

// Peak-to-peak level in dB relative to a swing of 65536: 20 * log10(range / 65536), with
// range = peakMax - peakMin, or 1 when that is 0. peakMin <= peakMax, both -32768 ... 32767.
// Result -96.3296 ... -0.000133, rounded to single precision.
float levelDb(int32_t peakMax, int32_t peakMin);
