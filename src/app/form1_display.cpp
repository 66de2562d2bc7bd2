// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's drawing steps: one-line calls into display/, with the panel or image to draw on
// and the window's scales as their arguments.

#include "app/form1.h"
#include "display/clip_indicator.h"
#include "display/level_bar.h"
#include "display/rulers.h"
#include "display/trace.h"

void TForm1::ShowClipIndicator(bool clipping) { showClipIndicator(*Panel3, clipping); }

void TForm1::DrawLevelBar(float levelDb) { drawLevelBar(*Panel2, levelDb); }

void TForm1::DrawTrace(std::span<const std::int32_t, kBins> plotVal, bool clipping)
{
    drawTrace(*Panel1, plotVal, hScale, vDiv, clipping);
}

void TForm1::DrawVerticalRuler() { drawVerticalRuler(*Image1, vDiv); }

// The frequency ruler's bitmap starts at the vertical ruler's left edge, so the plot's column 0 is
// its column Image1->Width.
void TForm1::DrawFreqScale() { drawFreqScale(*Image2, Image1->Width, hScale); }
