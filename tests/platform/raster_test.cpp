// The pixel rules of the drawing interface, on bare surfaces.

#include "platform/gdi/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;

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
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(to.x) - from.x);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(to.y) - from.y);
    const std::int64_t sx = to.x < from.x ? -1 : 1;
    const std::int64_t sy = to.y < from.y ? -1 : 1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    std::int64_t x = from.x;
    std::int64_t y = from.y;
    std::int64_t error = major;
    Pixels pixels;
    for (std::int64_t i = 0; i < major; ++i) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels.emplace(x, y);
        (xMajor ? x : y) += xMajor ? sx : sy;
        error += 2 * minor;
        if (error >= 2 * major) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            error -= 2 * major;
        }
    }
    return pixels;
}

Pixels drawn(POINT from, POINT to, int width, int height)
{
    Surface surface(width, height, kPaper);
    raster::drawLine(surface, from, to, kInk);
    return inked(surface);
}

TEST(RasterFill, IncludesLeftAndTopAndExcludesRightAndBottom)
{
    Surface surface(6, 5, kPaper);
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
    raster::fillRect(surface, { INT_MIN, -1000000000, 2, INT_MAX }, kInk);
    const Pixels expected { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 0, 2 }, { 1, 2 } };
    EXPECT_EQ(inked(surface), expected);
}

TEST(RasterLine, ExcludesItsEndPoint)
{
    EXPECT_EQ(drawn({ 1, 1 }, { 5, 1 }, 8, 8), (Pixels { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } }));
    EXPECT_EQ(drawn({ 2, 6 }, { 2, 3 }, 8, 8), (Pixels { { 2, 6 }, { 2, 5 }, { 2, 4 } }));
    EXPECT_EQ(drawn({ 0, 0 }, { 3, 3 }, 8, 8), (Pixels { { 0, 0 }, { 1, 1 }, { 2, 2 } }));
    EXPECT_TRUE(drawn({ 4, 4 }, { 4, 4 }, 8, 8).empty());
}

TEST(RasterLine, MatchesSteppedBresenhamInEveryDirection)
{
    constexpr int kSize = 24;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(-12, kSize + 12);
    for (int line = 0; line < 2000; ++line) {
        const POINT from { coordinate(random), coordinate(random) };
        const POINT to { coordinate(random), coordinate(random) };
        ASSERT_EQ(drawn(from, to, kSize, kSize), referenceLine(from, to, kSize, kSize))
            << "(" << from.x << "," << from.y << ") to (" << to.x << "," << to.y << ")";
    }
}

TEST(RasterLine, LongLinesAreClippedToTheSamePixelsAsTheWholeLine)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    std::mt19937 random(99);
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
    struct Case {
        POINT shortFrom, shortTo, farFrom, farTo;
    };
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
    const RECT painted = raster::drawLine(surface, { 8, -4 }, { 2, 2 }, kInk);
    EXPECT_EQ(painted.left, 3);
    EXPECT_EQ(painted.top, 0);
    EXPECT_EQ(painted.right, 5);
    EXPECT_EQ(painted.bottom, 2);
}

} // namespace
