// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The two rulers: the frequency ruler's ticks and labels at each compression, the vertical
// ruler's ticks, and how Image1 lines its ticks up with the trace.

#include "display/rulers.h"
#include "display_test_support.h"
#include "form1_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using display_test::kBlack;
using display_test::kWhite;

// Image2's column below the plot's column 0: Image1's width.
constexpr int kPlotLeft = 16;
constexpr int kTickTop = 2;
constexpr int kMinorTickEnd = 5; // excluded
constexpr int kMajorTickEnd = 8; // excluded
constexpr int kLabelTop = 10;

// The plot column of frequency hz in exact integer arithmetic: hz * 4096 / (44,100 * hScale).
int exactColumn(int hz, int hScale) { return hz * 4096 / (44100 * hScale); }

class FreqRulerTest : public Form1Test {
protected:
    const Surface& drawAt(int hScale)
    {
        TForm1Probe::hScale(*form) = hScale;
        TForm1Probe::drawFreqScale(*form);
        const Surface* bitmap = form->Image2->bitmap();
        EXPECT_NE(bitmap, nullptr);
        return *bitmap;
    }
};

TEST_F(FreqRulerTest, BitmapKeepsItsSizeAndHoldsOnlyBlackAndWhite)
{
    form->Image2->Width = 729;
    const Surface& bitmap = drawAt(2);
    ASSERT_EQ(bitmap.width(), kFreqRulerWidth);
    ASSERT_EQ(bitmap.height(), kFreqRulerRows);
    EXPECT_EQ(display_test::countAll(bitmap, kBlack) + display_test::countAll(bitmap, kWhite),
        kFreqRulerWidth * kFreqRulerRows);
}

TEST_F(FreqRulerTest, TicksStandWhereThePlotShowsTheirFrequency)
{
    struct Case {
        int hScale;
        int hz;
        int plotColumn;
    };
    const Case cases[] = {
        { 1, 100, 9 },
        { 1, 1000, 92 },
        { 1, 2000, 185 },
        { 1, 10000, 928 },
        { 1, 17000, 1578 }, // the last tick inside the bitmap, at column 1594
        { 2, 1000, 46 },
        { 2, 22100, 1026 },
        { 3, 1000, 30 },
        { 3, 2000, 61 },
        { 3, 22100, 684 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz at hScale " + std::to_string(c.hScale));
        EXPECT_EQ(freqRulerColumn(c.hz, c.hScale), c.plotColumn);
        const Surface& bitmap = drawAt(c.hScale);
        const int x = kPlotLeft + c.plotColumn;
        const int end = c.hz % 1000 == 0 ? kMajorTickEnd : kMinorTickEnd;
        EXPECT_EQ(bitmap.pixel(x, kTickTop - 1), kWhite);
        for (int y = kTickTop; y < end; ++y)
            EXPECT_EQ(bitmap.pixel(x, y), kBlack) << "row " << y;
        EXPECT_EQ(bitmap.pixel(x, end), kWhite);
    }
    EXPECT_GE(kPlotLeft + freqRulerColumn(17100, 1), kFreqRulerWidth);
}

// Redrawn one compression after another on the same bitmap while Image2 is narrower than it: each
// drawing clears the whole bitmap, so exactly the ticks of the current compression stand on it.
TEST_F(FreqRulerTest, EachDrawingLeavesExactlyItsOwnTicks)
{
    form->Image2->Width = 729;
    struct Case {
        int hScale;
        std::size_t ticks;
    };
    for (const Case c : { Case { 1, 171 }, Case { 3, 222 }, Case { 2, 222 }, Case { 1, 171 } }) {
        SCOPED_TRACE("hScale " + std::to_string(c.hScale));
        const Surface& bitmap = drawAt(c.hScale);
        std::set<int> expectedMajor;
        std::set<int> expectedMinor;
        for (int hz = 0; hz <= 22100; hz += 100) {
            const int x = kPlotLeft + exactColumn(hz, c.hScale);
            if (x < kFreqRulerWidth)
                (hz % 1000 == 0 ? expectedMajor : expectedMinor).insert(x);
        }
        std::set<int> major;
        std::set<int> minor;
        for (int x = 0; x < kFreqRulerWidth; ++x) {
            if (bitmap.pixel(x, kMajorTickEnd - 1) == kBlack)
                major.insert(x);
            else if (bitmap.pixel(x, kTickTop) == kBlack)
                minor.insert(x);
        }
        EXPECT_EQ(major, expectedMajor);
        EXPECT_EQ(minor, expectedMinor);
        EXPECT_EQ(major.size() + minor.size(), c.ticks);
        for (int x = 0; x < kFreqRulerWidth; ++x) {
            ASSERT_EQ(bitmap.pixel(x, 0), kWhite);
            ASSERT_EQ(bitmap.pixel(x, kMajorTickEnd), kWhite);
            ASSERT_EQ(bitmap.pixel(x, kLabelTop - 1), kWhite);
        }
    }
}

// The black pixels of a label: the extent of those within the rows below the ticks and within
// halfWidth columns of the label's tick.
struct Ink {
    int left = kFreqRulerWidth;
    int right = -1;
    int top = kFreqRulerRows;
    bool any() const { return right >= 0; }
};

Ink inkAround(const Surface& bitmap, int centre, int halfWidth)
{
    Ink ink;
    const int from = std::max(centre - halfWidth, 0);
    const int to = std::min(centre + halfWidth, kFreqRulerWidth - 1);
    for (int x = from; x <= to; ++x) {
        for (int y = kLabelTop; y < kFreqRulerRows; ++y) {
            if (bitmap.pixel(x, y) != kBlack)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
        }
    }
    return ink;
}

// Labels are centred on their major tick with the top of the text on row 10. The glyphs depend on
// the installed font, so the check allows a few pixels of side bearing.
TEST_F(FreqRulerTest, LabelsAreCentredBelowTheirTicks)
{
    constexpr int kCentreTolerance = 3; // pixels between the ink's midpoint and the tick
    constexpr int kMaxInkTop = kLabelTop + 4; // the glyphs' top below the text's top
    constexpr int kUnlabelledHalfWidth = 10;

    for (const int hScale : { 1, 2, 3 }) {
        const Surface& bitmap = drawAt(hScale);
        const int labelStepKhz = hScale == 3 ? 2 : 1;
        const int halfWidth = exactColumn(1000 * labelStepKhz, hScale) / 2;
        int labels = 0;
        for (int khz = 0; khz <= 22; ++khz) {
            SCOPED_TRACE(std::to_string(khz) + " kHz at hScale " + std::to_string(hScale));
            const int tick = kPlotLeft + exactColumn(1000 * khz, hScale);
            if (khz % labelStepKhz != 0) {
                EXPECT_FALSE(inkAround(bitmap, tick, kUnlabelledHalfWidth).any());
                continue;
            }
            const Ink ink = inkAround(bitmap, tick, halfWidth);
            if (tick - halfWidth >= kFreqRulerWidth) {
                EXPECT_FALSE(ink.any());
                continue;
            }
            ASSERT_TRUE(ink.any());
            ++labels;
            EXPECT_GE(ink.top, kLabelTop);
            EXPECT_LE(ink.top, kMaxInkTop);
            if (ink.right == kFreqRulerWidth - 1)
                continue; // cut at the bitmap's edge
            EXPECT_LE(std::abs(ink.left + ink.right - 2 * tick), 2 * kCentreTolerance)
                << "ink " << ink.left << " to " << ink.right << " around " << tick;
            if (khz == 0) {
                EXPECT_LT(ink.left, kPlotLeft) << "0kHz reaches below Image1";
            }
        }
        const int expectedLabels[] = { 18, 23, 12 };
        EXPECT_EQ(labels, expectedLabels[hScale - 1]) << "hScale " << hScale;
    }
}

TEST_F(Form1Test, VerticalRulerHoldsThirtyTwoTicksBesideThePlot)
{
    constexpr int kShortTickLeft = 12;
    constexpr int kLongTickLeft = 9;
    constexpr int kTickRight = 14; // included: column 15, beside the plot, stays white
    const Surface* bitmap = form->Image1->bitmap();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->width(), kVerticalRulerWidth);
    ASSERT_EQ(bitmap->height(), kVerticalRulerRows);

    // Rows of the ticks for 1,000 ... 32,000 plot units: 1200 - v / 32.
    const std::set<int> longRows { 888, 575, 263 };
    std::set<int> shortRows { 1169, 1138, 1107, 1075, 1044, 1013, 982, 950, 919, 200 };
    for (int v = 11000; v < 32000; v += 1000) {
        if (v % 10000 != 0)
            shortRows.insert(1200 - v / 32);
    }
    ASSERT_EQ(shortRows.size() + longRows.size(), 32u);

    for (int y = 0; y < kVerticalRulerRows; ++y) {
        const int left = longRows.count(y) ? kLongTickLeft
            : shortRows.count(y)           ? kShortTickLeft
                                           : -1;
        for (int x = 0; x < kVerticalRulerWidth; ++x) {
            const bool tick = left >= 0 && x >= left && x <= kTickRight;
            ASSERT_EQ(bitmap->pixel(x, y), tick ? kBlack : kWhite) << "x " << x << " y " << y;
        }
    }
}

// Image1's top row is level with the plot's top: with the bitmap row verticalRulerTopRow shows
// there, the long tick for v stands on the row where the trace draws v.
TEST_F(Form1Test, VerticalRulerTicksStandLevelWithTheTrace)
{
    EXPECT_EQ(form->Image1->bitmapTopRow(), verticalRulerTopRow(form->Panel1->Height));

    constexpr int kColumn = 100;
    const Surface* ruler = form->Image1->bitmap();
    ASSERT_NE(ruler, nullptr);
    for (const int height : { 386, 700 }) {
        form->Panel1->Height = height;
        const int topRow = verticalRulerTopRow(height);
        for (const int v : { 10000, 20000 }) {
            if (v / 32 >= height)
                continue;
            SCOPED_TRACE(std::to_string(v) + " at plot height " + std::to_string(height));
            TForm1Probe::plotVal(*form).fill(v);
            TForm1Probe::drawTrace(*form);
            const Surface& plot = form->Panel1->surface();
            int traceRow = -1;
            for (int y = 0; y < height; ++y) {
                if (plot.pixel(kColumn, y) == kBlack)
                    traceRow = y;
            }
            ASSERT_GE(traceRow, 0);
            EXPECT_EQ(ruler->pixel(9, topRow + traceRow), kBlack);
            EXPECT_EQ(ruler->pixel(8, topRow + traceRow), kWhite);
        }
    }
    EXPECT_EQ(verticalRulerTopRow(386), 815);
    EXPECT_EQ(verticalRulerTopRow(1201), 0);
}

} // namespace
