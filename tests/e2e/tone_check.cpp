// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tone_check.h"

#include "test_signals.h"

#include <cmath>

namespace {

using window_layout::kPlot;

constexpr double kBandsPerHz = 4096.0 / kSampleRate;
// A tone of a quarter of full scale rises far higher; silence and noise stay below this.
constexpr int kClearRise = 10;

} // namespace

int toneColumn(int hz) { return static_cast<int>(std::lround(hz * kBandsPerHz)); }

bool toneShowsAt(const WindowPicture& shot, int column)
{
    const HighestPoint top = highestPoint(traceTopRows(shot.plot()), 0, kPlot.width);
    return top.row >= 0 && top.row < kPlot.height - 1 - kClearRise && top.column == column;
}
