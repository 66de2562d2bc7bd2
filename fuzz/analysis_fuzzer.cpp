// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Any two blocks of samples on any vertical scale of the menu, through the block analysis: the
// results must stay within the ranges the display relies on, whatever the sound card delivers.
//
// Input: one byte choosing the scale, then up to two blocks of native-endian 16-bit samples, the
// older block first; samples the input does not reach are zero.

#include "dsp/analysis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Every code the window's vScale can hold: the menu's choices.
constexpr std::array<int32_t, 8> kMenuScales { kLinearScaleX1, kLinearScaleX2, kLinearScaleX4,
    kLinearScaleX8, kLinearScaleX16, kLinearScaleX32, kSquareRootScale, kLogarithmicScale };

constexpr int32_t kSampleMax = 32767;
constexpr int32_t kSampleMin = -32768;
constexpr int32_t kFramePointMax = 4095;
constexpr int32_t kFramePointMin = -4096;
// The logarithmic scale's magnitude floor of 0.01 plots here: nothing on it is lower.
constexpr int32_t kLogarithmicPlotFloor = 957;
// A range of 1 (or 0) is the quietest level: 20 * log10(1 / 65536), just above this.
constexpr float kQuietestLevelDb = -96.33f;

// Built once: the analysis only reads them.
struct Tables {
    Tables()
        : engine(kFftBits)
    {
        fillHanning(hanning.data());
    }
    fft engine;
    std::array<int32_t, kFrameSamples> hanning {};
};

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Tables tables;
    if (size == 0)
        return 0;
    const int32_t vScale = kMenuScales[data[0] % kMenuScales.size()];
    std::array<int16_t, kFrameSamples> samples {}; // the older block, then the newer
    std::memcpy(samples.data(), data + 1, std::min(size - 1, sizeof samples));
    const auto older = std::span(samples).first<kBlockSamples>();
    const auto newer = std::span(samples).last<kBlockSamples>();

    static std::array<cpx, kFrameSamples> frame;
    static std::array<cpx, kFrameSamples> spectrum;
    static std::array<int32_t, kBins> plotVal;
    const FramePeaks peaks = assembleFrame(older, newer, tables.hanning, frame);
    const float level = analyseFrame(tables.engine, frame, vScale, peaks, spectrum, plotVal);

    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    require(peaks.peakMax == *highest, "peakMax is the largest sample");
    require(peaks.peakMin == *lowest, "peakMin is the smallest sample");
    require(peaks.peakMin <= peaks.peakMax, "peakMin <= peakMax");
    require(peaks.clipping == (*highest == kSampleMax || *lowest == kSampleMin),
        "clipping exactly when an extreme is at full scale");
    for (const cpx& point : frame) {
        require(point.re >= kFramePointMin && point.re <= kFramePointMax, "frame re in range");
        require(point.im == 0, "frame im is 0");
    }
    const int32_t plotFloor = vScale == kLogarithmicScale ? kLogarithmicPlotFloor : 0;
    for (const int32_t value : plotVal)
        require(value >= plotFloor, "plot value above the scale's floor");
    require(level >= kQuietestLevelDb && level < 0.0f, "level between -96.33 dB and 0 dB");
    return 0;
}
