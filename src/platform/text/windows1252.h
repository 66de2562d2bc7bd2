// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's 8-bit text is Windows-1252. These turn it into Unicode where it meets the window
// system, and the audio server's UTF-8 names into it. Free of Qt and PulseAudio, so that both
// sides share one table and it can be tested on its own. Any thread.

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of one Windows-1252 byte. Bytes 0x00-0x7F and 0xA0-0xFF are the same
// code points (0xD7 is U+00D7, the multiplication sign); 0x80-0x9F hold typographic characters,
// and the five bytes the code page leaves undefined map to the C1 control of the same number.
char16_t windows1252ToUnicode(unsigned char byte);

// The whole text as UTF-16, one code unit per byte.
std::u16string windows1252ToUtf16(std::string_view text);

// Converts UTF-8 text to Windows-1252, keeping at most maxChars characters. Characters that
// Windows-1252 lacks (the C1 controls among them) become '?', and so does each byte that does not
// start a valid UTF-8 sequence. Every character is one byte in Windows-1252, so cutting never
// splits one.
std::string utf8ToWindows1252(std::string_view utf8, std::size_t maxChars);
