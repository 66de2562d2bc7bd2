// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The text of the About box. Plain data, no window: callable from any thread.

// Caption of the About box.
inline constexpr char kAboutCaption[] = "About Spectrum analysis";

// The About text: 19 lines in Windows-1252 (line 16 has the multiplication sign, byte 0xD7),
// separated by single line feeds, with no line feed after the last line. Leading blanks are part
// of the lines. The text lives as long as the program.
const char* aboutText();
