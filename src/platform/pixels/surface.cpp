// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pixels/surface.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr RECT kNothing { 0, 0, 0, 0 };

COLORREF toColour(std::uint32_t pixel)
{
    return RGB(
        static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

} // namespace

// COLORREF is 0x00BBGGRR; the surface keeps 0xFFRRGGBB, the layout Qt paints from directly.
std::uint32_t Surface::storedPixel(COLORREF colour)
{
    return kOpaque | (static_cast<std::uint32_t>(GetRValue(colour)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

Surface::Surface(int width, int height, COLORREF fill)
    : width_(0)
    , height_(0)
    , background_(0)
{
    reset(width, height, fill);
}

COLORREF Surface::pixel(int x, int y) const
{
    return toColour(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void Surface::setPixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    setStoredColumn(x, y, y + 1, storedPixel(colour));
}

void Surface::setStoredColumn(int x, int top, int bottom, std::uint32_t pixel)
{
    const auto stride = static_cast<std::size_t>(width_);
    std::uint32_t* at = pixels_.data() + static_cast<std::size_t>(top) * stride + x;
    for (int y = top; y < bottom; ++y, at += stride)
        *at = pixel;
    if (pixel != background_)
        mayDiffer(x, top, bottom);
}

void Surface::setStoredRow(int y, int left, int right, std::uint32_t pixel)
{
    std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    std::fill(row + left, row + right, pixel);
    if (pixel != background_) {
        for (int x = left; x < right; ++x)
            mayDiffer(x, y, y + 1);
    }
}

void Surface::fill(COLORREF colour)
{
    background_ = storedPixel(colour);
    std::fill(pixels_.begin(), pixels_.end(), background_);
    std::fill(differ_.begin(), differ_.end(), Rows { height_, 0 });
}

void Surface::reset(int width, int height, COLORREF fill)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    background_ = storedPixel(fill);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, background_);
    differ_.assign(static_cast<std::size_t>(width_), Rows { height_, 0 });
}

RECT Surface::fillRect(const RECT& area, COLORREF colour)
{
    const std::uint32_t value = storedPixel(colour);
    if (value == background_)
        return fillBackground(area);
    if (area.left == 0 && area.top == 0 && area.right == width_ && area.bottom == height_) {
        fill(colour);
        return area;
    }
    // Rows that already hold the colour are left as they are and not reported: a level bar
    // drawn again at the same level then changes nothing on the screen.
    LONG top = area.bottom;
    LONG bottom = area.top;
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::uint32_t* const end = row + area.right;
        std::uint32_t* const first
            = std::find_if(row + area.left, end, [value](std::uint32_t p) { return p != value; });
        if (first == end)
            continue;
        std::fill(first, end, value);
        top = std::min(top, y);
        bottom = y + 1;
    }
    for (LONG x = area.left; x < area.right; ++x)
        mayDiffer(x, area.top, area.bottom);
    return top < bottom ? RECT { area.left, top, area.right, bottom } : kNothing;
}

// Writes the background over each column's rows of the area that may differ from it, and forgets
// what the fill covered of each column's range. Only those rows are written: around a tall peak
// beside a low trace, the rectangle bounding them all would be mostly background already.
RECT Surface::fillBackground(const RECT& area)
{
    RECT changed { area.right, area.bottom, area.left, area.top };
    const std::size_t stride = static_cast<std::size_t>(width_);
    for (LONG x = area.left; x < area.right; ++x) {
        Rows& rows = differ_[static_cast<std::size_t>(x)];
        const int top = std::max<int>(rows.top, area.top);
        const int bottom = std::min<int>(rows.bottom, area.bottom);
        if (top < bottom) {
            changed.left = std::min<LONG>(changed.left, x);
            changed.right = x + 1;
            changed.top = std::min<LONG>(changed.top, top);
            changed.bottom = std::max<LONG>(changed.bottom, bottom);
            std::uint32_t* pixel = pixels_.data() + static_cast<std::size_t>(top) * stride + x;
            for (int y = top; y < bottom; ++y, pixel += stride)
                *pixel = background_;
        }
        // A range can only lose a part at its top or bottom: a fill in its middle leaves it whole.
        if (area.top <= rows.top && area.bottom >= rows.bottom)
            rows = { height_, 0 };
        else if (area.top <= rows.top && area.bottom > rows.top)
            rows.top = area.bottom;
        else if (area.bottom >= rows.bottom && area.top < rows.bottom)
            rows.bottom = area.top;
    }
    return changed.left < changed.right ? changed : kNothing;
}

std::uint32_t* Surface::bitsToWrite(const RECT& area)
{
    for (LONG x = area.left; x < area.right; ++x)
        mayDiffer(x, area.top, area.bottom);
    return pixels_.data();
}

COLORREF Surface::background() const { return toColour(background_); }
