// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/clip_indicator.h"

void showClipIndicator(TPanel& indicator, bool clipping)
{
    indicator.Color = clipping ? kClipColour : clBtnFace;
}
