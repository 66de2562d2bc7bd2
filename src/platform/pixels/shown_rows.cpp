// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pixels/shown_rows.h"

#include <algorithm>

namespace {

// The rows of a column that either range covers, and all between them.
Surface::Rows hull(Surface::Rows a, Surface::Rows b)
{
    // An empty range must not reach the min and max below, since clipping can leave one with stray
    // ends: rows 90 to 100 clipped to 10 to 20 become { 90, 20 }, which would stretch { 12, 15 }
    // to { 12, 20 }.
    if (a.top >= a.bottom)
        return b;
    if (b.top >= b.bottom)
        return a;
    return { std::min(a.top, b.top), std::max(a.bottom, b.bottom) };
}

int rowCount(Surface::Rows rows) { return std::max(rows.bottom - rows.top, 0); }

} // namespace

void ShownRows::record(const Surface& surface)
{
    rows_.resize(static_cast<std::size_t>(surface.width()));
    for (int x = 0; x < surface.width(); ++x)
        rows_[static_cast<std::size_t>(x)] = surface.mayDifferRows(x);
    background_ = surface.background();
    height_ = surface.height();
    known_ = true;
}

void ShownRows::forget() { known_ = false; }

bool ShownRows::knows(const Surface& surface) const
{
    // Rows outside the recorded ranges are known only by the background they held, so another
    // background colour or size makes the whole record useless.
    return known_ && background_ == surface.background() && height_ == surface.height()
        && rows_.size() == static_cast<std::size_t>(surface.width());
}

void ShownRows::changedParts(const Surface& surface, const QRect& area, int pixelsWorthARequest,
    std::vector<QRect>& parts) const
{
    if (area.isEmpty())
        return;
    if (!knows(surface)) {
        parts.push_back(area);
        return;
    }

    // Neighbouring columns go into one rectangle while it holds few pixels that need no showing.
    const Surface::Rows within { area.top(), area.bottom() + 1 };
    int runLeft = 0;
    Surface::Rows run { 0, 0 };
    int runNeeded = 0;
    const auto endRun = [&](int right) {
        if (rowCount(run) > 0)
            parts.emplace_back(runLeft, run.top, right - runLeft, rowCount(run));
        run = { 0, 0 };
        runNeeded = 0;
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        // The recorded range covers what must be erased from the screen, the surface's range what
        // has been drawn since.
        Surface::Rows column = hull(rows_[static_cast<std::size_t>(x)], surface.mayDifferRows(x));
        column = { std::max(column.top, within.top), std::min(column.bottom, within.bottom) };
        const int needed = rowCount(column);
        // A run starts at its first column with rows to show, so blank columns before it are left
        // out.
        if (rowCount(run) == 0) {
            runLeft = x;
            run = needed > 0 ? column : Surface::Rows { 0, 0 };
            runNeeded = needed;
            continue;
        }
        const Surface::Rows joined = hull(run, column);
        // Columns needing rows 10 to 12 and 14 to 16 join into 2 * 6 = 12 pixels for 4 needed, so
        // they share a rectangle once pixelsWorthARequest is at least 8.
        const int joinedPixels = (x + 1 - runLeft) * rowCount(joined);
        if (joinedPixels <= runNeeded + needed + pixelsWorthARequest) {
            run = joined;
            runNeeded += needed;
            continue;
        }
        endRun(x);
        runLeft = x;
        run = needed > 0 ? column : Surface::Rows { 0, 0 };
        runNeeded = needed;
    }
    // QRect::right() is the last column itself, while endRun takes the column after the run.
    endRun(area.right() + 1);
}
