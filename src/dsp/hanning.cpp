// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"
#include "dsp/formulas.h"

#include <cmath>

namespace {

// Weight of the window: (1 - cos) peaks at 2, so the table peaks at 65534.
constexpr double kHanningWeight = 32767.0;

} // namespace

void fillHanning(int32_t* hanning)
{
    // Periodic window (denominator 4096, not 4095): the table is not quite symmetric,
    // entry 1024 is 32766 and entry 3072 is 32767.
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        const double angle = i * kTwoPi / kFrameSamples;
        hanning[i] = static_cast<int32_t>((1.0 - std::cos(angle)) * kHanningWeight);
    }
}
