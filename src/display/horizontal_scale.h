#pragma once
// Values of the horizontal scale menu: the window's hScale, plot values per pixel column of the
// plot. (The vertical scale menu's values are the scale codes of dsp/analysis.h.)

#include <cstdint>

inline constexpr std::int32_t kHorizontalNormal = 1;
inline constexpr std::int32_t kHorizontalCompressedX2 = 2;
inline constexpr std::int32_t kHorizontalCompressedX3 = 3;
