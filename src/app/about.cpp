// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/about.h"

#include "app/form1.h"

#include <array>
#include <string>

namespace {

// Where the last line sends a reader who wants to know more about window functions.
constexpr char kWindowFunctionPage[] = "https://en.wikipedia.org/wiki/Window_function";

// Every line but the last, which ends with kWindowFunctionPage. Line 16's multiplication sign
// ends one literal so that the "8" after it is not read as part of the hex escape.
constexpr std::array<const char*, 18> kAboutLines {
    "Simple Audio Spectrum Analyser",
    "",
    "Samples the currently-selected audio input (recording) stream in 16-bit 44.1kHz mono",
    "(may just be left channel depending on hardware), then uses a Fast Fourier Transform",
    "to yield the spectral analysis.",
    "",
    "Technical info:",
    " Peak-level bargraph shows the difference between the most positive-going and most",
    "  negative-going peak in a sound sample. 'Clip' indicates onset of ADC clipping, ie",
    "  sample values of +32767 or -32768 being present.",
    " Spectrum obtained using a 4096-sample FFT with a Hanning window-function.",
    " Owing to fixed-point arithmetic and finite precision, a very strong stimulus",
    "  frequency may be seen to produce a series of spurious responses with amplitudes",
    "  at least 66dB below that of the stimulus. This is unlikely to be an issue for",
    "  everyday use, but some care should be exercised in interpreting plots obtained",
    "  with the sqrt or log scales, and with linear scales of magnification of \xD7"
    "8 or more.",
    "",
    "See also",
};
constexpr char kLastLineIndent[] = "   ";

} // namespace

const char* aboutText()
{
    static const std::string text = [] {
        std::string joined;
        for (const char* line : kAboutLines) {
            joined += line;
            joined += '\n';
        }
        return joined + kLastLineIndent + kWindowFunctionPage;
    }();
    return text.c_str();
}

void TForm1::About1Click(TObject* /*Sender*/)
{
    Application->MessageBox(aboutText(), kAboutCaption, MB_OK);
}
