// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The horizontal scales: hScale, plot values per pixel column of the plot, as the Horizontal scale
// menu sets it and the trace and the frequency ruler draw with it. (The vertical scales' codes
// are in dsp/formulas.h.)

#include <cstdint>

inline constexpr std::int32_t kHorizontalNormal = 1;
inline constexpr std::int32_t kHorizontalCompressedX2 = 2;
inline constexpr std::int32_t kHorizontalCompressedX3 = 3;
