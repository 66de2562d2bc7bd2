// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pixel rules of the drawing interface, on a Surface and free of any window system, so that
// they can be tested on their own. Coordinates are pixels, origin at the surface's top-left pixel,
// x to the right, y downwards; any 32-bit coordinate is allowed, also far outside the surface.
// Each function returns the area whose pixels it may have changed (left/top included,
// right/bottom excluded), or an empty rectangle (all zero) when it changed nothing: nothing of it
// lies on the surface, or it filled with the surface's background where that is all there was.

#include "platform/pixels/surface.h"
#include "platform/win.h"

#include <cstdint>
#include <span>

namespace raster {

// True when the rectangle holds no pixel (right <= left or bottom <= top).
inline bool isEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }
// The part of the rectangle [left, right) x [top, bottom) that lies on the surface.
RECT clip(const Surface& surface, std::int64_t left, std::int64_t top, std::int64_t right,
    std::int64_t bottom);

// Fills the columns left .. right - 1 of the rows top .. bottom - 1; nothing when right <= left
// or bottom <= top. Row by row, and with the background colour only over the rows that may
// differ from it (see Surface).
RECT fillRect(Surface& surface, const RECT& rect, COLORREF colour);

// A one-pixel Bresenham line from `from` up to but excluding `to`. Along the major axis (the
// longer of |dx| and |dy|, x on a tie) step i = 0 .. n - 1 is one pixel; the minor coordinate
// moves by i * minor / major rounded to nearest, halves away from the start point. Only the steps
// that fall on the surface are visited, so the cost is bounded by the surface, not the line, and
// they are drawn without a bounds check per pixel.
RECT drawLine(Surface& surface, POINT from, POINT to, COLORREF colour);

// drawLine with the colour in its stored form (Surface::storedPixel).
RECT drawStoredLine(Surface& surface, POINT from, POINT to, std::uint32_t pixel);

// The lines from `from` to the first point, from there to the next and on, each drawn as
// drawLine draws it; calls painted(const RECT&) with each one's area, and returns the last point,
// or `from` when there are none. A plotted trace is hundreds of lines a pixel or so across: each
// costs a call, and what they painted can be gathered at the cost of a few comparisons.
template <class Painted>
POINT drawPolyline(
    Surface& surface, POINT from, std::span<const POINT> points, COLORREF colour, Painted painted)
{
    const std::uint32_t pixel = Surface::storedPixel(colour);
    for (const POINT to : points) {
        painted(drawStoredLine(surface, from, to, pixel));
        from = to;
    }
    return from;
}

} // namespace raster
