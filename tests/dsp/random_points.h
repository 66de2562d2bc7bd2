// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Transform points for the tests that compare the engine's code paths with one another.

#include "dsp/cpx.h"

#include <cstdint>
#include <random>
#include <vector>

using Points = std::vector<cpx>;

// count points whose real and imaginary parts are drawn uniformly from low ... high, the same
// points for the same seed.
inline Points randomPoints(int32_t count, int32_t low, int32_t high, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> value(low, high);
    Points points(static_cast<std::size_t>(count));
    for (cpx& p : points) {
        p = { value(random), value(random) };
    }
    return points;
}
