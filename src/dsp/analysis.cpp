// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"

#include "dsp/bin_plot.h"

#include <cmath>

namespace {

// The level is relative to the full swing of a 16-bit sample, -32768 ... 32767.
constexpr double kFullSwing = 65536.0;

} // namespace

float levelDb(int32_t peakMax, int32_t peakMin)
{
    const int32_t range = peakMax == peakMin ? 1 : peakMax - peakMin;
    return static_cast<float>(kDbPerDecade * std::log10(range / kFullSwing));
}

float analyseFrame(const fft& engine, std::span<const cpx, kFrameSamples> frame, int32_t vScale,
    const FramePeaks& peaks, std::span<cpx, kFrameSamples> spectrum,
    std::span<int32_t, kBins> plotVal)
{
    engine.transform(frame.data(), spectrum.data());
    plotBins(spectrum.data(), kBins, vScale, plotVal.data());
    return levelDb(peaks.peakMax, peaks.peakMin);
}
