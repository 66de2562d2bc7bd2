// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/text/windows1252.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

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

constexpr char kUnmapped = '?';
constexpr char32_t kFirstLatin1 = 0xA0;
constexpr char32_t kLastLatin1 = 0xFF;

// The byte that stands for the character, or kUnmapped. The undefined bytes among 0x80-0x9F
// decode to their own number (a C1 control), which Windows-1252 cannot write.
char toWindows1252(char32_t character)
{
    if (character < kFirstSpecial || (character >= kFirstLatin1 && character <= kLastLatin1))
        return static_cast<char>(character);
    for (unsigned byte = kFirstSpecial; byte <= kLastSpecial; ++byte) {
        const char16_t special = kSpecials[byte - kFirstSpecial];
        if (special != byte && special == character)
            return static_cast<char>(byte);
    }
    return kUnmapped;
}

// Decodes the UTF-8 sequence at the start of text: the character and its length in bytes, or
// nothing when the sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> decode(std::string_view text)
{
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    if (lead < 0x80)
        return std::pair { char32_t { lead }, std::size_t { 1 } };
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<std::uint8_t>(text[index]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < smallest || surrogate || character > 0x10FFFF)
        return std::nullopt;
    return std::pair { character, length };
}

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

std::string utf8ToWindows1252(std::string_view utf8, std::size_t maxChars)
{
    std::string result;
    while (!utf8.empty() && result.size() < maxChars) {
        const auto decoded = decode(utf8);
        if (decoded) {
            result += toWindows1252(decoded->first);
            utf8.remove_prefix(decoded->second);
        } else {
            result += kUnmapped;
            utf8.remove_prefix(1);
        }
    }
    return result;
}
