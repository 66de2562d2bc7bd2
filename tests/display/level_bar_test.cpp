// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The level bar graph: its rectangles for telling levels, and its pixels on the laid-out panel.

#include "display/level_bar.h"
#include "display_test_support.h"
#include "dsp/analysis.h"
#include "form1_fixture.h"

namespace {

// Panel2 as laid out.
constexpr int kBarPanelWidth = 291;
constexpr int kBarPanelHeight = 9;
constexpr int kTop = 1;
constexpr int kBottom = 7;
constexpr int kBarEnd = 289; // W - 2: the black part never reaches further
constexpr int kBreak = 253;

using display_test::kMarker;

struct BarCase {
    const char* name;
    float levelDb;
    int greenRight;
    bool yellowLit;
    int litEnd; // right edge of the yellow part, left edge of the black one
};

const float kLoudest = levelDb(32767, -32768); // peak-to-peak 65,535
const float kHalfScale = levelDb(16383, -16385); // peak-to-peak 32,768: -6.02 dB

const BarCase kBarCases[] = {
    { "Floor", -48.0f, 1, false, 1 },
    { "BelowFloor", -60.0f, 1, false, 1 },
    { "Silence", levelDb(0, 0), 1, false, 1 },
    { "MinusThirtySix", -36.0f, 73, false, 73 },
    { "MinusTwentyFour", -24.0f, 145, false, 145 },
    { "HalfScale", kHalfScale, kBreak, false, kBreak },
    { "ExactlyAtTheBreak", -6.0f, kBreak, true, kBreak },
    { "MinusThree", -3.0f, kBreak, true, 271 },
    { "Loudest", kLoudest, kBreak, true, 289 },
    { "FullScale", 0.0f, kBreak, true, 290 },
};

std::string caseName(const ::testing::TestParamInfo<BarCase>& c) { return c.param.name; }

class LevelBarGeometryTest : public ::testing::TestWithParam<BarCase> { };

TEST_P(LevelBarGeometryTest, RectanglesOnTheLaidOutPanel)
{
    const BarCase& c = GetParam();
    const LevelBarGeometry bar = levelBarGeometry(c.levelDb, kBarPanelWidth, kBarPanelHeight);

    EXPECT_EQ(bar.green, (RECT { 1, kTop, c.greenRight, kBottom }));
    EXPECT_EQ(bar.yellowLit, c.yellowLit);
    if (c.yellowLit) {
        EXPECT_EQ(bar.yellow, (RECT { kBreak, kTop, c.litEnd, kBottom }));
    }
    EXPECT_EQ(bar.black, (RECT { c.litEnd, kTop, kBarEnd, kBottom }));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBarGeometryTest, ::testing::ValuesIn(kBarCases), caseName);

TEST(LevelBarGeometry, BreakFollowsThePanelWidth)
{
    // w = 98: the break is trunc(0.875 * 98 + 1) = 86; -12 dB ends the lit part at 74.
    const LevelBarGeometry bar = levelBarGeometry(-12.0f, 100, 20);
    EXPECT_EQ(bar.green, (RECT { 1, 1, 74, 18 }));
    EXPECT_FALSE(bar.yellowLit);
    EXPECT_EQ(bar.black, (RECT { 74, 1, 98, 18 }));
    EXPECT_EQ(levelBarGeometry(-1.0f, 100, 20).yellow, (RECT { 86, 1, 96, 18 }));
}

// The colour each column of the bar's rows should show after a block at the given lit end.
COLORREF expectedBarColumn(int x, int greenRight, int litEnd)
{
    if (x < 1 || x >= kBarEnd)
        return kMarker;
    if (x < greenRight)
        return kLevelBarGreen;
    if (x < litEnd)
        return kLevelBarYellow;
    return kLevelBarBlack;
}

class LevelBarPixelsTest : public Form1Test, public ::testing::WithParamInterface<BarCase> { };

TEST_P(LevelBarPixelsTest, ColumnByColumn)
{
    const BarCase& c = GetParam();
    ASSERT_EQ(form->Panel2->Width, kBarPanelWidth);
    ASSERT_EQ(form->Panel2->Height, kBarPanelHeight);
    Surface& panel = form->Panel2->surface();
    panel.fill(kMarker);

    TForm1Probe::levelDb(*form) = c.levelDb;
    TForm1Probe::drawLevelBar(*form);

    for (int y = 0; y < kBarPanelHeight; ++y) {
        for (int x = 0; x < kBarPanelWidth; ++x) {
            const bool barRow = y >= kTop && y < kBottom;
            const COLORREF expected
                = barRow ? expectedBarColumn(x, c.greenRight, c.litEnd) : kMarker;
            ASSERT_EQ(panel.pixel(x, y), expected) << "x " << x << " y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBarPixelsTest,
    ::testing::Values(kBarCases[0], kBarCases[5], kBarCases[7], kBarCases[8]), caseName);

} // namespace
