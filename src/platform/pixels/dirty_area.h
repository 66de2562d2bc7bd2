// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What drawing has changed on a surface and the screen does not show yet (internal to the
// platform layer). Kept as one rectangle per band of kDirtyBandColumns columns, each the smallest
// one holding every changed area that reaches into the band: a trace across a wide plot then asks
// the window system to show a strip along the trace, not the whole plot, and the count of
// rectangles stays bounded by the surface's width. GUI thread only.

#include "platform/pixels/raster.h"
#include "platform/win.h"

#include <algorithm>
#include <vector>

inline constexpr int kDirtyBandColumns = 32;

class DirtyArea {
public:
    // Adds an area of the surface (left/top included, right/bottom excluded; coordinates from 0
    // up); an empty area adds nothing.
    void add(const RECT& area);
    bool empty() const { return empty_; }
    // Calls visit(const RECT&) with one rectangle per band that holds a change, left to right;
    // they do not overlap. Showing a block's change this way allocates nothing.
    template <class Visit> void forEachBand(Visit visit) const
    {
        for (const RECT& band : perBand_)
            if (!raster::isEmpty(band))
                visit(band);
    }
    void clear();

    // Adds areas changed one after another, such as the lines of a polyline, for less than each
    // add costs: neighbours within one band are joined first, which leaves the same rectangles.
    // What is still joined is added when the batch ends.
    class Batch {
    public:
        explicit Batch(DirtyArea& area)
            : area_(area)
        {
        }
        ~Batch() { area_.add(joined_); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        void add(const RECT& area)
        {
            if (raster::isEmpty(area))
                return;
            const int band = area.left / kDirtyBandColumns;
            if ((area.right - 1) / kDirtyBandColumns != band) {
                area_.add(area);
                return;
            }
            if (band == joinedBand_ && !raster::isEmpty(joined_)) {
                joined_ = { std::min(joined_.left, area.left), std::min(joined_.top, area.top),
                    std::max(joined_.right, area.right), std::max(joined_.bottom, area.bottom) };
                return;
            }
            area_.add(joined_);
            joined_ = area;
            joinedBand_ = band;
        }

    private:
        DirtyArea& area_;
        RECT joined_ { 0, 0, 0, 0 };
        int joinedBand_ = 0;
    };

private:
    // perBand_[b] covers columns b * kDirtyBandColumns onwards; an empty rectangle where nothing
    // changed.
    std::vector<RECT> perBand_;
    bool empty_ = true;
};
