// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The two rulers that frame the plot: the vertical tick ruler (Image1, left of the plot, marking
// plot units) and the frequency ruler (Image2, below the plot). Both are monochrome bitmaps drawn
// once and shown by their images. The drawing functions run on the GUI thread; the others are pure
// computation, callable on any thread.

#include "platform/vcl/image.h"

#include <cstdint>

// The vertical ruler's bitmap: Image1's size in the form description, fixed at its first drawing.
inline constexpr int kVerticalRulerWidth = 16;
inline constexpr int kVerticalRulerRows = 1200;
// The frequency ruler's bitmap: Image2's size in the form description. Its fill always spans the
// whole kFreqRulerWidth columns, whatever width Image2 has later.
inline constexpr int kFreqRulerWidth = 1600;
inline constexpr int kFreqRulerRows = 33;

// Vertical ruler: a tick every kPlotTickStep plot units from 0 while below kPlotTickEnd, long ones
// every kPlotLongTickStep. A tick for value v stands on bitmap row kVerticalRulerRows - v / vDiv
// (so the tick for 0 falls just below the bitmap).
inline constexpr int kPlotTickStep = 1000;
inline constexpr int kPlotLongTickStep = 10000;
inline constexpr int kPlotTickEnd = 32768;

// Frequency ruler: a tick every kFreqTickStepHz from 0 Hz up to and including kFreqTickEndHz, a
// long tick with a "%ikHz" label every kFreqLabelStepHz. At the strongest compression only the
// even kHz are labelled, since the labels would touch.
inline constexpr int kFreqTickStepHz = 100;
inline constexpr int kFreqLabelStepHz = 1000;
inline constexpr int kFreqTickEndHz = 22100;

// The plot column (counted from the plot's left edge, before Image1's width is added) at which
// frequency hz is drawn at compression hScale (1, 2 or 3): hz * 4096 / 44,100 / hScale, truncated.
int freqRulerColumn(int hz, int hScale);

// The bitmap row Image1 should show at its top, so that the tick for plot value v stands level
// with the trace's row for v: the trace puts v at plot row (plotHeight - 1) - v / vDiv and the
// ruler at bitmap row kVerticalRulerRows - v / vDiv. plotHeight: Panel1's height in pixels (Image1
// has the same height and top). The result is negative for a plot taller than the bitmap.
int verticalRulerTopRow(int plotHeight);

// Construction step: draws the vertical ruler into ruler's bitmap for vDiv plot units per pixel
// row. The first use of the image's canvas creates the bitmap at the image's size (16 x 1200 as
// designed: kVerticalRulerWidth x kVerticalRulerRows), which it keeps for good.
void drawVerticalRuler(TImage& ruler, std::int32_t vDiv);

// Redraws the whole frequency ruler into ruler's bitmap for compression hScale (1, 2 or 3), at
// construction and after each change of the horizontal scale. plotLeft: the bitmap column of the
// plot's column 0, which the layout gives as the vertical ruler's width, since the frequency
// ruler starts at the vertical ruler's left edge.
void drawFreqScale(TImage& ruler, int plotLeft, std::int32_t hScale);
