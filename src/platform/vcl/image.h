// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An image control that shows a retained bitmap, and the canvas that draws on it.
// GUI thread only.
//
// The bitmap is created by the first use of Canvas (or Picture), at the control's width and
// height at that moment, filled white, and keeps that size for the control's life. The image shows
// it unscaled and cut to the control's size: bitmap column x at image column x, and bitmap row
// topRow + y at image row y (topRow is 0 unless the program chooses it). Image pixels outside the
// bitmap show white. Every change to the bitmap invalidates the image.

#include "platform/pixels/surface.h"
#include "platform/vcl/control.h"

struct TRect : RECT {
    TRect(LONG left_, LONG top_, LONG right_, LONG bottom_)
        : RECT { left_, top_, right_, bottom_ }
    {
    }
};

// Draws on a bitmap with the canvas's defaults, which the program never changes: a solid white
// brush (fills, and the opaque background of text), a solid black one-pixel pen, and the form's
// font in black. Same raster rules as the drawing interface.
class TCanvas {
public:
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas();

    void FillRect(const TRect& rect);
    void MoveTo(int x, int y);
    // From the current position to (x, y), that point excluded; (x, y) becomes the position.
    void LineTo(int x, int y);
    // Text at the reference point (x, y), placed by the context's text alignment.
    void TextOut(int x, int y, const AnsiString& text);
    // The bitmap's device context: SetTextAlign on it applies to TextOut.
    ReadOnlyProperty<HDC> Handle;

private:
    friend class TImage;
    struct State;
    explicit TCanvas(State* state);
    State* state_;
};

class TBitmap {
public:
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    // One bit per pixel: setting it turns every pixel into black or white, keeping the drawing,
    // and from then on everything drawn is black or white. No change when already set.
    Property<bool> Monochrome;

private:
    friend class TImage;
    struct State;
    explicit TBitmap(State* state);
    State* state_;
};

class TPicture {
public:
    TBitmap* Bitmap;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    ReadOnlyProperty<TCanvas*> Canvas;
    ReadOnlyProperty<TPicture*> Picture;

    // Chooses the bitmap row shown at the image's row 0 (may be negative or beyond the bitmap).
    void setBitmapTopRow(int row);
    int bitmapTopRow() const;

    // The bitmap's pixels; null before the first use of Canvas or Picture.
    const Surface* bitmap() const;

private:
    struct State;
    State* imageState_;
};
