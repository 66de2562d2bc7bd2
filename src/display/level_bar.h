// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The peak-to-peak level bar graph (Panel2): the geometry of one block's bar, pure computation
// callable on any thread, and the drawing step that fills it in.

#include "platform/vcl/panel.h"
#include "platform/win.h"

// The bar spans this many dB, from -48 dB (nothing lit) up to 0 dB.
inline constexpr double kLevelBarSpanDb = 48.0;
// From this level up the lit part turns from green to yellow.
inline constexpr double kLevelBarBreakDb = -6.0;

// Brush colours (0x00BBGGRR): lit below the break, lit from the break up, unlit remainder.
inline constexpr COLORREF kLevelBarGreen = 0x60D000;
inline constexpr COLORREF kLevelBarYellow = 0x00FFFF;
inline constexpr COLORREF kLevelBarBlack = 0x000000;

// The rectangles of one bar, in panel pixels (left and top included, right and bottom excluded),
// in the order they are filled: green, then yellow only when yellowLit, then black. All of them
// run from row 1 to row H - 2 (excluded); the black one ends at column W - 2 (excluded), so the
// panel's one-pixel border, column W - 2 and row H - 2 keep the panel's own background.
struct LevelBarGeometry {
    RECT green;
    bool yellowLit; // levelDb is at or above the break (the rectangle may still be empty)
    RECT yellow;
    RECT black;
};

// levelDb: the block's peak-to-peak level in dB, at most 0 (the analysis gives -96.33 ... 0);
// -48 and below light nothing.
// panelWidth, panelHeight: Panel2's size in pixels now (291 x 9 as laid out). The lit part ends
// (exclusive) at column trunc((levelDb / 48 + 1) * (W - 2)) + 1, and never before column 1; the
// colour breaks at column trunc(0.875 * (W - 2) + 1), 253 on the 291-pixel panel.
LevelBarGeometry levelBarGeometry(float levelDb, int panelWidth, int panelHeight);

// Pipeline step, GUI thread: redraws the whole bar for levelDb (as levelBarGeometry takes it)
// straight onto panel, at the panel's size now.
void drawLevelBar(TPanel& panel, float levelDb);
