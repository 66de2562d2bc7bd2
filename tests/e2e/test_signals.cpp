// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_signals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

// Computes sample blocks that loop without a seam, or noise. Amplitudes must fit 16 bits, since
// the casts do not check.
Samples sineSecond(int frequency, int amplitude)
{
    Samples samples(kSampleRate);
    for (int n = 0; n < kSampleRate; ++n) {
        // Multiplying from the left starts in double, so frequency * n is never formed as an int
        // that could overflow.
        const double phase = 2.0 * std::numbers::pi * frequency * n / kSampleRate;
        samples[std::size_t(n)]
            = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return samples;
}

Samples squarePeriod(int period, int amplitude)
{
    Samples samples(std::size_t(period), static_cast<std::int16_t>(amplitude));
    // An odd period has its extra sample in the negative half: 5 gives 2 high, 3 low.
    std::fill(samples.begin() + period / 2, samples.end(), static_cast<std::int16_t>(-amplitude));
    return samples;
}

Samples whiteNoiseSecond(int amplitude)
{
    std::mt19937 random(33);
    std::uniform_int_distribution<int> value(-amplitude, amplitude);
    Samples samples(kSampleRate);
    for (std::int16_t& sample : samples)
        sample = static_cast<std::int16_t>(value(random));
    return samples;
}
