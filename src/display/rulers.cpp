// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/rulers.h"

#include "display/horizontal_scale.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <cstdio>

namespace {

// Plot columns per hertz: 4096 / 44,100, the inverse of a frequency band's width.
constexpr double kColumnsPerHz = 0.0928798185941043;

// Vertical ruler ticks are horizontal lines ending next to the plot: from column R - 2 leftwards
// to column R - 5 (short, 3 pixels) or R - 8 (long, 6 pixels), end excluded, so the column beside
// the plot stays white.
constexpr int kVerticalTickStartInset = 2;
constexpr int kVerticalShortTickEndInset = 5;
constexpr int kVerticalLongTickEndInset = 8;

// Frequency ruler ticks hang from row 2: minor ones down to row 4, major ones to row 7. The labels
// are centred on their major tick, with their top on row 10.
constexpr int kFreqTickTop = 2;
constexpr int kFreqMinorTickEnd = 5;
constexpr int kFreqMajorTickEnd = 8;
constexpr int kFreqLabelTop = 10;

// Room for the longest label, "22kHz", and its terminator, with some to spare.
constexpr int kLabelBufferSize = 16;

} // namespace

int freqRulerColumn(int hz, int hScale) { return static_cast<int>(hz * kColumnsPerHz / hScale); }

int verticalRulerTopRow(int plotHeight) { return kVerticalRulerRows + 1 - plotHeight; }

void drawVerticalRuler(TImage& ruler, std::int32_t vDiv)
{
    TCanvas* const canvas = ruler.Canvas;
    const int right = ruler.Width;
    const int bottom = ruler.Height;
    canvas->FillRect(TRect(0, 0, right, bottom));
    TPicture* const picture = ruler.Picture;
    picture->Bitmap->Monochrome = true;

    for (int v = 0; v < kPlotTickEnd; v += kPlotTickStep) {
        const int y = bottom - v / vDiv;
        const int endInset
            = v % kPlotLongTickStep == 0 ? kVerticalLongTickEndInset : kVerticalShortTickEndInset;
        canvas->MoveTo(right - kVerticalTickStartInset, y);
        canvas->LineTo(right - endInset, y);
    }
}

// Ticks and labels beyond the bitmap's last column are cut.
void drawFreqScale(TImage& ruler, int plotLeft, std::int32_t hScale)
{
    TCanvas* const canvas = ruler.Canvas;
    canvas->FillRect(TRect(0, 0, kFreqRulerWidth, ruler.Height));
    TPicture* const picture = ruler.Picture;
    picture->Bitmap->Monochrome = true;

    SetTextAlign(canvas->Handle, TA_CENTER);
    const bool evenLabelsOnly = hScale == kHorizontalCompressedX3;
    std::array<char, kLabelBufferSize> label {};

    for (int hz = 0; hz <= kFreqTickEndHz; hz += kFreqTickStepHz) {
        const int x = plotLeft + freqRulerColumn(hz, hScale);
        canvas->MoveTo(x, kFreqTickTop);
        if (hz % kFreqLabelStepHz != 0) {
            canvas->LineTo(x, kFreqMinorTickEnd);
            continue;
        }
        canvas->LineTo(x, kFreqMajorTickEnd);
        const int khz = hz / kFreqLabelStepHz;
        if (evenLabelsOnly && khz % 2 != 0)
            continue;
        std::snprintf(label.data(), label.size(), "%ikHz", khz);
        canvas->TextOut(x, kFreqLabelTop, label.data());
    }
}
