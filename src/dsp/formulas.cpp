// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/formulas.h"

#include <cmath>

namespace {

// The logarithmic scale lifts magnitudes below kMagFloor to kMagFloorValue, so the logarithm of
// zero is never taken. The test is against the double, the replacement is the float.
constexpr double kMagFloor = 0.01;
constexpr float kMagFloorValue = 0.01f;

} // namespace

float binMagnitude(const cpx& bin)
{
    // Each square is at most 2^62 and their sum at most 2^63: exact in 64 bits, unsigned.
    const int64_t re = bin.re;
    const int64_t im = bin.im;
    const uint64_t sumOfSquares = static_cast<uint64_t>(re * re) + static_cast<uint64_t>(im * im);
    return static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)) / kMagnitudeDivisor);
}

int32_t plotValue(float mag, int32_t vScale)
{
    if (vScale > kLogarithmicThreshold) {
        const float m = mag < kMagFloor ? kMagFloorValue : mag;
        const double db = std::log10(m / static_cast<double>(kFullScalePlot)) * kDbPerDecade;
        const auto value = static_cast<int32_t>(db * kFullScalePlot / vScale + kFullScalePlot);
        return value < 0 ? 0 : value;
    }
    if (vScale == kSquareRootScale) {
        return static_cast<int32_t>(std::sqrt(static_cast<double>(mag)) * kSqrtPlotScale);
    }
    return static_cast<int32_t>(vScale * static_cast<double>(mag));
}
