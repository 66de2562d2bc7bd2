// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The spectrum trace (Panel1): which plot values a block draws and what each stripe erases, pure
// computation callable on any thread, and the drawing step that draws them.
//
// Plot value k is drawn at column k / hScale, value v at row (plot height - 1) - v / vDiv. The
// trace goes in stripes of kTraceStripePoints values; before each stripe's polyline a rectangle
// kTraceStripePoints columns wide, from the stripe's first column, is cleared to white.

#include "dsp/analysis.h"
#include "platform/vcl/panel.h"
#include "platform/win.h"

#include <cstdint>
#include <span>

// Points per polyline, and columns cleared before each one.
inline constexpr int kTraceStripePoints = 64;
static_assert(kBins % kTraceStripePoints == 0, "the last stripe must end within the plot values");

// Pen of a block whose frame clipped (0x00BBGGRR): red. A clean block draws with the default
// black pen.
inline constexpr COLORREF kClippedTraceColour = 0x0000FF;

// The number n of plot values a block covers: kBins, or plotWidth * hScale when that is smaller
// (a narrow plot). Stripes start at 0, 64, ... while below n, and each draws all 64 of its points,
// so up to 63 points beyond n are drawn and clipped at the panel's edge.
// plotWidth: pixels, 0 or more. hScale: 1, 2 or 3.
int traceValueCount(int plotWidth, int hScale);

// The rectangle cleared before the stripe that starts at plot value stripeStart (a multiple of
// kTraceStripePoints): columns stripeStart / hScale to stripeStart / hScale + 63, rows 0 to
// plotHeight - 1.
RECT traceEraseRect(int stripeStart, int hScale, int plotHeight);

// Pipeline step, GUI thread: draws a block's plot values straight onto plot, at its size now, as
// one line from the bottom-left pixel: black, or red when the frame clipped. plotVal: the
// analysis's plot values, each 0 or above in plot units. hScale: 1, 2 or 3. vDiv: plot units per
// pixel row, above 0.
void drawTrace(TPanel& plot, std::span<const std::int32_t, kBins> plotVal, std::int32_t hScale,
    std::int32_t vDiv, bool clipping);
