// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pixels/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr RECT kNothing { 0, 0, 0, 0 };

// One axis of a line: its start, its direction (+1 or -1) and its length in pixels.
struct Axis {
    std::int64_t start;
    std::int64_t step;
    std::uint64_t length;
};

Axis axis(LONG from, LONG to)
{
    const std::int64_t delta = static_cast<std::int64_t>(to) - from;
    return { from, delta < 0 ? -1 : 1, static_cast<std::uint64_t>(delta < 0 ? -delta : delta) };
}

// Offset along the minor axis at major step i: i * minor / major rounded half up. Exact for any
// lengths below 2^32: i * minor fits 64 bits, and the rounding is done on the remainder.
std::uint64_t minorOffset(std::uint64_t i, std::uint64_t minor, std::uint64_t major)
{
    const std::uint64_t product = i * minor;
    const std::uint64_t whole = product / major;
    const std::uint64_t remainder = product % major;
    return whole + (2 * remainder + major) / (2 * major);
}

// The first step in [low, high) whose minor offset reaches `offset`, or high when none does. The
// offset never falls as the step grows, so a binary search finds it.
std::uint64_t firstStepReaching(std::uint64_t offset, std::uint64_t low, std::uint64_t high,
    std::uint64_t minor, std::uint64_t major)
{
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (minorOffset(middle, minor, major) >= offset)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Narrows the steps [first, last) to those whose coordinate start + step * offset(i) on this axis
// lies in [0, size), given that offset(i) never falls as i grows. `firstReaching` maps a wanted
// offset to the first step of [first, last) reaching it.
template <typename FirstReaching>
void clipSteps(const Axis& line, std::int64_t size, FirstReaching firstReaching,
    std::uint64_t& first, std::uint64_t& last)
{
    // Offsets that keep the coordinate on the surface: [lowOffset, highOffset].
    std::int64_t lowOffset = 0;
    std::int64_t highOffset = 0;
    if (line.step > 0) {
        lowOffset = -line.start;
        highOffset = size - 1 - line.start;
    } else {
        lowOffset = line.start - (size - 1);
        highOffset = line.start;
    }
    if (highOffset < 0 || highOffset < lowOffset) {
        last = first;
        return;
    }
    if (lowOffset > 0)
        first = std::max(first, firstReaching(static_cast<std::uint64_t>(lowOffset)));
    last = std::min(last, firstReaching(static_cast<std::uint64_t>(highOffset) + 1));
}

bool onSurface(const Surface& surface, POINT point)
{
    return point.x >= 0 && point.y >= 0 && point.x < surface.width() && point.y < surface.height();
}

// Writes a run of a line's pixels: along the major axis from `runFirst` to `runLast` (both
// included, either way round), at `across` on the minor axis. A run of an x-major line lies in
// one row, any other in one column.
void writeRun(
    Surface& surface, bool xMajor, int runFirst, int runLast, int across, std::uint32_t pixel)
{
    const int low = std::min(runFirst, runLast);
    const int high = std::max(runFirst, runLast) + 1;
    if (xMajor)
        surface.setStoredRow(across, low, high, pixel);
    else
        surface.setStoredColumn(across, low, high, pixel);
}

// The area a line painted, from its first and last pixels: it runs one way on each axis, so
// those two span it.
RECT spanned(POINT first, POINT last)
{
    return { std::min(first.x, last.x), std::min(first.y, last.y), std::max(first.x, last.x) + 1,
        std::max(first.y, last.y) + 1 };
}

POINT toPoint(bool xMajor, int along, int across)
{
    return xMajor ? POINT { along, across } : POINT { across, along };
}

// Whether a line from `from` to `to` lies on the surface and moves at most one pixel across, as
// each step of a plotted trace does: it is drawn as one run, or as two that meet halfway.
bool isShortStep(const Surface& surface, POINT from, POINT to)
{
    if (!onSurface(surface, from) || !onSurface(surface, to))
        return false;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    return std::min(dx, dy) <= 1 && std::max(dx, dy) > 0;
}

// A short step (see isShortStep), with none of the general walk's set-up. With one pixel across,
// the minor coordinate moves at the first step i where i / n rounds to one: i = ceil(n / 2), the
// half going away from the start.
RECT drawShortStep(Surface& surface, POINT from, POINT to, std::uint32_t pixel)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int majorDelta = xMajor ? dx : dy;
    const int minorDelta = xMajor ? dy : dx;
    const int steps = std::abs(majorDelta);
    const int majorStep = majorDelta < 0 ? -1 : 1;
    const int moveAt = minorDelta == 0 ? steps : (steps + 1) / 2;
    const int firstAlong = xMajor ? from.x : from.y;
    const int lastAlong = firstAlong + majorStep * (steps - 1);
    const int across = xMajor ? from.y : from.x;
    writeRun(surface, xMajor, firstAlong, firstAlong + majorStep * (moveAt - 1), across, pixel);
    if (moveAt == steps)
        return spanned(from, toPoint(xMajor, lastAlong, across));
    writeRun(
        surface, xMajor, firstAlong + majorStep * moveAt, lastAlong, across + minorDelta, pixel);
    return spanned(from, toPoint(xMajor, lastAlong, across + minorDelta));
}

// Any line, clipped to the surface: the steps that fall on it are found first, then walked in
// runs.
RECT drawAnyLine(Surface& surface, POINT from, POINT to, std::uint32_t pixel)
{
    const Axis horizontal = axis(from.x, to.x);
    const Axis vertical = axis(from.y, to.y);
    const bool xMajor = horizontal.length >= vertical.length;
    const Axis& major = xMajor ? horizontal : vertical;
    const Axis& minor = xMajor ? vertical : horizontal;
    const std::int64_t majorSize = xMajor ? surface.width() : surface.height();
    const std::int64_t minorSize = xMajor ? surface.height() : surface.width();
    if (major.length == 0)
        return kNothing;

    std::uint64_t first = 0;
    std::uint64_t last = major.length;
    // Every pixel of a line lies between its end points on both axes, so a line between two
    // points of the surface needs no clipping.
    if (!onSurface(surface, from) || !onSurface(surface, to)) {
        // The major coordinate is start + step * i: its offset is the step number itself.
        clipSteps(
            major, majorSize, [&](std::uint64_t offset) { return std::min(offset, major.length); },
            first, last);
        if (first >= last)
            return kNothing;
        clipSteps(
            minor, minorSize,
            [&](std::uint64_t offset) {
                return firstStepReaching(offset, first, last, minor.length, major.length);
            },
            first, last);
        if (first >= last)
            return kNothing;
    }

    const auto pixelAt = [&](std::uint64_t i) {
        const std::int64_t along = major.start + major.step * static_cast<std::int64_t>(i);
        const std::int64_t across = minor.start
            + minor.step * static_cast<std::int64_t>(minorOffset(i, minor.length, major.length));
        return POINT { static_cast<LONG>(xMajor ? along : across),
            static_cast<LONG>(xMajor ? across : along) };
    };
    // From the first visible step on, the minor offset advances by a running remainder instead of
    // a division per pixel: offset(i) = floor((2 i minor + major) / (2 major)), and every step adds
    // 2 minor to the numerator. Every step from first to last lies on the surface.
    const std::uint64_t twiceMajor = 2 * major.length;
    const std::uint64_t twiceMinor = 2 * minor.length;
    POINT start = from;
    std::uint64_t remainder = major.length;
    if (first > 0) {
        start = pixelAt(first);
        remainder = (2 * (first * minor.length % major.length) + major.length) % twiceMajor;
    }
    // The pixels come in runs along the major axis, each ending where the minor coordinate moves:
    // a run lies in one row (x major) or one column, and is written at once, its bookkeeping with
    // it, instead of pixel by pixel.
    const int majorStep = static_cast<int>(major.step);
    const int minorStep = static_cast<int>(minor.step);
    int along = xMajor ? start.x : start.y;
    int across = xMajor ? start.y : start.x;
    int runStart = along;
    // Each step adds 2 minor to the remainder, and the minor coordinate moves after the step that
    // takes it to 2 major or more: so a run's length is known from the remainder at its start,
    // and a steep or flat line costs a division per run, not a step per pixel.
    for (std::uint64_t i = first; i < last;) {
        const std::uint64_t stepsLeft = last - i;
        const std::uint64_t stepsToMove = twiceMinor == 0
            ? stepsLeft + 1
            : (twiceMajor - remainder + twiceMinor - 1) / twiceMinor;
        if (stepsToMove > stepsLeft) {
            along += majorStep * static_cast<int>(stepsLeft);
            break;
        }
        along += majorStep * static_cast<int>(stepsToMove - 1);
        writeRun(surface, xMajor, runStart, along, across, pixel);
        remainder = remainder + stepsToMove * twiceMinor - twiceMajor;
        across += minorStep;
        along += majorStep;
        runStart = along;
        i += stepsToMove;
    }
    const bool lastRunOpen = runStart != along;
    if (lastRunOpen)
        writeRun(surface, xMajor, runStart, along - majorStep, across, pixel);
    const int lastAlong = along - majorStep;
    const int lastAcross = lastRunOpen ? across : across - minorStep;
    return spanned(start, toPoint(xMajor, lastAlong, lastAcross));
}

} // namespace

namespace raster {

RECT clip(const Surface& surface, std::int64_t left, std::int64_t top, std::int64_t right,
    std::int64_t bottom)
{
    const auto within = [](std::int64_t value, int size) {
        return static_cast<LONG>(std::clamp<std::int64_t>(value, 0, size));
    };
    const RECT clipped { within(left, surface.width()), within(top, surface.height()),
        within(right, surface.width()), within(bottom, surface.height()) };
    return isEmpty(clipped) ? kNothing : clipped;
}

RECT fillRect(Surface& surface, const RECT& rect, COLORREF colour)
{
    const RECT clipped = clip(surface, rect.left, rect.top, rect.right, rect.bottom);
    if (isEmpty(clipped))
        return kNothing;
    return surface.fillRect(clipped, colour);
}

RECT drawLine(Surface& surface, POINT from, POINT to, COLORREF colour)
{
    return drawStoredLine(surface, from, to, Surface::storedPixel(colour));
}

RECT drawStoredLine(Surface& surface, POINT from, POINT to, std::uint32_t pixel)
{
    return isShortStep(surface, from, to) ? drawShortStep(surface, from, to, pixel)
                                          : drawAnyLine(surface, from, to, pixel);
}

} // namespace raster
