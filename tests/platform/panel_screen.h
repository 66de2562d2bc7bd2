// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What panel tests share: the panel's pixels as the window system shows them, and rounds of
// random drawing that mix erasures, colour fills and polylines as the displays do.

#include "platform/gdi/gdi.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/x11_put_connection.h"
#include "support/x11/compositing_manager.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <random>
#include <string>
#include <thread>

// What the window shows at the panel's place: Qt's backing store on the offscreen platform, the
// X server's pixels on X11.
inline QImage shownPixels(TPanel& panel)
{
    QWidget* widget = panel.widget();
    QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    // On X11 the panel's pixels may go through a connection other than the one that reads them.
    X11PutConnection::settleCurrent();
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}

// What the screen shows at the panel's place: under a compositing manager the window's pixels
// reach it only once the manager has put them together with the rest.
inline QImage screenPixels(TPanel& panel)
{
    QWidget* widget = panel.widget();
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    constexpr WId kWholeScreen = 0;
    return widget->screen()
        ->grabWindow(kWholeScreen, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}

// The colour as a screen of that depth holds it, read back: on 16 bits red and blue keep their top
// five bits and green its top six, each widened again by repeating its top bits; the 24 and 30
// bits of the other screens hold every colour of a surface as it is.
inline COLORREF heldAtDepth(COLORREF colour, int depth)
{
    constexpr int kShallowDepth = 16;
    constexpr int kChannelBits = 8;
    constexpr int kRedAndBlueBits = 5;
    constexpr int kGreenBits = 6;
    if (depth != kShallowDepth)
        return colour;
    const auto keep = [](int channel, int bits) {
        const int kept = channel >> (kChannelBits - bits);
        return (kept << (kChannelBits - bits)) | (kept >> (2 * bits - kChannelBits));
    };
    return RGB(keep(GetRValue(colour), kRedAndBlueBits), keep(GetGValue(colour), kGreenBits),
        keep(GetBValue(colour), kRedAndBlueBits));
}

// The first pixel where the picture differs from the panel's surface ("pixel x,y"), as the
// screen's depth can hold the surface's colours, or nothing. On a screen scaled by a whole factor
// each pixel of the surface fills a square of the screen's pixels that many a side.
inline std::string firstDifference(const QImage& shown, TPanel& panel)
{
    const QScreen* screen = panel.widget()->window()->screen();
    const int depth = screen->depth();
    const int scale = static_cast<int>(screen->devicePixelRatio());
    const Surface& surface = panel.surface();
    if (shown.width() != surface.width() * scale || shown.height() != surface.height() * scale)
        return "size " + std::to_string(shown.width()) + " x " + std::to_string(shown.height());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb rgb = shown.pixel(x, y);
            if (RGB(qRed(rgb), qGreen(rgb), qBlue(rgb))
                != heldAtDepth(surface.pixel(x / scale, y / scale), depth))
                return "pixel " + std::to_string(x / scale) + "," + std::to_string(y / scale);
        }
    }
    return {};
}

// The first pixel where what the window shows differs from the panel's surface, as above, or
// nothing. Under a compositing manager what is read back of the window, and the screen, follow
// the window's pixels only once the manager has put them together with the rest: there both
// must come to show the surface, within a moment.
inline std::string firstDifferenceFromSurface(TPanel& panel)
{
    if (!compositorFromEnvironment())
        return firstDifference(shownPixels(panel), panel);
    // The manager repaints within milliseconds of a change; the limit only ends a failed wait.
    constexpr auto kCompositeLimit = std::chrono::seconds(2);
    constexpr auto kPollInterval = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + kCompositeLimit;
    std::string difference;
    for (;;) {
        difference = firstDifference(shownPixels(panel), panel);
        if (difference.empty()) {
            difference = firstDifference(screenPixels(panel), panel);
            if (difference.empty())
                return {};
            difference = "on the screen, " + difference;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return difference;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// One round of drawing on a white panel without a bevel: now and then a Repaint, then a few
// strokes through one device context, each a fill (mostly a white erasure of whole columns, as
// the trace does; now and then a colour) and a polyline, reaching past the panel's edges.
inline void drawRandomRound(TPanel& panel, std::mt19937& random)
{
    constexpr int kBeyond = 20;
    constexpr int kErasureWidth = 70;
    const COLORREF colours[] = { RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 208, 96), RGB(255, 255, 0) };
    const int width = panel.Width;
    const int height = panel.Height;
    const auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto x = [&] { return upTo(width + 2 * kBeyond) - kBeyond; };
    const auto y = [&] { return upTo(height + 2 * kBeyond) - kBeyond; };

    if (upTo(10) == 0)
        panel.Repaint();
    HDC dc = GetDC(panel.Handle);
    HPEN pen = CreatePen(PS_SOLID, 0, colours[upTo(4)]);
    HGDIOBJ previous = SelectObject(dc, pen);
    for (int stroke = upTo(6); stroke >= 0; --stroke) {
        const int left = x();
        const RECT rect = upTo(3) == 0 ? RECT { left, y(), x(), y() }
                                       : RECT { left, 0, left + upTo(kErasureWidth), height };
        HBRUSH brush = upTo(4) == 0 ? CreateSolidBrush(colours[upTo(4)]) : nullptr;
        FillRect(dc, &rect, brush ? brush : GetStockObject(WHITE_BRUSH));
        if (brush)
            DeleteObject(brush);
        POINT points[8];
        for (POINT& point : points)
            point = { x(), y() };
        MoveToEx(dc, x(), y(), nullptr);
        PolylineTo(dc, points, static_cast<DWORD>(upTo(8) + 1));
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
    ReleaseDC(panel.Handle, dc);
}
