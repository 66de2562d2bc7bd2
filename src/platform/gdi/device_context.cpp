// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/device_context.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/pixels/raster.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_target.h"

#include <span>
#include <unordered_set>

namespace {

// Failure value of SetTextAlign. Zero would not do, since TA_LEFT | TA_TOP is itself 0 and a valid
// previous alignment.
constexpr UINT kGdiError = 0xFFFFFFFFu;

std::unordered_set<HDC>& liveContexts()
{
    static std::unordered_set<HDC> contexts;
    return contexts;
}

bool isLive(HDC dc) { return dc && liveContexts().contains(dc); }

HDC makeContext(HWND window, bool fromGetDC)
{
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
    // The new context counts as a user of both default objects; freeContext takes the same two
    // counts back, from whichever objects are selected by then.
    ++pen->selections;
    ++brush->selections;
    auto* dc = new HDC__ { window, fromGetDC, pen, brush, { 0, 0 }, TA_LEFT | TA_TOP, {} };
    liveContexts().insert(dc);
    return dc;
}

void freeContext(HDC dc)
{
    --dc->pen->selections;
    --dc->brush->selections;
    liveContexts().erase(dc);
    delete dc;
}

// Draws the pen's line from the current position to the point and moves there.
void lineTo(HDC dc, const DrawingTarget& target, POINT to)
{
    // The surface holds colours as its window stores them, so the pen's colour is converted before
    // drawing.
    const COLORREF colour = target.window->storedColour(dc->pen->colour);
    markDrawn(dc, target, raster::drawLine(*target.surface, dc->position, to, colour));
    dc->position = to;
}

} // namespace

HDC createDeviceContext(HWND window) { return makeContext(window, false); }

void deleteDeviceContext(HDC dc)
{
    if (isLive(dc))
        freeContext(dc);
}

int liveDeviceContexts() { return static_cast<int>(liveContexts().size()); }

// Both members are set or both are null, so callers test only the surface before using the window.
DrawingTarget drawingTarget(HDC dc)
{
    if (!isLive(dc))
        return { nullptr, nullptr };
    WindowTarget* window = findWindow(dc->window);
    Surface* surface = window ? window->drawingSurface() : nullptr;
    return surface ? DrawingTarget { window, surface } : DrawingTarget { nullptr, nullptr };
}

void markDrawn(HDC dc, const DrawingTarget& target, const RECT& area)
{
    dc->drawn.add(area);
    showDrawn(dc, target);
}

void showDrawn(HDC dc, const DrawingTarget& target)
{
    // A GetDC context keeps adding to its area here, so two fills before ReleaseDC lead to one
    // surfaceDrawn call. A canvas clears its area after showing it, so the next call reports only
    // new drawing.
    if (!dc->fromGetDC && !dc->drawn.empty()) {
        target.window->surfaceDrawn(dc->drawn);
        dc->drawn.clear();
    }
}

HDC GetDC(HWND window)
{
    WindowTarget* target = findWindow(window);
    if (!target || !target->drawingSurface())
        return nullptr;
    return makeContext(window, true);
}

int ReleaseDC(HWND window, HDC dc)
{
    // A mismatched handle is refused before anything is freed, so the context stays usable and can
    // still be released with the right window.
    if (!isLive(dc) || !dc->fromGetDC || dc->window != window)
        return 0;
    const DrawingTarget target = drawingTarget(dc);
    // If the window or its surface has gone, the pending area is dropped, but the context is still
    // freed and the call succeeds.
    if (target.window && !dc->drawn.empty())
        target.window->surfaceDrawn(dc->drawn);
    freeContext(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!isLive(dc) || !isLiveObject(object))
        return nullptr;
    HGDIOBJ& slot = object->kind == GdiKind::pen ? dc->pen : dc->brush;
    HGDIOBJ previous = slot;
    // Selecting the object that is already selected is harmless: its count goes from 1 to 0 and
    // back to 1, and the same handle is returned.
    --previous->selections;
    ++object->selections;
    slot = object;
    return previous;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    const DrawingTarget target = drawingTarget(dc);
    if (!target.surface || !rect || !isLiveObject(brush) || brush->kind != GdiKind::brush)
        return 0;
    const COLORREF colour = target.window->storedColour(brush->colour);
    markDrawn(dc, target, raster::fillRect(*target.surface, *rect, colour));
    return 1;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    // Needs only a live context, not a surface, so the position can still be moved after the
    // window has gone.
    if (!isLive(dc))
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = { x, y };
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    const DrawingTarget target = drawingTarget(dc);
    if (!target.surface)
        return FALSE;
    lineTo(dc, target, { x, y });
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    const DrawingTarget target = drawingTarget(dc);
    // Null points are accepted with a count of 0, which makes an empty polyline.
    if (!target.surface || (!points && count > 0))
        return FALSE;
    const COLORREF colour = target.window->storedColour(dc->pen->colour);
    // The batch adds what it still holds when it ends: before a canvas shows what was drawn.
    {
        DirtyArea::Batch drawn(dc->drawn);
        dc->position = raster::drawPolyline(*target.surface, dc->position, std::span(points, count),
            colour, [&drawn](const RECT& area) { drawn.add(area); });
    }
    showDrawn(dc, target);
    return TRUE;
}

UINT SetTextAlign(HDC dc, UINT align)
{
    if (!isLive(dc))
        return kGdiError;
    const UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}
