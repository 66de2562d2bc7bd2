#include "platform/text/windows1252.h"

#include <array>

namespace {

constexpr unsigned char kFirstSpecial = 0x80;
constexpr unsigned char kLastSpecial = 0x9F;

// Bytes 0x80-0x9F. Undefined positions (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own number.
constexpr std::array<char16_t, kLastSpecial - kFirstSpecial + 1> kSpecials {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F', // 88
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178', // 98
};

} // namespace

char16_t windows1252ToUnicode(unsigned char byte)
{
    if (byte >= kFirstSpecial && byte <= kLastSpecial)
        return kSpecials[byte - kFirstSpecial];
    return byte;
}

std::u16string windows1252ToUtf16(std::string_view text)
{
    std::u16string converted;
    converted.reserve(text.size());
    for (const char byte : text)
        converted.push_back(windows1252ToUnicode(static_cast<unsigned char>(byte)));
    return converted;
}
