// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts at the boundary of the wave layer: device names from the server's UTF-8 into
// Windows-1252, and error texts cut into the caller's area.

#include "platform/wave/error_text.h"
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ConversionCase {
    const char* utf8;
    const char* windows1252;
};

TEST(Windows1252Test, ConvertsOrReplacesEachCharacter)
{
    const ConversionCase cases[] = {
        { "Line In", "Line In" },
        { "caf\u00E9 \u00FF \u00A0", "caf\xE9 \xFF \xA0" }, // Latin-1 keeps its byte
        { "\u20AC\u201A\u0192\u2122\u0178", "\x80\x82\x83\x99\x9F" }, // the 0x80 row
        { "\u017D\u017E\u0152\u0153", "\x8E\x9E\x8C\x9C" },
        { "\u4E2D\u6587", "??" }, // not in the code page
        { "\U0001F3B5!", "?!" }, // four-byte sequence
        { "\xC2\x81", "?" }, // a C1 control has no place in Windows-1252
        { "a\xFF"
          "b",
            "a?b" }, // not a lead byte
        { "\xC3", "?" }, // cut short at the end
        { "\xE2\x82"
          "x",
            "??x" }, // cut short by a non-continuation byte
        { "\xC0\xAF", "??" }, // overlong
        { "\xED\xA0\x80", "???" }, // surrogate
        { "\xF4\x90\x80\x80", "????" }, // beyond U+10FFFF
    };
    for (const auto& [utf8, expected] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(utf8ToWindows1252(utf8, 31), expected);
    }
}

TEST(Windows1252Test, CutsAfterWholeCharacters)
{
    std::string accents;
    for (int repeat = 0; repeat < 40; ++repeat)
        accents += "\u00E9";
    EXPECT_EQ(utf8ToWindows1252(accents, 31), std::string(31, '\xE9'));
    EXPECT_EQ(utf8ToWindows1252("\u20AC\u20AC\u20AC", 2), "\x80\x80");
    EXPECT_EQ(utf8ToWindows1252("abc", 0), "");
}

TEST(ErrorTextTest, IsCutToTheAreaAndTerminated)
{
    const std::string text = waveErrorText(MMSYSERR_NODRIVER);
    char area[16];
    copyErrorText(text, area, sizeof area);
    EXPECT_EQ(std::string(area), text.substr(0, sizeof area - 1));

    char one[1] = { 'x' };
    copyErrorText(text, one, 1);
    EXPECT_EQ(one[0], '\0');
    char untouched[1] = { 'x' };
    copyErrorText(text, untouched, 0);
    EXPECT_EQ(untouched[0], 'x');

    char roomy[256];
    copyErrorText(text, roomy, sizeof roomy);
    EXPECT_EQ(std::string(roomy), text);
}

// Each code the drivers return has its own sentence; unknown codes name their number.
TEST(ErrorTextTest, EveryCodeHasItsOwnSentence)
{
    const MMRESULT codes[] = { MMSYSERR_ERROR, MMSYSERR_BADDEVICEID, MMSYSERR_ALLOCATED,
        MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER, MMSYSERR_NOMEM, MMSYSERR_INVALFLAG,
        MMSYSERR_INVALPARAM, WAVERR_BADFORMAT, WAVERR_STILLPLAYING, WAVERR_UNPREPARED };
    std::set<std::string> seen;
    for (const MMRESULT code : codes) {
        const std::string text = waveErrorText(code);
        SCOPED_TRACE(text);
        EXPECT_LE(text.size(), 255u);
        EXPECT_EQ(text.back(), '.');
        EXPECT_TRUE(seen.insert(text).second);
    }
    EXPECT_EQ(waveErrorText(77), "Unknown audio error number 77.");
}

} // namespace
