// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The known signals that the end-to-end tests play into the audio server: 16-bit mono samples
// at 44,100 Hz, each a whole number of periods (or noise), so that it can be played in a loop
// without a seam.

#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;

using Samples = std::vector<std::int16_t>;

// One second of a sine of the given frequency (hertz, dividing 44,100 into whole periods over
// the second) and peak amplitude, rounded to the nearest sample value.
Samples sineSecond(int frequency, int amplitude);
// One period of a square wave: `period` samples, the first half +amplitude, the second half
// -amplitude.
Samples squarePeriod(int period, int amplitude);
// One second of white noise, each sample drawn evenly from -amplitude .. amplitude with a fixed
// seed: every block's trace differs from the last across the whole plot.
Samples whiteNoiseSecond(int amplitude);
