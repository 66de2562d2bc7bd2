// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The plain-words descriptions of the wave error codes, which the program shows as they are when
// the input cannot be opened.

#include "platform/wave/wave_types.h"

#include <string>
#include <string_view>

// One short sentence for the code, in Windows-1252 (plain ASCII); codes without a description of
// their own get a sentence that names the number.
std::string waveErrorText(MMRESULT error);

// Copies text into the caller's area of size bytes, cut to size - 1 characters and terminated.
// Writes nothing when size is 0.
void copyErrorText(std::string_view text, char* area, UINT size);
