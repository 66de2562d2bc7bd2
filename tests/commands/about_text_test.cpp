// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/about.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The About box's lines as the user reads them, leading blanks included.
const std::array<std::string, 19> kExpectedLines {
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
    "   https://en.wikipedia.org/wiki/Window_function",
};

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Line by line first, so that a difference names its line; then the whole text, byte for byte,
// which also catches a carriage return or a trailing line feed.
TEST(AboutText, MatchesItsLinesByteForByte)
{
    const std::string text = aboutText();
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(lines.size(), kExpectedLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], kExpectedLines[i]) << "line " << i + 1;

    std::string joined;
    for (const std::string& line : kExpectedLines)
        joined += line + '\n';
    joined.pop_back();
    EXPECT_EQ(text, joined);
}

} // namespace
