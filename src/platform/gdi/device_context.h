// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Device contexts (internal to the platform layer). A context draws on the surface of the window
// it was made for, looked up by handle at every call, so a context that outlives its window draws
// nothing. GUI thread only.

#include "platform/pixels/dirty_area.h"
#include "platform/win.h"

class Surface;
class WindowTarget;

struct HDC__ {
    HWND window;
    // Made by GetDC and given back by ReleaseDC, which shows what was drawn; otherwise the
    // context of a canvas, which shows every drawing at once.
    bool fromGetDC;
    HGDIOBJ pen;
    HGDIOBJ brush;
    POINT position;
    UINT textAlign;
    // What was drawn and not yet shown; empty when nothing is pending.
    DirtyArea drawn;
};

// A canvas's context on the window's surface, with the default objects selected. Freed with
// deleteDeviceContext.
HDC createDeviceContext(HWND window);
void deleteDeviceContext(HDC dc);
// How many device contexts exist: from GetDC not yet released, and the canvases'.
int liveDeviceContexts();

// What a drawing call works on: the context's window, found by handle, and its surface.
struct DrawingTarget {
    WindowTarget* window;
    Surface* surface;
};
// Null members when the context is unknown or its window or surface is gone.
DrawingTarget drawingTarget(HDC dc);
// Records an area a call has drawn: a canvas shows it at once, a GetDC context at ReleaseDC.
void markDrawn(HDC dc, const DrawingTarget& target, const RECT& area);
// Shows what the context has drawn so far, if it is a canvas; for calls that record their areas
// in the context's drawn area themselves.
void showDrawn(HDC dc, const DrawingTarget& target);
