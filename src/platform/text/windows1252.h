#pragma once
// The program's 8-bit text is Windows-1252. These turn it into Unicode where it meets the window
// system. Free of Qt so that the table can be tested on its own. Any thread.

#include <string>
#include <string_view>

// The Unicode code point of one Windows-1252 byte. Bytes 0x00-0x7F and 0xA0-0xFF are the same
// code points (0xD7 is U+00D7, the multiplication sign); 0x80-0x9F hold typographic characters,
// and the five bytes the code page leaves undefined map to the C1 control of the same number.
char16_t windows1252ToUnicode(unsigned char byte);

// The whole text as UTF-16, one code unit per byte.
std::u16string windows1252ToUtf16(std::string_view text);
