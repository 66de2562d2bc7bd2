#pragma once
// The clip indicator (Panel3): lit when the frame holds a sample at full scale.

#include "platform/vcl/colors.h"

// Panel3's colour for a block whose frame clipped: light red, 255, 96, 96. A clean block gives the
// panel back clBtnFace, its own colour.
inline constexpr TColor kClipColour = 0x6060FF;
