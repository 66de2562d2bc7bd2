#pragma once
// Text from the audio server (UTF-8) in the program's 8-bit code page, Windows-1252.

#include <cstddef>
#include <string>
#include <string_view>

// Converts UTF-8 text to Windows-1252, keeping at most maxChars characters. Characters that
// Windows-1252 lacks become '?', and so does each byte that does not start a valid UTF-8
// sequence. Every character is one byte in Windows-1252, so cutting never splits one.
std::string utf8ToWindows1252(std::string_view utf8, std::size_t maxChars);
