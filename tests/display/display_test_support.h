// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers shared by the display tests: comparing and printing rectangles, and reading surfaces.

#include "platform/pixels/surface.h"
#include "platform/win.h"

#include <ostream>

// Found by argument-dependent lookup from the assertions.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace display_test {

// A colour none of the drawing uses: painted first, it shows which pixels a step left alone.
inline constexpr COLORREF kMarker = 0x00305070;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;

// How many pixels of column x (rows top .. bottom - 1) have the colour.
inline int countInColumn(const Surface& s, int x, COLORREF colour, int top = 0, int bottom = -1)
{
    if (bottom < 0)
        bottom = s.height();
    int count = 0;
    for (int y = top; y < bottom; ++y)
        count += s.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// How many pixels of the whole surface have the colour.
inline int countAll(const Surface& s, COLORREF colour)
{
    int count = 0;
    for (int x = 0; x < s.width(); ++x)
        count += countInColumn(s, x, colour);
    return count;
}

} // namespace display_test
