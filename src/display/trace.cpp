// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/trace.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cstdint>

int traceValueCount(int plotWidth, int hScale)
{
    // In 64 bits: the product must not wrap for a very wide panel.
    const std::int64_t covered = static_cast<std::int64_t>(std::max(plotWidth, 0)) * hScale;
    return static_cast<int>(std::min<std::int64_t>(kBins, covered));
}

RECT traceEraseRect(int stripeStart, int hScale, int plotHeight)
{
    const int left = stripeStart / hScale;
    return { left, 0, left + kTraceStripePoints, plotHeight };
}

// Each stripe clears its own columns just before drawing them, so the plot never shows a blank
// frame. The device context and the red pen live only for this step; the points are built in a
// fixed buffer, nothing is allocated.
void drawTrace(TPanel& plot, std::span<const std::int32_t, kBins> plotVal, std::int32_t hScale,
    std::int32_t vDiv, bool clipping)
{
    const int height = plot.Height;
    const int baseline = height - 1;
    const int count = traceValueCount(plot.Width, hScale);
    const HWND window = plot.Handle;
    const HDC dc = GetDC(window);
    MoveToEx(dc, 0, baseline, nullptr);

    HPEN redPen = nullptr;
    HGDIOBJ previousPen = nullptr;
    if (clipping) {
        redPen = CreatePen(PS_SOLID, 0, kClippedTraceColour);
        previousPen = SelectObject(dc, redPen);
    }
    const HBRUSH white = GetStockObject(WHITE_BRUSH);

    std::array<POINT, kTraceStripePoints> points;
    for (int stripe = 0; stripe < count; stripe += kTraceStripePoints) {
        for (int j = 0; j < kTraceStripePoints; ++j) {
            const int k = stripe + j;
            points[j] = { k / hScale, baseline - plotVal[k] / vDiv };
        }
        const RECT erase = traceEraseRect(stripe, hScale, height);
        FillRect(dc, &erase, white);
        PolylineTo(dc, points.data(), kTraceStripePoints);
    }

    if (redPen) {
        SelectObject(dc, previousPen);
        DeleteObject(redPen);
    }
    ReleaseDC(window, dc);
}
