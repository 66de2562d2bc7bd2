#pragma once
// A control's pixels: what a panel shows on screen, or an image's retained bitmap. The drawing
// interface draws into it with exact raster rules; the Qt side shows it unscaled.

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
    void fill(COLORREF colour);
    // New size with every pixel set to fill; negative extents count as 0.
    void reset(int width, int height, COLORREF fill);

    // Rows of 32-bit pixels 0xFFRRGGBB, width * height of them, top row first; for the Qt side.
    std::uint32_t* bits() { return pixels_.data(); }
    const std::uint32_t* bits() const { return pixels_.data(); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};
