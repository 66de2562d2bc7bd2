// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// TextOutA: Qt draws the glyphs straight into the surface's pixels.

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/pixels/raster.h"
#include "platform/text/qt_text.h"
#include "platform/windows/window_target.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <string_view>

namespace {

constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kBackgroundColour = RGB(255, 255, 255);

QColor toQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Maps every pixel of the area to the colour its window stores for it (black or white on a
// monochrome bitmap).
void storeColours(const DrawingTarget& target, const RECT& area)
{
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            target.surface->setPixel(
                x, y, target.window->storedColour(target.surface->pixel(x, y)));
}

} // namespace

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length)
{
    const DrawingTarget target = drawingTarget(dc);
    if (!target.surface || (!text && length > 0) || length < 0)
        return FALSE;
    Surface& surface = *target.surface;
    if (surface.width() == 0 || surface.height() == 0 || length == 0)
        return TRUE;

    const QString string
        = fromWindows1252(std::string_view(text, static_cast<std::size_t>(length)));
    // Pixels are either ink or paper: a monochrome bitmap must get crisp glyphs.
    QFont font = target.window->textFont();
    font.setStyleStrategy(QFont::NoAntialias);

    const int stride = surface.width() * static_cast<int>(sizeof(std::uint32_t));
    // The text's extent as it will be painted on this surface's image (its resolution included).
    const QImage shown(reinterpret_cast<const uchar*>(surface.bits()), surface.width(),
        surface.height(), stride, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &shown);
    const std::int64_t width = metrics.horizontalAdvance(string);
    const bool centred = (dc->textAlign & TA_CENTER) == TA_CENTER;
    const std::int64_t left = static_cast<std::int64_t>(x) - (centred ? width / 2 : 0);
    const RECT area = raster::clip(
        surface, left, y, left + width, static_cast<std::int64_t>(y) + metrics.height());
    if (raster::isEmpty(area))
        return TRUE;

    // The painter is clipped to the area, the only part of the surface it may change.
    QImage image(reinterpret_cast<uchar*>(surface.bitsToWrite(area)), surface.width(),
        surface.height(), stride, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font);
    // Only text that reaches the surface gets here, so its coordinates are small ones.
    const QRect box(area.left, area.top, area.right - area.left, area.bottom - area.top);
    painter.setClipRect(box);
    painter.fillRect(box, toQColor(kBackgroundColour));
    painter.setPen(toQColor(kTextColour));
    painter.drawText(
        QPointF(static_cast<double>(left), static_cast<double>(y) + metrics.ascent()), string);
    painter.end();

    storeColours(target, area);
    markDrawn(dc, target, area);
    return TRUE;
}
