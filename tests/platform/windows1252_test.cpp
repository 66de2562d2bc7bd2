// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's 8-bit text on its way to Qt.

#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, AsciiAndLatin1BytesKeepTheirCodePoints)
{
    for (int byte = 0; byte < 0x80; ++byte)
        EXPECT_EQ(windows1252ToUnicode(static_cast<unsigned char>(byte)), byte);
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        EXPECT_EQ(windows1252ToUnicode(static_cast<unsigned char>(byte)), byte);
    EXPECT_EQ(windows1252ToUnicode(0xD7), u'\u00D7'); // the multiplication sign
}

TEST(Windows1252, TypographicBytesMapToTheirCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        { 0x80, u'\u20AC' }, // euro sign
        { 0x82, u'\u201A' },
        { 0x85, u'\u2026' }, // ellipsis
        { 0x8A, u'\u0160' },
        { 0x91, u'\u2018' },
        { 0x93, u'\u201C' },
        { 0x96, u'\u2013' }, // en dash
        { 0x97, u'\u2014' },
        { 0x99, u'\u2122' },
        { 0x9F, u'\u0178' },
        // Undefined in the code page: the C1 control of the same number.
        { 0x81, u'\u0081' },
        { 0x8D, u'\u008D' },
        { 0x8F, u'\u008F' },
        { 0x90, u'\u0090' },
        { 0x9D, u'\u009D' },
    };
    for (const Case& c : cases)
        EXPECT_EQ(windows1252ToUnicode(c.byte), c.unicode) << std::hex << int(c.byte);
}

TEST(Windows1252, TextKeepsLineFeedsAndConvertsEveryByte)
{
    EXPECT_EQ(windows1252ToUtf16("x8 or more.\n\xD7\x80 and\x96so"),
        u"x8 or more.\n\u00D7\u20AC and\u2013so");
    EXPECT_EQ(windows1252ToUtf16(""), u"");
}

} // namespace
