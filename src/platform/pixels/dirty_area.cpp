// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pixels/dirty_area.h"

#include <algorithm>

// Splits an area at the band borders and grows each touched band's rectangle to hold its piece.
// With bands of 32 columns, columns 30 to 69 (right = 70) touch bands 0 to 2 as [30, 32), [32, 64)
// and [64, 70).
void DirtyArea::add(const RECT& area)
{
    if (raster::isEmpty(area))
        return;
    const auto first = static_cast<std::size_t>(area.left / kDirtyBandColumns);
    const auto last = static_cast<std::size_t>((area.right - 1) / kDirtyBandColumns);
    if (perBand_.size() <= last)
        perBand_.resize(last + 1, RECT { 0, 0, 0, 0 });
    for (std::size_t band = first; band <= last; ++band) {
        const LONG bandLeft = static_cast<LONG>(band) * kDirtyBandColumns;
        const LONG left = std::max(area.left, bandLeft);
        const LONG right = std::min(area.right, bandLeft + kDirtyBandColumns);
        RECT& dirty = perBand_[band];
        // An empty band is overwritten, not merged, since its zeros would pull left and top to 0.
        if (raster::isEmpty(dirty)) {
            dirty = { left, area.top, right, area.bottom };
            continue;
        }
        dirty.left = std::min(dirty.left, left);
        dirty.top = std::min(dirty.top, area.top);
        dirty.right = std::max(dirty.right, right);
        dirty.bottom = std::max(dirty.bottom, area.bottom);
    }
    empty_ = false;
}

void DirtyArea::clear()
{
    // The bands keep their storage, so later adds within the same width need no allocation.
    std::fill(perBand_.begin(), perBand_.end(), RECT { 0, 0, 0, 0 });
    empty_ = true;
}
