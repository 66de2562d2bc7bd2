// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form1.h"

#include "display/horizontal_scale.h"

TForm1* Form1 = nullptr;

namespace {

constexpr std::int32_t kPlotUnitsPerRow = 32;

} // namespace

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner)
{
    loadFormDescription();

    capture.recording = 0;
    capture.bufIndex = 0;
    vDiv = kPlotUnitsPerRow;
    vScale = kLinearScaleX2; // "x2 linear" is checked in the menu
    hScale = kHorizontalNormal; // "Normal" is checked in the menu

    fftEngine = std::make_unique<fft>(kFftBits);
    fillHanning(hanning.data());

    // Both rulers are drawn before the first layout, so their bitmaps take the designed sizes.
    DrawVerticalRuler();
    DrawFreqScale();
}

TForm1::~TForm1() = default;

void TForm1::Dispatch(void* Message)
{
    auto* message = static_cast<TMessage*>(Message);
    if (message->Msg == MM_WIM_DATA) {
        MMWimData(*message);
        return;
    }
    TForm::Dispatch(Message);
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) { stopCapture(capture); }
