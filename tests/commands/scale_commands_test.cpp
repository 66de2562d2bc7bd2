// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The scale menus: what each command sets, the bullets, and what is redrawn.

#include "window_helpers.h"

#include "platform/gdi/gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct ScaleCase {
    const char* caption;
    TMenuItem* TForm1::*item;
    std::int32_t value;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.caption; }

class VerticalScaleCommand : public Form1Test, public testing::WithParamInterface<ScaleCase> { };

TEST_P(VerticalScaleCommand, SetsTheScaleAndMovesTheBullet)
{
    TMenuItem* const item = form->*GetParam().item;
    ASSERT_EQ(AnsiString(item->Caption), GetParam().caption);
    item->Click();

    EXPECT_EQ(TForm1Probe::vScale(*form), GetParam().value);
    EXPECT_EQ(checkedItems(form->Scales1), std::vector<TMenuItem*> { item });
    // The other menu keeps its choice.
    EXPECT_EQ(TForm1Probe::hScale(*form), 1);
    EXPECT_EQ(checkedItems(form->Horizontalscale1), std::vector<TMenuItem*> { form->HNormal1 });
}

INSTANTIATE_TEST_SUITE_P(EveryItem, VerticalScaleCommand,
    testing::Values(ScaleCase { "x1 linear", &TForm1::x1linear1, 1 },
        ScaleCase { "x2 linear", &TForm1::x2linear1, 2 },
        ScaleCase { "x4 linear", &TForm1::x4linear1, 4 },
        ScaleCase { "x8 linear", &TForm1::x8linear1, 8 },
        ScaleCase { "x16 linear", &TForm1::x16linear1, 16 },
        ScaleCase { "x32 linear", &TForm1::x32linear1, 32 },
        ScaleCase { "square-root compressed", &TForm1::squarerootcompressed1, -2 },
        ScaleCase { "132dB logarithmic", &TForm1::N132dBlogarithmic1, 132 }));

class HorizontalScaleCommand : public Form1Test, public testing::WithParamInterface<ScaleCase> { };

TEST_P(HorizontalScaleCommand, SetsTheCompressionAndMovesTheBullet)
{
    TMenuItem* const item = form->*GetParam().item;
    ASSERT_EQ(AnsiString(item->Caption), GetParam().caption);
    form->x8linear1->Click();
    item->Click();

    EXPECT_EQ(TForm1Probe::hScale(*form), GetParam().value);
    EXPECT_EQ(checkedItems(form->Horizontalscale1), std::vector<TMenuItem*> { item });
    EXPECT_EQ(TForm1Probe::vScale(*form), 8);
    EXPECT_EQ(checkedItems(form->Scales1), std::vector<TMenuItem*> { form->x8linear1 });
}

INSTANTIATE_TEST_SUITE_P(EveryItem, HorizontalScaleCommand,
    testing::Values(ScaleCase { "Normal", &TForm1::HNormal1, 1 },
        ScaleCase { "Compressed x2", &TForm1::HCompressedx21, 2 },
        ScaleCase { "Compressed x3", &TForm1::HCompressedx31, 3 }));

TEST_F(Form1Test, ScaleCommandsInARowLeaveOneBulletPerMenu)
{
    form->x8linear1->Click();
    form->HCompressedx31->Click();
    form->squarerootcompressed1->Click();
    form->HCompressedx21->Click();
    form->N132dBlogarithmic1->Click();

    EXPECT_EQ(TForm1Probe::vScale(*form), 132);
    EXPECT_EQ(TForm1Probe::hScale(*form), 2);
    EXPECT_EQ(checkedItems(form->Scales1), std::vector<TMenuItem*> { form->N132dBlogarithmic1 });
    EXPECT_EQ(
        checkedItems(form->Horizontalscale1), std::vector<TMenuItem*> { form->HCompressedx21 });
}

// The plot keeps the trace drawn at the old scale until the next block, which uses the new one.
// From the second block of a steady tone on every frame is the same, so only the scale can change
// the third block's trace.
TEST_F(Form1Test, VerticalScaleShowsWithTheNextBlock)
{
    start();
    deliverBlock(toneBlock());
    deliverBlock(toneBlock());
    const std::vector<std::uint32_t> atX2 = pixelsOf(form->Panel1->surface());
    ASSERT_FALSE(allPixelsAre(form->Panel1->surface(), kWhite));
    const std::vector<std::uint32_t> verticalRuler = pixelsOf(*form->Image1->bitmap());
    const std::vector<std::uint32_t> freqRuler = pixelsOf(*form->Image2->bitmap());

    form->x8linear1->Click();
    Application->ProcessMessages();
    EXPECT_EQ(pixelsOf(form->Panel1->surface()), atX2);
    EXPECT_EQ(pixelsOf(*form->Image1->bitmap()), verticalRuler);
    EXPECT_EQ(pixelsOf(*form->Image2->bitmap()), freqRuler);

    deliverBlock(toneBlock());
    EXPECT_NE(pixelsOf(form->Panel1->surface()), atX2);
    EXPECT_EQ(TForm1Probe::vScale(*form), 8);
}

TEST_F(Form1Test, CheckedVerticalItemAgainChangesNothing)
{
    start();
    deliverBlock(toneBlock());
    deliverBlock(toneBlock());
    const std::vector<std::uint32_t> plot = pixelsOf(form->Panel1->surface());

    form->x2linear1->Click();
    Application->ProcessMessages();
    EXPECT_EQ(TForm1Probe::vScale(*form), 2);
    EXPECT_EQ(checkedItems(form->Scales1), std::vector<TMenuItem*> { form->x2linear1 });
    EXPECT_EQ(pixelsOf(form->Panel1->surface()), plot);

    deliverBlock(toneBlock());
    EXPECT_EQ(pixelsOf(form->Panel1->surface()), plot);
}

// Major ticks of the frequency ruler hang from row 2 to row 7; the plot's column 0 is the
// bitmap's column 16.
bool hasMajorTick(const Surface& ruler, int column)
{
    for (int y = 2; y <= 7; ++y) {
        if (ruler.pixel(column, y) != kBlack)
            return false;
    }
    return true;
}

bool hasNoTick(const Surface& ruler, int column)
{
    for (int y = 2; y <= 7; ++y) {
        if (ruler.pixel(column, y) != kWhite)
            return false;
    }
    return true;
}

constexpr int kOneKhzAtX3 = 16 + 30;
constexpr int kTenKhzAtNormal = 16 + 928;

TEST_F(Form1Test, CompressedX3RedrawsTheRulerAndClearsThePlotUntilTheNextBlock)
{
    const Surface& ruler = *form->Image2->bitmap();
    ASSERT_TRUE(hasNoTick(ruler, kOneKhzAtX3));
    ASSERT_TRUE(hasMajorTick(ruler, kTenKhzAtNormal));

    form->HCompressedx31->Click();

    EXPECT_TRUE(hasMajorTick(ruler, kOneKhzAtX3));
    EXPECT_TRUE(hasMajorTick(ruler, 16 + 61)); // 2 kHz
    // At x3 the ruler ends with 22.1 kHz at plot column 684; nothing of the old ticks is left.
    EXPECT_EQ(ruler.pixel(16 + 684, 2), kBlack);
    EXPECT_TRUE(hasNoTick(ruler, kTenKhzAtNormal));
    EXPECT_TRUE(allPixelsAre(form->Panel1->surface(), kWhite));

    start();
    EXPECT_TRUE(allPixelsAre(form->Panel1->surface(), kWhite));
    deliverBlock(toneBlock());
    EXPECT_FALSE(allPixelsAre(form->Panel1->surface(), kWhite));
}

// Choosing the compression the window already has still redraws the ruler (to the same picture)
// and clears whatever was on the plot.
TEST_F(Form1Test, CheckedHorizontalItemAgainRedrawsTheRulerAndClearsThePlot)
{
    const std::vector<std::uint32_t> normalRuler = pixelsOf(*form->Image2->bitmap());
    TCanvas* const canvas = form->Image2->Canvas;
    canvas->MoveTo(0, 20);
    canvas->LineTo(1600, 20);
    ASSERT_NE(pixelsOf(*form->Image2->bitmap()), normalRuler);

    const HWND plot = form->Panel1->Handle;
    const HDC dc = GetDC(plot);
    const RECT rect { 100, 50, 300, 200 };
    FillRect(dc, &rect, GetStockObject(BLACK_BRUSH));
    ReleaseDC(plot, dc);
    ASSERT_EQ(form->Panel1->surface().pixel(150, 100), kBlack);

    form->HNormal1->Click();

    EXPECT_EQ(TForm1Probe::hScale(*form), 1);
    EXPECT_EQ(checkedItems(form->Horizontalscale1), std::vector<TMenuItem*> { form->HNormal1 });
    EXPECT_EQ(pixelsOf(*form->Image2->bitmap()), normalRuler);
    EXPECT_TRUE(allPixelsAre(form->Panel1->surface(), kWhite));
}

// While recording, a new compression clears the plot at once and the next block draws at it.
TEST_F(Form1Test, HorizontalScaleWhileRecordingClearsThePlotAtOnce)
{
    start();
    deliverBlock(toneBlock());
    ASSERT_FALSE(allPixelsAre(form->Panel1->surface(), kWhite));

    form->HCompressedx21->Click();
    EXPECT_TRUE(allPixelsAre(form->Panel1->surface(), kWhite));
    EXPECT_EQ(TForm1Probe::recording(*form), 1);

    deliverBlock(toneBlock());
    EXPECT_FALSE(allPixelsAre(form->Panel1->surface(), kWhite));
}

} // namespace
