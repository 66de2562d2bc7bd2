// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Colours of controls. A TColor is either a COLORREF (0x00BBGGRR) or a system colour, which the
// platform resolves to the desktop's own colour when it paints.

#include "platform/win.h"

#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
// System colours: the high byte marks them.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);

// The COLORREF a colour paints with now: a system colour resolved from the desktop's palette.
COLORREF ColorToRGB(TColor colour);
