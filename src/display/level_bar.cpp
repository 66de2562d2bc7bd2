// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/level_bar.h"

#include "platform/gdi/gdi.h"

namespace {

// The bar keeps one pixel clear on each side: the panel's border on the left and top, and the
// border plus one background pixel on the right and bottom.
constexpr int kBarInset = 1;
constexpr int kBarFarInset = 2;

// The column at which the lit part ends for level db, counted from the bar's first column.
// Truncates toward zero; anything below the bar's floor counts as its first column.
int barColumn(double db, int barWidth)
{
    const double column = (db / kLevelBarSpanDb + 1.0) * barWidth;
    return column > 0.0 ? static_cast<int>(column) : 0;
}

} // namespace

LevelBarGeometry levelBarGeometry(float levelDb, int panelWidth, int panelHeight)
{
    const int barWidth = panelWidth - kBarFarInset;
    const int top = kBarInset;
    const int bottom = panelHeight - kBarFarInset;
    const int litEnd = barColumn(levelDb, barWidth) + kBarInset;
    const int breakColumn
        = static_cast<int>((kLevelBarBreakDb / kLevelBarSpanDb + 1.0) * barWidth + kBarInset);
    const bool yellowLit = levelDb >= kLevelBarBreakDb;

    LevelBarGeometry bar {};
    bar.green = { kBarInset, top, yellowLit ? breakColumn : litEnd, bottom };
    bar.yellowLit = yellowLit;
    bar.yellow = { breakColumn, top, litEnd, bottom };
    // The black part starts where the last filled rectangle ended: the lit end either way.
    bar.black = { litEnd, top, barWidth, bottom };
    return bar;
}

// The brushes and the device context live only for this step.
void drawLevelBar(TPanel& panel, float levelDb)
{
    const LevelBarGeometry bar = levelBarGeometry(levelDb, panel.Width, panel.Height);
    const HWND window = panel.Handle;
    const HDC dc = GetDC(window);
    const HBRUSH green = CreateSolidBrush(kLevelBarGreen);
    const HBRUSH yellow = CreateSolidBrush(kLevelBarYellow);
    const HBRUSH black = CreateSolidBrush(kLevelBarBlack);

    FillRect(dc, &bar.green, green);
    if (bar.yellowLit)
        FillRect(dc, &bar.yellow, yellow);
    FillRect(dc, &bar.black, black);

    DeleteObject(green);
    DeleteObject(yellow);
    DeleteObject(black);
    ReleaseDC(window, dc);
}
