// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dsp/cpx.h"

#include <cstdint>
#include <numbers>

// The engine's constants and formulas, each written once here for the scalar reference and the
// vector kernels alike: the full turn of the window's and the transform's angles, a bin's
// magnitude, and the vertical scales' codes and plot values. Pure functions of their arguments,
// safe on any thread.

// A full turn, for the angles of the window table and of the transform's twiddles.
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A bin's modulus is divided by this to give its magnitude: a full-scale sine reaches about 16340.
inline constexpr double kMagnitudeDivisor = 256.0;
// Dividing by 256 and multiplying by 1/256 give the same double: both are exact.
inline constexpr double kInverseMagnitudeDivisor = 1.0 / kMagnitudeDivisor;

// Plot units of full scale: a bin magnitude of 16384 plots at 16384 on the linear x1, the
// square-root and the logarithmic scale alike.
inline constexpr int32_t kFullScalePlot = 16384;

// Vertical scale codes (the window's vScale). Linear scales multiply the magnitude by their code.
inline constexpr int32_t kLinearScaleX1 = 1;
inline constexpr int32_t kLinearScaleX2 = 2;
inline constexpr int32_t kLinearScaleX4 = 4;
inline constexpr int32_t kLinearScaleX8 = 8;
inline constexpr int32_t kLinearScaleX16 = 16;
inline constexpr int32_t kLinearScaleX32 = 32;
inline constexpr int32_t kSquareRootScale = -2;
// A code above kLogarithmicThreshold is logarithmic, and is the number of dB from full scale
// (at kFullScalePlot) down to plot value 0. The menu offers 132 dB.
inline constexpr int32_t kLogarithmicThreshold = 40;
inline constexpr int32_t kLogarithmicScale = 132;

// Decibels per decade of amplitude, for the logarithmic scale and the level.
inline constexpr double kDbPerDecade = 20.0;
// The square-root scale's factor: sqrt(mag) * kSqrtPlotScale.
inline constexpr double kSqrtPlotScale = 128.0;

// Magnitude of one transform bin: sqrt(re^2 + im^2) / 256, with the sum of squares exact, rounded
// to single precision. 0 ... about 1.19e7; a full-scale bin is 16384.
float binMagnitude(const cpx& bin);

// Plot value, in plot units, of a bin magnitude mag (0 or above) on the scale vScale:
// - above kLogarithmicThreshold: kFullScalePlot + 20 * log10(mag / 16384) * 16384 / vScale, so
//   that vScale dB span the plot from 0 up to full scale; a mag below 0.01 counts as 0.01 (single
//   precision) and a negative result becomes 0. On 132 dB the smallest value is 957 (-124.29 dB);
// - kSquareRootScale: sqrt(mag) * 128;
// - any other code, meant for the linear gains 1 ... 40: vScale * mag.
// Every result is truncated toward zero. Floating point is double precision throughout.
int32_t plotValue(float mag, int32_t vScale);
