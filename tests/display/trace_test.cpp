// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The spectrum trace on Panel1: how far each compression draws and erases, the stripes' joins,
// and its colour.

#include "display/trace.h"
#include "display_test_support.h"
#include "form1_fixture.h"

#include <algorithm>
#include <string>

namespace {

using display_test::countInColumn;
using display_test::kBlack;
using display_test::kMarker;
using display_test::kWhite;

constexpr COLORREF kRed = 0x0000FF;
constexpr int kPlotHeight = 100;
constexpr int kVDiv = 32;
// Odd plot values stand this many rows above the baseline, even ones on it: every column the
// trace reaches then holds at least one pixel of it, also the column of its last point.
constexpr int kZigzagRows = 10;

TEST(TraceGeometry, ValueCountAndLastEraseRectangle)
{
    struct Case {
        int width;
        int hScale;
        int count;
        RECT lastErase;
    };
    const Case cases[] = {
        { 713, 1, 713, { 704, 0, 768, kPlotHeight } },
        { 713, 2, 1426, { 704, 0, 768, kPlotHeight } },
        { 713, 3, 2048, { 661, 0, 725, kPlotHeight } },
        { 1024, 2, 2048, { 992, 0, 1056, kPlotHeight } },
        { 3000, 1, 2048, { 1984, 0, 2048, kPlotHeight } },
        { 0, 3, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " columns at hScale " + std::to_string(c.hScale));
        const int count = traceValueCount(c.width, c.hScale);
        EXPECT_EQ(count, c.count);
        if (count > 0) {
            const int lastStripe = (count - 1) / kTraceStripePoints * kTraceStripePoints;
            EXPECT_EQ(traceEraseRect(lastStripe, c.hScale, kPlotHeight), c.lastErase);
        }
    }
}

class TraceTest : public Form1Test {
protected:
    // Puts a marker on the whole plot of the given size, then draws one block's trace.
    void drawOn(int width, int hScale, bool clipping)
    {
        form->Panel1->Width = width;
        form->Panel1->Height = kPlotHeight;
        ASSERT_EQ(plot().width(), width);
        ASSERT_EQ(plot().height(), kPlotHeight);
        plot().fill(kMarker);
        TForm1Probe::hScale(*form) = hScale;
        ASSERT_EQ(TForm1Probe::vDiv(*form), kVDiv);
        TForm1Probe::peaks(*form).clipping = clipping;
        TForm1Probe::drawTrace(*form);
    }

    void setZigzag()
    {
        auto& values = TForm1Probe::plotVal(*form);
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = k % 2 == 1 ? kZigzagRows * kVDiv : 0;
    }

    Surface& plot() { return form->Panel1->surface(); }
};

struct ReachCase {
    int width;
    int hScale;
    int lastPointColumn; // the column of plot value 2047, or of the last stripe's last point
    int erasedTo; // right edge (excluded) of the last erase rectangle
};

std::string reachName(const ::testing::TestParamInfo<ReachCase>& c)
{
    return std::to_string(c.param.width) + "ColumnsAtHScale" + std::to_string(c.param.hScale);
}

class TraceReachTest : public TraceTest, public ::testing::WithParamInterface<ReachCase> { };

// Columns up to the last point hold the trace and nothing else but white; the columns the last
// erase rectangle ends before are cleared; everything to their right keeps what it showed.
TEST_P(TraceReachTest, DrawsAndErasesUpToTheLastStripe)
{
    const ReachCase& c = GetParam();
    setZigzag();
    drawOn(c.width, c.hScale, false);

    const int traceTop = kPlotHeight - 1 - kZigzagRows;
    for (int x = 0; x < c.width; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        if (x >= c.erasedTo) {
            ASSERT_EQ(countInColumn(plot(), x, kMarker), kPlotHeight);
            continue;
        }
        const int black = countInColumn(plot(), x, kBlack, traceTop, kPlotHeight);
        ASSERT_EQ(black + countInColumn(plot(), x, kWhite), kPlotHeight);
        ASSERT_EQ(black > 0, x <= c.lastPointColumn) << black << " trace pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Compressions, TraceReachTest,
    ::testing::Values(ReachCase { 713, 1, 767, 768 }, ReachCase { 713, 2, 735, 768 },
        ReachCase { 713, 3, 682, 725 }, ReachCase { 1024, 2, 1023, 1056 },
        ReachCase { 1100, 2, 1023, 1056 }, ReachCase { 2100, 1, 2047, 2048 },
        ReachCase { 1500, 3, 682, 725 }),
    reachName);

// At hScale 3 the stripe from plot value 64 starts in column 21, the column of the previous
// stripe's last point: the rectangle clears what the previous stripe drew there, and only the
// new stripe's line, which starts at that last point, remains.
TEST_F(TraceTest, AtHScale3AStripeClearsThePreviousStripesLastColumn)
{
    auto& values = TForm1Probe::plotVal(*form);
    values.fill(0);
    values[62] = 60 * kVDiv; // column 20, far up: the join to value 63 climbs steeply through 21
    drawOn(300, 3, false);

    const int baseline = kPlotHeight - 1;
    EXPECT_GT(countInColumn(plot(), 20, kBlack, 0, baseline - 30), 0);
    EXPECT_EQ(countInColumn(plot(), 21, kBlack, 0, baseline), 0);
    EXPECT_EQ(plot().pixel(21, baseline), kBlack);
}

// Each stripe's polyline starts from where the previous one ended. With a large jump at every
// join (64 values on the baseline, 64 high up, and so on) the connecting line must leave no gap:
// every row between the two points holds a trace pixel in their columns. A stripe that started
// its own line afresh would leave the rows between empty, at column 63, 127, ... (hScale 1), or
// inside the shared column (hScale 3).
TEST_F(TraceTest, StripesJoinWithoutAGap)
{
    constexpr int kWidth = 300;
    constexpr int kJumpRows = 60;
    const int baseline = kPlotHeight - 1;
    auto& values = TForm1Probe::plotVal(*form);
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = (k / kTraceStripePoints) % 2 == 1 ? kJumpRows * kVDiv : 0;

    for (const int hScale : { 1, 2, 3 }) {
        drawOn(kWidth, hScale, false);
        const int count = traceValueCount(kWidth, hScale);
        for (int join = kTraceStripePoints; join < count; join += kTraceStripePoints) {
            const int before = join - 1;
            const int fromColumn = before / hScale;
            const int toColumn = join / hScale;
            const int fromRow = baseline - values[static_cast<std::size_t>(before)] / kVDiv;
            const int toRow = baseline - values[static_cast<std::size_t>(join)] / kVDiv;
            ASSERT_NE(fromRow, toRow);
            for (int row = std::min(fromRow, toRow); row <= std::max(fromRow, toRow); ++row) {
                const bool inked = plot().pixel(fromColumn, row) == kBlack
                    || plot().pixel(toColumn, row) == kBlack;
                ASSERT_TRUE(inked) << "hScale " << hScale << ", join from value " << before
                                   << " to " << join << ": no trace in row " << row
                                   << " of columns " << fromColumn << " and " << toColumn;
            }
        }
    }
}

TEST_F(TraceTest, IsRedForAClippedBlockAndBlackOtherwise)
{
    setZigzag();
    for (const bool clipping : { true, false, true }) {
        drawOn(713, 1, clipping);
        const COLORREF pen = clipping ? kRed : kBlack;
        const COLORREF other = clipping ? kBlack : kRed;
        EXPECT_GT(display_test::countAll(plot(), pen), 713) << "clipping " << clipping;
        EXPECT_EQ(display_test::countAll(plot(), other), 0) << "clipping " << clipping;
    }
}

TEST_F(TraceTest, RisesFromTheBottomLeftPixelAndClipsValuesAboveThePlot)
{
    auto& values = TForm1Probe::plotVal(*form);
    values.fill(kPlotHeight * kVDiv); // one row above row 0
    drawOn(200, 1, false);

    // From (0, H - 1) up to the first point, above the plot: the whole of column 0.
    EXPECT_EQ(countInColumn(plot(), 0, kBlack), kPlotHeight);
    // The rest of the line runs above the plot and is clipped away.
    for (int x = 1; x < 200; ++x)
        ASSERT_EQ(countInColumn(plot(), x, kWhite), kPlotHeight) << "column " << x;
}

TEST_F(TraceTest, PlotOfWidthZeroDrawsNothing)
{
    setZigzag();
    drawOn(0, 1, true);
    EXPECT_EQ(plot().width(), 0);
}

} // namespace
