// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the screen shows of a surface, column by column (internal to the platform layer): the rows
// that may hold a colour other than the background, as the surface had them when it was last
// shown whole. GUI thread only.
//
// A changed area of the surface then only needs showing where, in each column, the screen or the
// surface may be off the background: everywhere else both hold the background. Erasing a trace
// reports one rectangle from its highest point down to its lowest, across every column it
// touched; what can differ is the few rows around the old and the new trace in each column.

#include "platform/pixels/surface.h"

#include <QRect>

#include <vector>

class ShownRows {
public:
    // The screen now shows the whole surface as it is.
    void record(const Surface& surface);
    // The screen may show anything: the next change is shown whole.
    void forget();

    // Appends to parts the parts of area (on the surface) whose pixels may differ between the
    // screen and the surface, as rectangles: the area itself when nothing is known of the screen,
    // nothing when the area is empty. Neighbouring columns share a rectangle while it holds no
    // more than pixelsWorthARequest pixels that need no showing: what showing a rectangle costs
    // besides its pixels.
    void changedParts(const Surface& surface, const QRect& area, int pixelsWorthARequest,
        std::vector<QRect>& parts) const;

private:
    bool knows(const Surface& surface) const;

    bool known_ = false;
    COLORREF background_ = 0;
    int height_ = 0;
    std::vector<Surface::Rows> rows_;
};
