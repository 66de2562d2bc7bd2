// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A control's pixels: what a panel shows on screen, or an image's retained bitmap. The drawing
// interface draws into it with exact raster rules; the Qt side shows it unscaled. GUI thread only.
//
// Besides its pixels the surface knows its background: the colour of its last fill (or reset),
// and for every column the rows that may hold another colour. Filling with the background colour
// then writes only those rows, so erasing a thin trace from a large white plot costs what the
// trace covered, not the plot's area. Every write goes through the members below, which keep that
// knowledge true: a row outside a column's range always holds the background colour.

#include "platform/win.h"

#include <cstdint>
#include <vector>

class Surface {
public:
    Surface(int width, int height, COLORREF fill);

    int width() const { return width_; }
    int height() const { return height_; }

    // The colour at (x, y); x in 0 .. width - 1, y in 0 .. height - 1.
    COLORREF pixel(int x, int y) const;
    // Sets one pixel; points outside the surface are ignored.
    void setPixel(int x, int y, COLORREF colour);
    // Every pixel to the colour, which becomes the background.
    void fill(COLORREF colour);
    // New size with every pixel set to fill, the background; negative extents count as 0.
    void reset(int width, int height, COLORREF fill);

    // Fills the columns area.left .. right - 1 of the rows area.top .. bottom - 1; the area must
    // lie on the surface and hold at least one pixel. Returns the part whose pixels may have
    // changed, which may be smaller than the area or empty (all zero): with the background colour
    // only the rows that may differ from it are written, and with another colour rows that
    // already hold it all are left alone.
    RECT fillRect(const RECT& area, COLORREF colour);

    // The stored form of a colour, for the runs below.
    static std::uint32_t storedPixel(COLORREF colour);

    // Sets a run of pixels known to lie on the surface to a stored colour, with no bounds check:
    // rows top .. bottom - 1 of column x, or columns left .. right - 1 of row y; at least one
    // pixel. For the runs of a line already clipped to the surface.
    void setStoredColumn(int x, int top, int bottom, std::uint32_t pixel);
    void setStoredRow(int y, int left, int right, std::uint32_t pixel);

    // Rows of 32-bit pixels 0xFFRRGGBB, width * height of them, top row first; for the Qt side.
    const std::uint32_t* bits() const { return pixels_.data(); }
    // The same pixels for a writer that changes only pixels within area (on the surface, given as
    // for fillRect), such as a text painter clipped to it.
    std::uint32_t* bitsToWrite(const RECT& area);

    // The background colour and, for column x, the rows top .. bottom - 1 that may differ from it
    // (top >= bottom when none may): what fills with the background colour rely on, for tests.
    COLORREF background() const;
    struct Rows {
        int top;
        int bottom;
    };
    Rows mayDifferRows(int x) const { return differ_[static_cast<std::size_t>(x)]; }

private:
    // Rows top .. bottom - 1 of column x may now hold a colour other than the background.
    void mayDiffer(int x, int top, int bottom)
    {
        Rows& rows = differ_[static_cast<std::size_t>(x)];
        if (top < rows.top)
            rows.top = top;
        if (bottom > rows.bottom)
            rows.bottom = bottom;
    }
    RECT fillBackground(const RECT& area);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t background_;
    std::vector<Rows> differ_;
};
