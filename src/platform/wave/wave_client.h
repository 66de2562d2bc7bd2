// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the program names itself to the sound server. The desktop's sound settings and its
// microphone-in-use indicator show the recording stream under this name, find the program's
// desktop entry by the id and draw the icon of that name; every driver passes all three on.

#include <string>

struct WaveClient {
    std::string name; // UTF-8: the application's name, also the recording stream's
    std::string id; // the desktop entry's id (its file name without ".desktop"); may be empty
    std::string iconName; // a name in the desktop's icon theme; may be empty
};
