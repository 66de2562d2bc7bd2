/*
 * Holds a pixel grid as one row-major array, converting between COLORREF and the stored layout on
 * each write and read. setPixel drops points outside the grid, while pixel does no check and
 * relies on its caller.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// COLORREF is 0x00BBGGRR; the surface keeps 0xFFRRGGBB, the layout Qt paints from directly.
std::uint32_t toPixel(COLORREF colour)
{
    // RGB(255, 128, 0) is 0x000080FF as a COLORREF and is stored as 0xFFFF8000.
    return kOpaque | (static_cast<std::uint32_t>(GetRValue(colour)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

COLORREF toColour(std::uint32_t pixel)
{
    return RGB(
        static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

} // namespace

Surface::Surface(int width, int height, COLORREF fill)
    : width_(0)
    , height_(0)
{
    reset(width, height, fill);
}

COLORREF Surface::pixel(int x, int y) const
{
    // Widened before multiplying so that a large surface cannot overflow int; at width 10, (3, 2)
    // is index 23.
    return toColour(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void Surface::setPixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = toPixel(colour);
}

void Surface::fill(COLORREF colour) { std::fill(pixels_.begin(), pixels_.end(), toPixel(colour)); }

void Surface::reset(int width, int height, COLORREF fill)
{
    // A negative extent would turn into a huge element count below.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, toPixel(fill));
}
