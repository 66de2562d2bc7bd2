/*
 * Turns UTF-8 into single-byte text by taking one character at a time off the front of the input.
 * Each pass of the loop decodes the leading sequence to a code point, then maps that to its byte,
 * with '?' standing in when either step fails. The helpers keep no state, and each pass removes at
 * least one byte, so the loop ends.
 */
#include "platform/wave/windows1252.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr char kUnmapped = '?';

// The characters of bytes 0x80 to 0x9F; zero where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, // 0x88
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, // 0x98
};
constexpr char32_t kFirstHighControl = 0x80;
constexpr char32_t kFirstLatin1 = 0xA0;
constexpr char32_t kLastLatin1 = 0xFF;

char toWindows1252(char32_t character)
{
    if (character < kFirstHighControl || (character >= kFirstLatin1 && character <= kLastLatin1))
        return static_cast<char>(character);
    // A zero entry never matches, because character 0 has already returned above. U+20AC is found
    // at index 0 and gives byte 0x80.
    for (std::size_t index = 0; index < kHighControls.size(); ++index) {
        if (kHighControls[index] == character)
            return static_cast<char>(kFirstHighControl + index);
    }
    return kUnmapped;
}

// Decodes the UTF-8 sequence at the start of text: the character and its length in bytes, or
// nothing when the sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> decode(std::string_view text)
{
    // Needs at least one byte; the caller's loop stops on empty text.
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
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<std::uint8_t>(text[index]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < smallest || surrogate || character > 0x10FFFF)
        return std::nullopt;
    return std::pair { character, length };
}

} // namespace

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
