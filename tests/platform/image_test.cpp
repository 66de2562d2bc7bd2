// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Image controls: a retained bitmap made at first use, shown unscaled, black and white on demand.

#include "platform/gdi/gdi.h"
#include "platform/vcl/vcl.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks an image control whose bitmap is made when it is first needed and is kept from then on,
// whatever size the control takes later. The fixture gives the control its size of 120 by 40
// before anything touches the bitmap, since that moment fixes the bitmap's size. Drawing goes
// either through the canvas or through a device context from the image's handle, and both end up
// in the same bitmap. The tests read its pixels directly, except the last one, which grabs the
// widget to see which part is shown.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class ImageTest : public testing::Test {
protected:
    ImageTest()
    {
        image->Parent = form.get();
        image->Width = 120;
        image->Height = 40;
    }

    // Fills a rectangle of the bitmap with any colour, through the image's window handle.
    void paint(const RECT& rect, COLORREF colour)
    {
        HDC dc = GetDC(image->Handle);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        // Each call takes and releases its own context and brush, so no drawing state carries over
        // from one fill to the next.
        ReleaseDC(image->Handle, dc);
    }

    bool onlyBlackAndWhite() const
    {
        // Needs a bitmap that already exists, as bitmap() returns null until first use.
        const Surface& bitmap = *image->bitmap();
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (bitmap.pixel(x, y) != kWhite && bitmap.pixel(x, y) != kBlack)
                    return false;
        return true;
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TImage* image = new TImage(form.get());
};

TEST_F(ImageTest, TheBitmapIsMadeAtFirstUseAndKeepsItsSize)
{
    EXPECT_EQ(image->bitmap(), nullptr);
    // Reading the canvas is what creates the bitmap; the null check above has to come before it.
    TCanvas* canvas = image->Canvas;
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(image->bitmap(), nullptr);
    EXPECT_EQ(image->bitmap()->width(), 120);
    EXPECT_EQ(image->bitmap()->height(), 40);
    // The far corner shows both that the bitmap is the full 120 by 40 and that it starts out
    // white.
    EXPECT_EQ(image->bitmap()->pixel(119, 39), kWhite);

    // One side shrinks and the other grows, so neither direction may resize or replace the bitmap.
    image->Width = 30;
    image->Height = 300;
    EXPECT_EQ(image->Canvas(), canvas);
    EXPECT_EQ(image->bitmap()->width(), 120);
    EXPECT_EQ(image->bitmap()->height(), 40);
}

TEST_F(ImageTest, CanvasFillsWhiteAndDrawsBlackLinesWithTheSameRules)
{
    TCanvas* canvas = image->Canvas;
    paint({ 0, 0, 120, 40 }, kBlack);
    // The canvas fills with white unless told otherwise. Right and bottom are exclusive: columns 2
    // to 5 and rows 3 to 4 turn white.
    canvas->FillRect(TRect(2, 3, 6, 5));
    canvas->MoveTo(10, 20);
    canvas->LineTo(10, 17);
    const Surface& bitmap = *image->bitmap();
    EXPECT_EQ(bitmap.pixel(2, 3), kWhite);
    EXPECT_EQ(bitmap.pixel(5, 4), kWhite);
    EXPECT_EQ(bitmap.pixel(6, 4), kBlack);
    EXPECT_EQ(bitmap.pixel(5, 5), kBlack);

    canvas->FillRect(TRect(0, 0, 120, 40));
    canvas->MoveTo(14, 2);
    // Covers rows 2, 3 and 4 and leaves out the end point at row 5.
    canvas->LineTo(14, 5);
    EXPECT_EQ(bitmap.pixel(14, 2), kBlack);
    EXPECT_EQ(bitmap.pixel(14, 4), kBlack);
    EXPECT_EQ(bitmap.pixel(14, 5), kWhite);
}

TEST_F(ImageTest, AMonochromeBitmapHoldsOnlyBlackAndWhite)
{
    TBitmap* bitmap = image->Picture()->Bitmap;
    paint({ 0, 0, 60, 40 }, RGB(200, 200, 200)); // light: becomes white
    paint({ 60, 0, 120, 40 }, RGB(128, 0, 0)); // dark: becomes black
    // Converts what is already drawn, not only what comes later.
    bitmap->Monochrome = true;
    EXPECT_TRUE(bitmap->Monochrome);
    EXPECT_TRUE(onlyBlackAndWhite());
    EXPECT_EQ(image->bitmap()->pixel(10, 10), kWhite);
    EXPECT_EQ(image->bitmap()->pixel(70, 10), kBlack);

    // Everything drawn later is black or white too.
    paint({ 0, 0, 30, 10 }, RGB(255, 0, 0));
    // Yellow becomes white and pure red black although both have a full red channel, so the choice
    // goes by overall brightness.
    paint({ 60, 0, 90, 10 }, RGB(255, 255, 0));
    // Smoothed glyph edges would leave grey pixels, which the next check would catch.
    image->Canvas()->TextOut(20, 20, "22kHz");
    EXPECT_TRUE(onlyBlackAndWhite());
    EXPECT_EQ(image->bitmap()->pixel(10, 5), kBlack);
    EXPECT_EQ(image->bitmap()->pixel(70, 5), kWhite);

    image->Width = 10;
    EXPECT_EQ(image->bitmap()->width(), 120);
}

TEST_F(ImageTest, CentredTextStandsOnItsReferencePointOnAnOpaqueWhiteBox)
{
    TCanvas* canvas = image->Canvas;
    image->Picture()->Bitmap->Monochrome = true;
    // On a black ground the white pixels are exactly those of the text's opaque box.
    paint({ 0, 0, 120, 40 }, kBlack);
    // Set through the canvas's handle, and the alignment must still hold for the TextOut that
    // follows.
    EXPECT_EQ(SetTextAlign(canvas->Handle, TA_CENTER), TA_LEFT | TA_TOP);
    canvas->TextOut(60, 10, "10kHz");

    const Surface& bitmap = *image->bitmap();
    // The bounds start inside out, so the first white pixel sets all four. If none is found, right
    // stays at -1 and the assertion below stops the test.
    int left = bitmap.width(), right = -1, top = bitmap.height(), bottom = -1, ink = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) == kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text box";
    EXPECT_EQ(top, 10);
    EXPECT_GE(bottom - top + 1, 11) << "an 11-pixel font";
    // Compares doubled centres to avoid halves: left + right + 1 is twice the middle of the box. A
    // box of odd width can't be centred exactly, hence the tolerance of 1.
    EXPECT_LE(std::abs((left + right + 1) - 2 * 60), 1) << left << ".." << right;
    // Counts black only inside the box, since everything outside is black background.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink += bitmap.pixel(x, y) == kBlack;
    EXPECT_GT(ink, 20) << "the glyphs are drawn in black";
}

TEST_F(ImageTest, TheChosenBitmapRowIsShownAtTheTop)
{
    image->Canvas()->MoveTo(0, 5);
    image->Canvas()->LineTo(120, 5);
    // Renders the widget anew at each call, so it sees the current top row. Column 3 lies on the
    // line drawn above.
    const auto shownRow = [&](int row) { return image->widget()->grab().toImage().pixel(3, row); };
    EXPECT_EQ(shownRow(5), qRgb(0, 0, 0));

    // Bitmap row 5 now appears at 5 - 3 = 2.
    image->setBitmapTopRow(3);
    EXPECT_EQ(image->bitmapTopRow(), 3);
    EXPECT_EQ(shownRow(2), qRgb(0, 0, 0));
    EXPECT_EQ(shownRow(5), qRgb(255, 255, 255));

    // A negative top row pushes the bitmap down: row 5 appears at 5 + 10 = 15, and the first ten
    // rows lie above it.
    image->setBitmapTopRow(-10);
    EXPECT_EQ(shownRow(15), qRgb(0, 0, 0));
    EXPECT_EQ(shownRow(2), qRgb(255, 255, 255)) << "above the bitmap is white";

    // The control is now 100 high while the bitmap keeps its 40 rows, so row 60 is past its end.
    image->Height = 100;
    image->setBitmapTopRow(0);
    EXPECT_EQ(shownRow(60), qRgb(255, 255, 255)) << "below the bitmap is white";
}

} // namespace
