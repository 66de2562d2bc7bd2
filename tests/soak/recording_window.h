// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A recording main window fed chosen blocks, for the long-run and window-size tests: the blocks
// it is fed, and what shows that a block reached the screen.

#include "display/level_bar.h"
#include "display/trace.h"
#include "form1_fixture.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soak {

// A colour no drawing step uses: put on a pixel that every drawn block paints over.
inline constexpr COLORREF kMarker = 0x00305070;
inline constexpr COLORREF kBlack = 0x000000;

// A sine of the amplitude whose frequency is the centre of the band.
inline std::vector<std::int16_t> toneBlock(int band, double amplitude)
{
    std::vector<std::int16_t> samples(kBlockSamples);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double phase = 2.0 * std::numbers::pi * band * static_cast<double>(n) / kFrameSamples;
        samples[n] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return samples;
}

// Samples from a fixed pseudo-random sequence over the whole 16-bit range.
inline std::vector<std::int16_t> noiseBlock(std::uint32_t seed)
{
    std::vector<std::int16_t> samples(kBlockSamples);
    std::uint32_t state = seed;
    for (std::int16_t& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(state >> 16);
    }
    return samples;
}

// Quiet and loud, tonal and broad, and full scale: every colour and extent the displays have.
inline std::vector<std::vector<std::int16_t>> varietyOfBlocks()
{
    constexpr double kFullScale = 32767.0;
    return {
        std::vector<std::int16_t>(kBlockSamples, 0),
        toneBlock(100, 8000.0),
        toneBlock(1500, 300.0),
        toneBlock(37, kFullScale), // clips: the frame holds +32767
        noiseBlock(1),
        toneBlock(700, 16384.0),
    };
}

// Marks the pixels the level bar and the trace paint on every block: Panel2's first lit-or-unlit
// pixel (1, 1) and Panel1's bottom-left pixel, where the trace always starts.
inline void markDrawnPixels(TForm1& form)
{
    form.Panel2->surface().setPixel(1, 1, kMarker);
    Surface& plot = form.Panel1->surface();
    plot.setPixel(0, plot.height() - 1, kMarker);
}

// Whether both marked pixels now show a block's drawing: the bar's green or black, and the
// trace's black or red. A plot with no pixels has nothing to show.
inline bool drawnOverMarks(const TForm1& form)
{
    const COLORREF bar = form.Panel2->surface().pixel(1, 1);
    const bool barDrawn = bar == kLevelBarGreen || bar == kLevelBarBlack;
    const Surface& plot = form.Panel1->surface();
    if (plot.width() == 0 || plot.height() == 0)
        return barDrawn;
    const COLORREF start = plot.pixel(0, plot.height() - 1);
    return barDrawn && (start == kBlack || start == kClippedTraceColour);
}

} // namespace soak
