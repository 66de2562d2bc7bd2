// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"
#include "dsp/cpu_features.h"
#include "dsp/frame_kernels.h"

#include <algorithm>
#include <limits>

namespace {

// Turns an older and a newer block of 16-bit samples into one frame of complex points, each a
// windowed sample with an imaginary part of 0. assembleFrame chooses the kernel path once and runs
// it on both blocks, passing the same peaks along, so the extremes cover the whole frame.
constexpr int32_t kSampleMax = std::numeric_limits<int16_t>::max();
constexpr int32_t kSampleMin = std::numeric_limits<int16_t>::min();

enum class WindowPath { scalar, avx2 };

// The fastest first.
constexpr PathNeed<WindowPath> kWindowPaths[] = { { WindowPath::avx2, InstructionSet::avx2 },
    { WindowPath::scalar, InstructionSet::portable } };

// framekernels::windowBlock by path, which this processor must run.
void windowBlock(WindowPath path, std::span<const int16_t, kBlockSamples> samples,
    const int32_t* weights, cpx* points, FramePeaks& peaks)
{
#if defined(__x86_64__)
    switch (path) {
    case WindowPath::scalar:
        break;
    case WindowPath::avx2:
        framekernels::windowBlockAvx2(
            samples.data(), weights, kBlockSamples, points, peaks.peakMax, peaks.peakMin);
        return;
    }
#else
    (void)path;
#endif
    // Reached by the scalar path, and by every build for another processor family.
    framekernels::windowBlock(
        samples.data(), weights, kBlockSamples, points, peaks.peakMax, peaks.peakMin);
}

} // namespace

void framekernels::windowBlock(const int16_t* samples, const int32_t* weights, int32_t count,
    cpx* points, int32_t& peakMax, int32_t& peakMin)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sample = samples[i];
        // The shift rounds down, not towards zero: -32768 * 65534 is -4095.875 * 2^19 and gives
        // -4096.
        points[i] = { (sample * weights[i]) >> kWindowShift, 0 };
        peakMax = std::max(peakMax, sample);
        peakMin = std::min(peakMin, sample);
    }
}

FramePeaks assembleFrame(std::span<const int16_t, kBlockSamples> older,
    std::span<const int16_t, kBlockSamples> newer, std::span<const int32_t, kFrameSamples> hanning,
    std::span<cpx, kFrameSamples> frame)
{
    // The extremes start reversed, so the first sample replaces both: 5 gives a maximum and a
    // minimum of 5.
    FramePeaks peaks { kSampleMin, kSampleMax, false };
    const WindowPath path = fastestOf(kWindowPaths);
    windowBlock(path, older, hanning.data(), frame.data(), peaks);
    windowBlock(path, newer, hanning.data() + kBlockSamples, frame.data() + kBlockSamples, peaks);
    // Valid only after both blocks: one sample at either limit of the 16-bit range marks the
    // frame.
    peaks.clipping = peaks.peakMax == kSampleMax || peaks.peakMin == kSampleMin;
    return peaks;
}
