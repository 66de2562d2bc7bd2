// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The clip indicator (Panel3): lit when the frame holds a sample at full scale.

#include "platform/vcl/colors.h"
#include "platform/vcl/panel.h"

// Panel3's colour for a block whose frame clipped: light red, 255, 96, 96. A clean block gives the
// panel back clBtnFace, its own colour.
inline constexpr TColor kClipColour = 0x6060FF;

// Pipeline step, GUI thread: colours indicator for a frame that clipped or not. Assigning the
// colour it already has does nothing, so a run of clipped (or clean) blocks repaints it only once,
// when the window system next has it paint.
void showClipIndicator(TPanel& indicator, bool clipping);
