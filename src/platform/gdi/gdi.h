// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The drawing interface the program draws with: device contexts on a control's pixel surface,
// pens, brushes, rectangles, polylines and text. GUI thread only.
//
// Exact raster rules, the same on every surface:
// - A filled rectangle includes its left and top edges and excludes its right and bottom edges;
//   it fills nothing when right <= left or bottom <= top.
// - A one-pixel line is a Bresenham line from its start point up to but excluding its end point.
// - Everything is clipped to the surface, also coordinates far outside it.
// - A polyline starts at the current position and leaves it at its last point.
// Releasing a window's device context shows what was drawn at once.

#include "platform/win.h"

// A device context for the whole client area of a control, with the default objects selected:
// a black one-pixel solid pen and a white brush, text aligned TA_LEFT | TA_TOP, current position
// (0, 0). Returns null for an unknown window.
HDC GetDC(HWND window);
// Gives a device context from GetDC back and repaints what it touched, before returning.
// Returns 1 on success, 0 when the context does not belong to the window.
int ReleaseDC(HWND window, HDC dc);

HBRUSH CreateSolidBrush(COLORREF colour);
// Only PS_SOLID is supported; a width of 0 or 1 draws one-pixel lines.
HPEN CreatePen(int style, int width, COLORREF colour);
// A stock object (WHITE_BRUSH, BLACK_BRUSH, BLACK_PEN): borrowed, never deleted.
HGDIOBJ GetStockObject(int which);
// Selects a pen or brush into the context; returns the object of that kind selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a pen or brush that is not selected in any context. Stock objects are left alone.
// Returns TRUE when the object was freed or is a stock object.
BOOL DeleteObject(HGDIOBJ object);

// Fills a rectangle with the brush (not the selected one).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Moves the current position; the old position is written to previous when it is not null.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws with the selected pen from the current position to (x, y), excluding that point.
BOOL LineTo(HDC dc, int x, int y);
// Draws with the selected pen from the current position through count points, in order.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
// Sets how TextOutA places text relative to its reference point; returns the previous alignment.
UINT SetTextAlign(HDC dc, UINT align);
// Draws text (Windows-1252) with the context's font, black on an opaque white background.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
