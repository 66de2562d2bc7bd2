// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dsp/cpx.h"

#include <cstdint>

// Plot values of many bins at once: plotVal[k] = plotValue(binMagnitude(spectrum[k]), vScale) for
// k = 0 ... count - 1, equal to the bit (see formulas.h for both functions).
//
// Paths: scalar, per bin, with the logarithmic scale of kLogarithmicScale read from its table
// (log_scale_table.h) instead of a log10 per bin; avx2 and avx512 (x86-64 with AVX2, or with
// AVX-512 F and DQ), four or eight bins at a time for the magnitudes and the linear, square-root
// and tabled logarithmic scales, per bin for any other logarithmic code. The magnitude's squares,
// the conversion of their exact sum to double, the square root and the roundings to float and to
// integer are the same correctly rounded operations in both.
//
// spectrum: count points, only read; plotVal: count entries, completely overwritten. No state,
// no allocation after the logarithmic table's first use; safe on any thread with its own buffers.

enum class PlotPath { scalar, avx2, avx512 };

// Whether this processor can run path: scalar always (see cpu_features.h).
bool supportsPlotPath(PlotPath path);
// The fastest path this processor runs.
PlotPath fastestPlotPath();

// By fastestPlotPath().
void plotBins(const cpx* spectrum, int32_t count, int32_t vScale, int32_t* plotVal);
// By the given path, which must be supported.
void plotBins(const cpx* spectrum, int32_t count, int32_t vScale, int32_t* plotVal, PlotPath path);
