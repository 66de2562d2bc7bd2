// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Base types and constants of the window system that the program is written against, with the
// values the program relies on. Everything here is plain data; no Qt or PulseAudio type appears.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A colour as 0x00BBGGRR.
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8)
        | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFF); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>((colour >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>((colour >> 16) & 0xFF); }

// Pixel rectangle: left and top included, right and bottom excluded.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

// Handles are opaque pointers to objects owned by the platform layer.
struct HWND__;
using HWND = HWND__*; // a control's window
struct HDC__;
using HDC = HDC__*; // a device context: drawing state bound to one pixel surface
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*; // a pen or a brush
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;

// Message box flags.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr int IDOK = 1;

// Text alignment for TextOut: the reference point is the top edge of the text, and its left
// edge (TA_LEFT) or its horizontal centre (TA_CENTER).
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_CENTER = 6;

// Pens and stock objects.
constexpr int PS_SOLID = 0;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int BLACK_PEN = 7;

// Messages the wave input device posts to the window given at open.
constexpr UINT MM_WIM_OPEN = 0x3BE;
constexpr UINT MM_WIM_CLOSE = 0x3BF;
constexpr UINT MM_WIM_DATA = 0x3C0;

// A window message as it reaches a form's Dispatch.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// Posts a message to a window's queue. Callable from any thread; the message reaches the window's
// Dispatch on the GUI thread, after the messages posted before it, also while a modal message box
// runs its own loop. Returns FALSE when the window no longer exists.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows a modal message box (GUI thread only). A null caption shows the default caption "Error".
// The texts are 8-bit Windows-1252 strings; lines are separated by a single line feed.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags);
