// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a panel shows: its background on a repaint, drawing through a device context otherwise.

#include "panel_screen.h"
#include "platform/gdi/gdi.h"
#include "platform/vcl/vcl.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The bytes run blue, green, red from the top: red is FF, green and blue are 60.
constexpr TColor kLightRed = 0x6060FF;

// Looks at each pixel of the surface; a match adds 1.
int countOf(const Surface& surface, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            n += surface.pixel(x, y) == colour;
    return n;
}

// A shown form holding one panel, with every pending paint done.
class PanelTest : public testing::Test {
protected:
    // The message loop runs last so that the first paint is over; left pending, it would later
    // wipe out what a test draws. At 41 x 9 the last column is 40 and the last row is 8.
    PanelTest()
    {
        form->ClientWidth = 300;
        form->ClientHeight = 200;
        panel->Parent = form.get();
        panel->Left = 10;
        panel->Top = 10;
        panel->Width = 41;
        panel->Height = 9;
        form->Show();
        Application->ProcessMessages();
    }

    // (0, 0) to (8, 8): nine pixels.
    void drawDiagonal()
    {
        // A fresh context starts at (0, 0) and a line leaves out its end point, so it must aim at
        // (9, 9) to reach (8, 8).
        HDC dc = GetDC(panel->Handle);
        LineTo(dc, 9, 9);
        ReleaseDC(panel->Handle, dc);
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPanel* panel = new TPanel(form.get());
};

TEST_F(PanelTest, RepaintFillsWithTheColourInsideARaisedBevel)
{
    drawDiagonal();
    panel->Repaint();
    const Surface& s = panel->surface();
    const COLORREF face = ColorToRGB(clBtnFace);
    // The shadow colour is read from the bottom right corner instead of being fixed here; the two
    // checks below make sure it is neither the face nor the highlight.
    const COLORREF shadow = s.pixel(40, 8);
    EXPECT_NE(shadow, face);
    EXPECT_NE(shadow, kWhite);
    // Stops before column 40, because the top right corner belongs to the shadow.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(s.pixel(x, 0), kWhite) << x;
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(s.pixel(0, y), kWhite) << y;
        EXPECT_EQ(s.pixel(40, y), shadow) << y;
    }
    // Starts at 1, because the bottom left corner belongs to the white left edge.
    for (int x = 1; x < 41; ++x)
        EXPECT_EQ(s.pixel(x, 8), shadow) << x;
    // The bevel takes one pixel on each side, leaving 41 - 2 by 9 - 2. The exact count also shows
    // that no pixel of the diagonal survived.
    EXPECT_EQ(countOf(s, face), 39 * 7);
}

TEST_F(PanelTest, RepaintWithoutBevelClearsToTheColour)
{
    panel->BevelOuter = bvNone;
    panel->Color = clWhite;
    // Finishes the paints caused by the two changes above, so that they cannot erase the diagonal
    // before it is counted.
    Application->ProcessMessages();
    drawDiagonal();
    EXPECT_EQ(countOf(panel->surface(), kBlack), 9);
    panel->Repaint();
    EXPECT_EQ(countOf(panel->surface(), kWhite), 41 * 9);
}

TEST_F(PanelTest, DrawingThroughADeviceContextStaysOnTheSurface)
{
    // Drawing must not ask for a paint, since a paint fills in the background and would remove the
    // drawing.
    const int before = panel->invalidationCount();
    drawDiagonal();
    Application->ProcessMessages();
    EXPECT_EQ(countOf(panel->surface(), kBlack), 9);
    EXPECT_EQ(panel->invalidationCount(), before);
}

TEST_F(PanelTest, APaintTheWindowSystemAsksForPaintsTheBackground)
{
    drawDiagonal();
    // QWidget::repaint() paints before it returns, so no message loop is needed.
    panel->widget()->repaint();
    EXPECT_EQ(countOf(panel->surface(), kBlack), 0);
}

TEST_F(PanelTest, TheSameColourAgainCausesNoRepaint)
{
    panel->Color = kLightRed;
    const int afterFirst = panel->invalidationCount();
    Application->ProcessMessages();
    EXPECT_EQ(panel->surface().pixel(20, 4), ColorToRGB(kLightRed));
    drawDiagonal();

    panel->Color = kLightRed;
    // An equal colour must be ignored. The diagonal serves as a second witness: a repaint would
    // have erased its nine pixels.
    EXPECT_EQ(panel->invalidationCount(), afterFirst);
    Application->ProcessMessages();
    EXPECT_EQ(countOf(panel->surface(), kBlack), 9) << "nothing repainted the panel";
}

TEST_F(PanelTest, AnotherColourShowsWhenQtNextPaints)
{
    const int before = panel->invalidationCount();
    panel->Color = kLightRed;
    // The change is only announced here; the surface takes the new colour when the loop runs.
    EXPECT_EQ(panel->invalidationCount(), before + 1);
    EXPECT_EQ(panel->Color, kLightRed);
    Application->ProcessMessages();
    EXPECT_EQ(panel->surface().pixel(20, 4), ColorToRGB(kLightRed));
    panel->Color = clBtnFace;
    Application->ProcessMessages();
    EXPECT_EQ(panel->surface().pixel(20, 4), ColorToRGB(clBtnFace));
}

TEST_F(PanelTest, AResizeRepaintsTheBackgroundAtTheNewSize)
{
    drawDiagonal();
    panel->Width = 60;
    // The new surface is there and painted as soon as the width is set, with no message loop in
    // between.
    EXPECT_EQ(panel->surface().width(), 60);
    EXPECT_EQ(countOf(panel->surface(), kBlack), 0);
    // Column 59 is the new right edge. Row 4 matching the corner shows that the bevel moved there
    // from column 40.
    EXPECT_EQ(panel->surface().pixel(59, 4), panel->surface().pixel(59, 8));
}

// Every ReleaseDC shows only the bands it changed; over many rounds of fills and polylines, the
// screen must still hold exactly the surface's pixels.
TEST_F(PanelTest, AfterEveryReleaseTheScreenShowsTheSurface)
{
    constexpr int kRounds = 60;
    panel->BevelOuter = bvNone;
    panel->Color = clWhite;
    panel->Width = 150;
    panel->Height = 60;
    Application->ProcessMessages();

    // A fixed seed, so a round that fails does so again on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < kRounds; ++round) {
        drawRandomRound(*panel, random);
        // ASSERT ends the test at the first bad round, as later rounds draw on top of it.
        ASSERT_EQ(firstDifferenceFromSurface(*panel), "") << "round " << round;
    }
}

TEST(ColorToRGB, SystemColoursComeFromThePalette)
{
    const QColor button = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(ColorToRGB(clBtnFace),
        RGB(static_cast<BYTE>(button.red()), static_cast<BYTE>(button.green()),
            static_cast<BYTE>(button.blue())));
    // A plain colour passes through unchanged; clBtnFace above is looked up in the palette.
    EXPECT_EQ(ColorToRGB(kLightRed), 0x6060FFu);
    EXPECT_EQ(ColorToRGB(clWhite), kWhite);
}

} // namespace
