// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pixel rules of the drawing interface, on bare surfaces.

#include "platform/pixels/raster.h"

#include "platform/pixels/dirty_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;

// Collects the ink pixels as a set, so two drawings compare equal whatever order their pixels were
// written in. Colours other than kInk are left out.
Pixels inked(const Surface& surface)
{
    Pixels pixels;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) == kInk)
                pixels.emplace(x, y);
    return pixels;
}

// Bresenham's line stepped one pixel at a time with an error term, end point excluded, kept to
// the pixels of a width x height surface: what the clipped line must match.
Pixels referenceLine(POINT from, POINT to, int width, int height)
{
    // Widened before subtracting: from INT_MIN to INT_MAX the distance does not fit in 32 bits.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(to.x) - from.x);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(to.y) - from.y);
    const std::int64_t sx = to.x < from.x ? -1 : 1;
    const std::int64_t sy = to.y < from.y ? -1 : 1;
    // On an exact diagonal both steps are equal and x counts as the major axis.
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    std::int64_t x = from.x;
    std::int64_t y = from.y;
    // Starting at half of the threshold 2 * major rounds to the nearest pixel. For (0, 97) to (64,
    // 95) the error starts at 64 and grows by 4 a step, reaching 128 after 16 steps, so columns 0
    // to 15 are on row 97, 16 to 47 on 96 and 48 to 63 on 95.
    std::int64_t error = major;
    Pixels pixels;
    // Exactly major pixels are visited, which leaves out the end point and makes a line of no
    // length draw nothing.
    for (std::int64_t i = 0; i < major; ++i) {
        // Pixels outside are skipped but still stepped over, so clipping cannot shift the pattern
        // of the visible part.
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels.emplace(x, y);
        (xMajor ? x : y) += xMajor ? sx : sy;
        error += 2 * minor;
        // One subtraction is enough: minor is at most major, so a step adds no more than 2 * major
        // to an error that was below it.
        if (error >= 2 * major) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            error -= 2 * major;
        }
    }
    return pixels;
}

// Draws on a fresh surface, so the result holds this one line's pixels and can be set against
// referenceLine.
Pixels drawn(POINT from, POINT to, int width, int height)
{
    Surface surface(width, height, kPaper);
    raster::drawLine(surface, from, to, kInk);
    return inked(surface);
}

TEST(RasterFill, IncludesLeftAndTopAndExcludesRightAndBottom)
{
    Surface surface(6, 5, kPaper);
    // Columns 1 to 3 and rows 2 to 3, six pixels. Nothing is clipped here, so the reported area
    // equals the rectangle passed in.
    const RECT painted = raster::fillRect(surface, { 1, 2, 4, 4 }, kInk);
    const Pixels expected { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 } };
    EXPECT_EQ(inked(surface), expected);
    EXPECT_EQ(painted.left, 1);
    EXPECT_EQ(painted.top, 2);
    EXPECT_EQ(painted.right, 4);
    EXPECT_EQ(painted.bottom, 4);
}

TEST(RasterFill, EmptyOrInvertedRectanglesFillNothing)
{
    // Zero width, inverted width, zero height and inverted height, then two that only touch the 6
    // x 5 surface: one ends at the excluded column 0, the other starts at column 6, just past the
    // last.
    const RECT nothing[] = { { 3, 1, 3, 4 }, { 4, 1, 2, 4 }, { 1, 3, 4, 3 }, { 1, 4, 4, 1 },
        { -10, -10, 0, 5 }, { 6, 0, 9, 5 } };
    for (const RECT& rect : nothing) {
        Surface surface(6, 5, kPaper);
        EXPECT_TRUE(raster::isEmpty(raster::fillRect(surface, rect, kInk)));
        EXPECT_TRUE(inked(surface).empty());
    }
}

TEST(RasterFill, FarOutsideCoordinatesAreClippedToTheSurface)
{
    Surface surface(4, 3, kPaper);
    // The height of this rectangle overflows an int, so the edges have to be clamped one by one
    // and not computed from a size. Columns 0 and 1 remain, over the three rows.
    raster::fillRect(surface, { INT_MIN, -1000000000, 2, INT_MAX }, kInk);
    const Pixels expected { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 } };
    EXPECT_EQ(inked(surface), expected);
}

// The smallest rectangle holding the pixels, all zero when there are none: what a line reports.
RECT boundingBox(const Pixels& pixels)
{
    if (pixels.empty())
        return { 0, 0, 0, 0 };
    RECT box { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
    for (const auto& [x, y] : pixels) {
        box.left = std::min<LONG>(box.left, static_cast<LONG>(x));
        box.top = std::min<LONG>(box.top, static_cast<LONG>(y));
        box.right = std::max<LONG>(box.right, static_cast<LONG>(x) + 1);
        box.bottom = std::max<LONG>(box.bottom, static_cast<LONG>(y) + 1);
    }
    return box;
}

using Edges = std::array<LONG, 4>;

Edges edges(const RECT& rect) { return { rect.left, rect.top, rect.right, rect.bottom }; }

std::vector<Edges> bands(const DirtyArea& area)
{
    std::vector<Edges> found;
    area.forEachBand([&](const RECT& band) { found.push_back(edges(band)); });
    return found;
}

TEST(RasterLine, ExcludesItsEndPoint)
{
    // Left to right, upwards, diagonal, and a single point, which draws nothing because its start
    // is also its excluded end.
    EXPECT_EQ(drawn({ 1, 1 }, { 5, 1 }, 8, 8), (Pixels { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } }));
    EXPECT_EQ(drawn({ 2, 6 }, { 2, 3 }, 8, 8), (Pixels { { 2, 6 }, { 2, 5 }, { 2, 4 } }));
    EXPECT_EQ(drawn({ 0, 0 }, { 3, 3 }, 8, 8), (Pixels { { 0, 0 }, { 1, 1 }, { 2, 2 } }));
    EXPECT_TRUE(drawn({ 4, 4 }, { 4, 4 }, 8, 8).empty());
}

TEST(RasterLine, MatchesSteppedBresenhamInEveryDirection)
{
    constexpr int kSize = 24;
    std::mt19937 random(1234);
    // Reaches 12 pixels beyond the surface on each side, so the lines include some that start, end
    // or pass outside.
    std::uniform_int_distribution<int> coordinate(-12, kSize + 12);
    for (int line = 0; line < 2000; ++line) {
        const POINT from { coordinate(random), coordinate(random) };
        const POINT to { coordinate(random), coordinate(random) };
        ASSERT_EQ(drawn(from, to, kSize, kSize), referenceLine(from, to, kSize, kSize))
            << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
    }
}

// A plotted trace is hundreds of lines at most a pixel across, which take a way of their own:
// every such line from points at the surface's corners, edges and middle, both ways along each
// axis and to just beyond the surface.
TEST(RasterLine, LinesAPixelAcrossMatchTheSteppedReferenceAndReportTheirPixels)
{
    constexpr int kSize = 24;
    const POINT starts[] = { { 0, 0 }, { kSize - 1, kSize - 1 }, { 0, kSize - 1 }, { 11, 0 },
        { 12, 13 }, { kSize - 1, 5 } };
    for (const POINT from : starts) {
        for (int along = -kSize; along <= kSize; ++along) {
            for (int across = -1; across <= 1; ++across) {
                for (const POINT to : { POINT { from.x + across, from.y + along },
                         POINT { from.x + along, from.y + across } }) {
                    Surface surface(kSize, kSize, kPaper);
                    const RECT painted = raster::drawLine(surface, from, to, kInk);
                    const Pixels expected = referenceLine(from, to, kSize, kSize);
                    ASSERT_EQ(inked(surface), expected)
                        << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
                    ASSERT_EQ(edges(painted), edges(boundingBox(expected)))
                        << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
                }
            }
        }
    }
}

TEST(RasterLine, LongLinesAreClippedToTheSamePixelsAsTheWholeLine)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::mt19937 random(99);
    // Far larger than the surface, so most of each line is clipped away. The reference still walks
    // the whole line, up to 40000 steps.
    std::uniform_int_distribution<int> coordinate(-20000, 20000);
    for (int line = 0; line < 300; ++line) {
        const POINT from { coordinate(random), coordinate(random) };
        const POINT to { coordinate(random), coordinate(random) };
        ASSERT_EQ(drawn(from, to, kWidth, kHeight), referenceLine(from, to, kWidth, kHeight))
            << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
    }
}

// A line scaled up by a whole factor around a visible point crosses the surface on the same
// pixels, so the stepped reference of the short line tells what the huge one must draw.
TEST(RasterLine, CoordinatesFarOutsideTheSurfaceGiveTheUnclippedPixels)
{
    // The short line is what the reference can step through; the far one is what drawLine gets.
    struct Case {
        POINT shortFrom, shortTo, farFrom, farTo;
    };
    // The first, second and fourth far lines are the short ones times 1000000. The vertical line
    // stays in column 7 at any length, and the last pair lies on the diagonal through (0, 0) at
    // both sizes. Most of the extents exceed the int range, so 32-bit differences would wrap.
    const Case cases[] = {
        { { -1000, -500 }, { 1000, 500 }, { -1000000000, -500000000 }, { 1000000000, 500000000 } },
        { { 1400, -700 }, { -1400, 700 }, { 1400000000, -700000000 }, { -1400000000, 700000000 } },
        { { 7, -3000 }, { 7, 3000 }, { 7, -1000000000 }, { 7, 1000000000 } },
        { { -900, 2100 }, { 900, -2100 }, { -900000000, 2100000000 }, { 900000000, -2100000000 } },
        { { 0, 0 }, { 100, 100 }, { INT_MIN, INT_MIN }, { INT_MAX, INT_MAX } },
    };
    constexpr int kWidth = 32;
    constexpr int kHeight = 20;
    for (const Case& c : cases) {
        const Pixels expected = referenceLine(c.shortFrom, c.shortTo, kWidth, kHeight);
        // Guards the comparison below: two empty sets would be equal and prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(drawn(c.farFrom, c.farTo, kWidth, kHeight), expected)
            << "(" << c.farFrom.x << "," << c.farFrom.y << ") to (" << c.farTo.x << "," << c.farTo.y
            << ")";
    }
}

TEST(RasterLine, LinesMissingTheSurfaceDrawNothingAndReportNothing)
{
    // Lines beside the surface, near and far: above it, left of it, right of it, along one axis.
    const std::pair<POINT, POINT> misses[] = {
        { { -1000000000, -5 }, { 1000000000, -5 } },
        { { INT_MIN, INT_MAX }, { INT_MAX, INT_MAX - 1 } },
        { { -1000000000, 1000000000 }, { 1000000000, 999999990 } },
        { { 0, -1 }, { 10, -5 } },
        { { 12, -7 }, { 69, -28 } },
        { { 20, 1 }, { 21, 30 } },
        { { 20, 1 }, { 20, 30 } },
        { { -3, 1 }, { -1, 9 } },
    };
    // A line that paints nothing has to say so in its returned area as well, or the caller would
    // show pixels that did not change.
    for (const auto& [from, to] : misses) {
        Surface surface(16, 16, kPaper);
        const RECT painted = raster::drawLine(surface, from, to, kInk);
        EXPECT_TRUE(inked(surface).empty())
            << from.x << "," << from.y << " to " << to.x << "," << to.y;
        EXPECT_TRUE(raster::isEmpty(painted))
            << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
}

TEST(RasterLine, ReportsTheAreaItPainted)
{
    Surface surface(10, 10, kPaper);
    // The line visits (8, -4), (7, -3), (6, -2), (5, -1), (4, 0) and (3, 1), and leaves out (2,
    // 2). Only the last two are on the surface, so the area runs from 3 to 5 across and 0 to 2
    // down, right and bottom excluded.
    const RECT painted = raster::drawLine(surface, { 8, -4 }, { 2, 2 }, kInk);
    EXPECT_EQ(painted.left, 3);
    EXPECT_EQ(painted.top, 0);
    EXPECT_EQ(painted.right, 5);
    EXPECT_EQ(painted.bottom, 2);
}

// A polyline draws what its lines drawn one after another with drawLine draw, and marks the same
// bands changed: random trace-like polylines, which step right by up to two columns and reach
// past the top and bottom, and polylines of points anywhere, on and off the surface.
TEST(RasterPolyline, DrawsAndMarksWhatItsLinesDoOneByOne)
{
    constexpr int kWidth = 100;
    constexpr int kHeight = 30;
    std::mt19937 random(2048);
    std::uniform_int_distribution<int> columnStep(0, 2);
    std::uniform_int_distribution<int> row(-4, kHeight + 4);
    std::uniform_int_distribution<int> anywhere(-60, 160);
    for (int polyline = 0; polyline < 200; ++polyline) {
        const bool traceLike = polyline % 2 == 0;
        std::vector<POINT> points;
        POINT next { 0, kHeight - 1 };
        for (int i = 0; i < 64; ++i) {
            next = traceLike ? POINT { next.x + columnStep(random), row(random) }
                             : POINT { anywhere(random), anywhere(random) };
            points.push_back(next);
        }
        const POINT from { 0, kHeight - 1 };

        Surface drawnAtOnce(kWidth, kHeight, kPaper);
        DirtyArea markedAtOnce;
        POINT end {};
        {
            DirtyArea::Batch batch(markedAtOnce);
            end = raster::drawPolyline(
                drawnAtOnce, from, points, kInk, [&batch](const RECT& area) { batch.add(area); });
        }

        Surface drawnOneByOne(kWidth, kHeight, kPaper);
        DirtyArea markedOneByOne;
        POINT position = from;
        for (const POINT to : points) {
            markedOneByOne.add(raster::drawLine(drawnOneByOne, position, to, kInk));
            position = to;
        }

        EXPECT_TRUE(end.x == points.back().x && end.y == points.back().y) << polyline;
        ASSERT_EQ(inked(drawnAtOnce), inked(drawnOneByOne)) << polyline;
        ASSERT_EQ(bands(markedAtOnce), bands(markedOneByOne)) << polyline;
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(drawnAtOnce.mayDifferRows(x).top, drawnOneByOne.mayDifferRows(x).top);
            ASSERT_EQ(drawnAtOnce.mayDifferRows(x).bottom, drawnOneByOne.mayDifferRows(x).bottom);
        }
    }
}

TEST(RasterPolyline, NoPointsDrawAndMarkNothing)
{
    Surface surface(8, 8, kPaper);
    DirtyArea marked;
    const POINT end = raster::drawPolyline(
        surface, { 3, 4 }, {}, kInk, [&marked](const RECT& area) { marked.add(area); });
    EXPECT_TRUE(end.x == 3 && end.y == 4);
    EXPECT_TRUE(inked(surface).empty());
    EXPECT_TRUE(marked.empty());
}

// The surface knows its background and, per column, the rows that may differ from it, so that a
// fill with the background writes only those rows. Random sequences of every kind of write,
// checked after each against plain pixels written one by one.
class SurfaceBookkeeping : public testing::Test {
public:
    // White first, the usual background; few colours, so that fills often repeat one.
    static constexpr COLORREF kColours[]
        = { RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 208, 96) };
    static constexpr int kMaxWidth = 20;
    static constexpr int kMaxHeight = 14;
    // How far outside the surface random coordinates reach.
    static constexpr int kBeyond = 3;

    // The plain model the surface is compared with: one colour per pixel, row after row, with no
    // background and no record of changed rows.
    struct Reference {
        int width = 0;
        int height = 0;
        std::vector<COLORREF> pixels;

        // Negative sizes count as 0. The test's reset() does pass -1, so the surface has to treat
        // it in the same way for the sizes to match.
        void reset(int w, int h, COLORREF colour)
        {
            width = std::max(w, 0);
            height = std::max(h, 0);
            pixels.assign(static_cast<std::size_t>(width) * height, colour);
        }
        // Ignores positions outside, which lets the operations pass unclipped coordinates.
        void set(std::int64_t x, std::int64_t y, COLORREF colour)
        {
            if (x >= 0 && y >= 0 && x < width && y < height)
                pixels[static_cast<std::size_t>(y * width + x)] = colour;
        }
        // Has no bounds check; the loops that call it stay within width and height.
        COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    };

    // Both ends are included, so a size of 20 gives -3 to 23, and a size of 0 still gives -3 to 3.
    int coordinate(int size)
    {
        return std::uniform_int_distribution<int>(-kBeyond, size + kBeyond)(random);
    }
    COLORREF anyColour()
    {
        return kColours[std::uniform_int_distribution<std::size_t>(0, std::size(kColours) - 1)(
            random)];
    }
    // Half the time the background: that is the fill that skips rows.
    COLORREF fillColour() { return chance(2) ? surface.background() : anyColour(); }
    // True once in oneIn calls on average: chance(8) one time in eight.
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(random) == 0; }

    // The edges are picked independently, so the rectangle may be empty, inverted or partly
    // outside; the operations have to cope with that.
    RECT anyRect()
    {
        if (chance(8))
            return { 0, 0, surface.width(), surface.height() };
        const LONG left = coordinate(surface.width());
        const LONG right = coordinate(surface.width());
        // Often whole columns, like the trace's erase rectangles.
        if (chance(3))
            return { left, 0, right, surface.height() };
        // Values in braces are evaluated from left to right, so top is drawn before bottom and a
        // seed gives the same rectangle each time.
        return { left, coordinate(surface.height()), right, coordinate(surface.height()) };
    }

    // The operations, each done to both; returns the area the surface reports as changed, or
    // the whole surface for those that report nothing.
    RECT fillRect()
    {
        const RECT rect = anyRect();
        // Chosen once, before either side is written, because the choice may read the surface's
        // current background.
        const COLORREF colour = fillColour();
        // An inverted rectangle runs no iterations, which is the result expected of the surface
        // too.
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                reference.set(x, y, colour);
        return raster::fillRect(surface, rect, colour);
    }
    RECT drawLine()
    {
        const POINT from { coordinate(surface.width()), coordinate(surface.height()) };
        const POINT to { coordinate(surface.width()), coordinate(surface.height()) };
        const COLORREF colour = anyColour();
        // The expected pixels come from the stepped line, so this also tests drawLine on top of
        // earlier contents.
        for (const auto& [x, y] : referenceLine(from, to, surface.width(), surface.height()))
            reference.set(x, y, colour);
        return raster::drawLine(surface, from, to, colour);
    }
    RECT setPixel()
    {
        // The position may lie outside, where both sides must ignore it.
        const int x = coordinate(surface.width());
        const int y = coordinate(surface.height());
        const COLORREF colour = anyColour();
        reference.set(x, y, colour);
        surface.setPixel(x, y, colour);
        return whole();
    }
    // As text is painted: straight into the pixels of an area announced first.
    RECT writeInArea()
    {
        const RECT rect = anyRect();
        // The direct writes below have no bounds check, so the area is cut to the surface first.
        const RECT area = raster::clip(surface, rect.left, rect.top, rect.right, rect.bottom);
        if (raster::isEmpty(area))
            return whole();
        // Must come before the writes: announcing the area is how the surface learns which rows
        // may stop being background. Without it, a later background fill could skip them.
        std::uint32_t* bits = surface.bitsToWrite(area);
        for (LONG y = area.top; y < area.bottom; ++y) {
            for (LONG x = area.left; x < area.right; ++x) {
                // About one pixel in three is written, so an announced area also holds pixels that
                // keep their old colour.
                if (chance(3)) {
                    const COLORREF colour = anyColour();
                    // Rows follow each other at a distance of width pixels, and the colour has to
                    // be put into the stored form first, since setPixel is bypassed.
                    bits[y * surface.width() + x] = Surface::storedPixel(colour);
                    reference.set(x, y, colour);
                }
            }
        }
        return whole();
    }
    RECT fill()
    {
        const COLORREF colour = anyColour();
        reference.reset(surface.width(), surface.height(), colour);
        surface.fill(colour);
        return whole();
    }
    RECT reset()
    {
        // Includes -1 and 0, so a sequence also meets surfaces without any pixels.
        const int width = std::uniform_int_distribution<int>(-1, kMaxWidth)(random);
        const int height = std::uniform_int_distribution<int>(-1, kMaxHeight)(random);
        const COLORREF colour = anyColour();
        reference.reset(width, height, colour);
        surface.reset(width, height, colour);
        return whole();
    }

    // Stands in for the changed area where an operation reports none; any change lies within it,
    // so the check on the area then passes.
    RECT whole() const { return { 0, 0, surface.width(), surface.height() }; }

    // Every pixel as the reference has it, and every pixel outside its column's range is the
    // background.
    void expectSameAsReference(const std::string& step)
    {
        // Sizes come first, because the pixel loop reads the reference by the surface's size and
        // would run past its end if they differed.
        ASSERT_EQ(surface.width(), reference.width) << step;
        ASSERT_EQ(surface.height(), reference.height) << step;
        for (int x = 0; x < surface.width(); ++x) {
            const Surface::Rows rows = surface.mayDifferRows(x);
            for (int y = 0; y < surface.height(); ++y) {
                ASSERT_EQ(surface.pixel(x, y), reference.at(x, y))
                    << step << ": pixel " << x << "," << y;
                // The rule that lets a background fill skip rows: outside top to bottom, bottom
                // excluded, a column holds only background. A range that is too wide passes; one
                // that is too narrow fails.
                if (y < rows.top || y >= rows.bottom) {
                    ASSERT_EQ(surface.pixel(x, y), surface.background())
                        << step << ": pixel " << x << "," << y << " outside rows " << rows.top
                        << " to " << rows.bottom;
                }
            }
        }
    }

    // Every pixel that changed lies in the area reported.
    void expectChangesWithin(const Reference& before, const RECT& reported, const std::string& step)
    {
        // After a change of size the two pictures have no common positions to compare.
        if (before.width != reference.width || before.height != reference.height)
            return;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x)
                if (before.at(x, y) != reference.at(x, y)) {
                    // The area may be larger than the change but not smaller. If it is empty, no
                    // pixel may have changed.
                    ASSERT_TRUE(x >= reported.left && x < reported.right && y >= reported.top
                        && y < reported.bottom)
                        << step << ": pixel " << x << "," << y << " changed outside the area";
                }
    }

    // Seeded again at the start of each random sequence.
    std::mt19937 random;
    // Starts without pixels, as the default Reference does, so the two agree before the first
    // reset.
    Surface surface { 0, 0, kPaper };
    Reference reference;
};

TEST_F(SurfaceBookkeeping, RandomWritesLeaveThePixelsOfPlainFills)
{
    // A member function pointer, so that the operations, which share one signature, can be picked
    // from a table at random.
    struct Operation {
        const char* name;
        RECT (SurfaceBookkeeping::*apply)();
        int weight;
    };
    // Fills and lines most, as the trace draws; resets and fills of the whole now and then.
    const Operation operations[] = {
        { "fillRect", &SurfaceBookkeeping::fillRect, 8 },
        { "drawLine", &SurfaceBookkeeping::drawLine, 8 },
        { "setPixel", &SurfaceBookkeeping::setPixel, 2 },
        { "writeInArea", &SurfaceBookkeeping::writeInArea, 2 },
        { "fill", &SurfaceBookkeeping::fill, 1 },
        { "reset", &SurfaceBookkeeping::reset, 1 },
    };
    // Holds each operation as many times as its weight, 22 entries in all, so an even pick gives
    // fillRect 8 times in 22 and reset once. The pointers refer to the array above, which outlives
    // the table.
    std::vector<const Operation*> table;
    for (const Operation& operation : operations)
        table.insert(table.end(), static_cast<std::size_t>(operation.weight), &operation);

    constexpr int kSequences = 300;
    constexpr int kSteps = 60;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        // Seeding by the sequence number makes each sequence independent of those before it, so a
        // failing one can be run alone.
        random.seed(static_cast<std::mt19937::result_type>(sequence));
        // Gives the surface and the reference a new common size and colour, dropping what the last
        // sequence left.
        reset();
        for (int step = 0; step < kSteps; ++step) {
            const Operation& operation
                = *table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(random)];
            const std::string name = "sequence " + std::to_string(sequence) + ", step "
                + std::to_string(step) + " (" + operation.name + ")";
            // A full copy, taken before the operation because that writes to the reference as
            // well.
            const Reference before = reference;
            const RECT reported = (this->*operation.apply)();
            expectSameAsReference(name);
            expectChangesWithin(before, reported, name);
            // A failed ASSERT leaves only the helper it is in, so the test has to look for it here
            // to stop. Going on would repeat the same difference at each later step.
            if (HasFatalFailure())
                return;
        }
    }
}

// The trace's case: a line drawn and erased again with the background writes only its rows.
TEST_F(SurfaceBookkeeping, ErasingAThinLineWritesOnlyItsRows)
{
    surface.reset(64, 100, kPaper);
    // Falls from row 97 to row 95 over the 64 columns: 97 up to column 15, 96 up to column 47,
    // then 95.
    raster::drawLine(surface, { 0, 97 }, { 64, 95 }, kInk);
    // The rectangle covers 100 rows, but only 95 to 97 can differ from the background, so the
    // reported area is 95 to 98 with the bottom excluded.
    const RECT erased = raster::fillRect(surface, { 0, 0, 64, 100 }, kPaper);
    EXPECT_EQ(erased.left, 0);
    EXPECT_EQ(erased.right, 64);
    EXPECT_EQ(erased.top, 95);
    EXPECT_EQ(erased.bottom, 98);
    EXPECT_TRUE(inked(surface).empty());
    // The first erasure must also have narrowed the recorded rows; otherwise this one would report
    // them again.
    EXPECT_TRUE(raster::isEmpty(raster::fillRect(surface, { 0, 0, 64, 100 }, kPaper)))
        << "nothing is left to erase";
}

// A level bar drawn again at the same level: nothing changes, so nothing needs showing.
TEST_F(SurfaceBookkeeping, FillingWithTheColourAlreadyThereReportsNothing)
{
    // Grey, so that the ink used for the bar differs from the colour of the reset and the case is
    // not a background fill.
    surface.reset(30, 9, RGB(240, 240, 240));
    const RECT bar { 1, 1, 28, 7 };
    EXPECT_FALSE(raster::isEmpty(raster::fillRect(surface, bar, kInk)));
    // Each pixel of the bar already has this colour, so the fill has nothing to report.
    EXPECT_TRUE(raster::isEmpty(raster::fillRect(surface, bar, kInk)));
    // Changes a single pixel inside the bar. The next fill must find it and report row 4 alone,
    // not the bar's rows 1 to 6.
    surface.setPixel(5, 4, kPaper);
    const RECT again = raster::fillRect(surface, bar, kInk);
    EXPECT_EQ(again.top, 4);
    EXPECT_EQ(again.bottom, 5);
    EXPECT_EQ(surface.pixel(5, 4), kInk);
}

} // namespace
