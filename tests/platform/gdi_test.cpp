// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Device contexts, pens and brushes drawing on a panel's surface.

#include "platform/gdi/gdi.h"
#include "support/gdi/gdi_stats.h"
#include "platform/vcl/panel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Draws on a small white panel through GDI-style calls and then reads single pixels and counts of
// a colour from the panel's surface. A test usually takes a device context from the panel's
// handle, draws, releases it and looks at the pixels afterwards. The counts matter as much as the
// single pixels, since they reveal drawing outside the expected area. The later tests turn from
// pixels to ownership: which objects may be deleted, what is counted as taken, and which handles
// are refused.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 208, 96);

// A hidden white panel without a bevel: a plain surface behind a window handle.
class GdiTest : public testing::Test {
protected:
    GdiTest()
    {
        panel->BevelOuter = bvNone;
        panel->Color = clWhite;
        panel->Width = 12;
        panel->Height = 8;
        // Puts the white background on the surface first; the tests count colours against it.
        panel->Repaint();
    }

    COLORREF at(int x, int y) const { return panel->surface().pixel(x, y); }

    int count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < panel->surface().height(); ++y)
            for (int x = 0; x < panel->surface().width(); ++x)
                n += at(x, y) == colour;
        return n;
    }

    std::unique_ptr<TPanel> panel = std::make_unique<TPanel>(nullptr);
};

TEST_F(GdiTest, NewContextDrawsWithABlackOnePixelPenFromTheOrigin)
{
    HDC dc = GetDC(panel->Handle);
    ASSERT_NE(dc, nullptr);
    // The call returns the alignment that was in force before, which shows the default of a new
    // context.
    EXPECT_EQ(SetTextAlign(dc, TA_CENTER), TA_LEFT | TA_TOP);
    // The end point isn't drawn: x runs over 0, 1 and 2, which makes three pixels.
    LineTo(dc, 3, 0);
    ReleaseDC(panel->Handle, dc);
    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_EQ(at(2, 0), kBlack);
    EXPECT_EQ(at(3, 0), kWhite);
    EXPECT_EQ(count(kBlack), 3);
}

TEST_F(GdiTest, FillRectUsesTheGivenBrushHalfOpen)
{
    HDC dc = GetDC(panel->Handle);
    HBRUSH green = CreateSolidBrush(kGreen);
    // Right and bottom are exclusive, so the fill covers (4 - 1) * (3 - 1) = 6 pixels.
    const RECT rect { 1, 1, 4, 3 };
    EXPECT_EQ(FillRect(dc, &rect, green), 1);
    DeleteObject(green);
    ReleaseDC(panel->Handle, dc);
    EXPECT_EQ(count(kGreen), 6);
    EXPECT_EQ(at(1, 1), kGreen);
    EXPECT_EQ(at(3, 2), kGreen);
    EXPECT_EQ(at(4, 2), kWhite);
    EXPECT_EQ(at(3, 3), kWhite);
}

TEST_F(GdiTest, PolylineContinuesFromTheCurrentPositionAndEndsAtItsLastPoint)
{
    HDC dc = GetDC(panel->Handle);
    MoveToEx(dc, 0, 7, nullptr);
    const POINT first[] = { { 0, 5 }, { 2, 5 } };
    PolylineTo(dc, first, 2);
    // Starts at (2,5), where the first call stopped. That point was left undrawn then and is
    // filled in by this line.
    const POINT second[] = { { 2, 2 } };
    PolylineTo(dc, second, 1);
    POINT position {};
    // Moving is also the way to read the position: the old one is written to the last argument.
    MoveToEx(dc, 0, 0, &position);
    ReleaseDC(panel->Handle, dc);

    EXPECT_EQ(position.x, 2);
    EXPECT_EQ(position.y, 2);
    // (0,7) up to (0,5), across to (2,5), up to (2,2); only the very last point is left out.
    for (const POINT p :
        { POINT { 0, 7 }, { 0, 6 }, { 0, 5 }, { 1, 5 }, { 2, 5 }, { 2, 4 }, { 2, 3 } })
        EXPECT_EQ(at(p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(at(2, 2), kWhite);
    EXPECT_EQ(count(kBlack), 7);
}

TEST_F(GdiTest, ARedPenDrawsRedAndTheOldPenComesBack)
{
    HDC dc = GetDC(panel->Handle);
    // A width of 0 still gives a line one pixel wide.
    HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    HGDIOBJ previous = SelectObject(dc, red);
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
    // The refused call must leave the pen usable, because the next line draws with it.
    EXPECT_FALSE(DeleteObject(red)) << "a selected pen must not be freed";
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 5, 1);
    EXPECT_EQ(SelectObject(dc, previous), red);
    // The position (5,1) outlives the change of pen. The black line covers (5,1) and (5,2), while
    // the red one ended at x = 4, so the two don't overlap.
    LineTo(dc, 5, 3);
    EXPECT_TRUE(DeleteObject(red));
    ReleaseDC(panel->Handle, dc);

    EXPECT_EQ(count(kRed), 5);
    EXPECT_EQ(at(5, 1), kBlack);
    EXPECT_EQ(at(5, 2), kBlack);
    EXPECT_EQ(count(kBlack), 2);
}

TEST_F(GdiTest, StockObjectsSurviveDeleteObject)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success but has no effect, so code may pass it to
    // DeleteObject like its own brushes.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);

    HDC dc = GetDC(panel->Handle);
    const RECT all { 0, 0, 12, 8 };
    FillRect(dc, &all, black);
    const RECT left { 0, 0, 6, 8 };
    // White covers half of the 12 * 8 = 96 black pixels, leaving 48 of each.
    FillRect(dc, &left, white);
    ReleaseDC(panel->Handle, dc);
    EXPECT_EQ(count(kWhite), 48);
    EXPECT_EQ(count(kBlack), 48);
}

TEST_F(GdiTest, EverythingTakenIsGivenBack)
{
    // The counters are compared with this starting point and not with zero, as other objects may
    // be alive already.
    const GdiStats before = gdiStats();
    HDC dc = GetDC(panel->Handle);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    const GdiStats during = gdiStats();
    EXPECT_EQ(during.deviceContexts, before.deviceContexts + 1);
    EXPECT_EQ(during.brushes, before.brushes + 1);
    EXPECT_EQ(during.pens, before.pens + 1);
    DeleteObject(brush);
    DeleteObject(pen);
    EXPECT_EQ(ReleaseDC(panel->Handle, dc), 1);
    const GdiStats after = gdiStats();
    EXPECT_EQ(after.deviceContexts, before.deviceContexts);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.pens, before.pens);
}

TEST_F(GdiTest, WrongHandlesAreRefused)
{
    EXPECT_EQ(GetDC(nullptr), nullptr);
    HDC dc = GetDC(panel->Handle);
    TPanel other(nullptr);
    // A context can be released only with the window it was taken from. The refusal leaves it
    // held, so the right window can still release it once, and a second release fails.
    EXPECT_EQ(ReleaseDC(other.Handle, dc), 0);
    EXPECT_EQ(ReleaseDC(panel->Handle, dc), 1);
    EXPECT_EQ(ReleaseDC(panel->Handle, dc), 0);
}

TEST_F(GdiTest, AContextWhoseWindowIsGoneDrawsNothing)
{
    const int contexts = gdiStats().deviceContexts;
    HDC dc = GetDC(panel->Handle);
    // Copied now, because the panel can't be asked for its handle after it is gone.
    HWND window = panel->Handle;
    panel.reset();
    EXPECT_FALSE(LineTo(dc, 5, 5));
    // The context outlives its window and still has to be released for the count to return to its
    // start.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(gdiStats().deviceContexts, contexts);
}

} // namespace
