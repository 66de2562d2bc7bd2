// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fonts of the window framework on the faces this desktop has (internal to the platform layer).
// GUI thread only, with the Qt application in place.

#include <QFont>

#include <string_view>

// The name and height every form and control starts with: an 11-pixel character height.
constexpr std::string_view kDefaultFontName = "MS Sans Serif";
constexpr int kDefaultFontHeight = -11;

// A face for a font name and height. An installed family of that name is used as it is; a name
// the desktop lacks (the Windows faces) becomes Liberation Sans when installed, else the default
// sans-serif face. A negative height is the character height in pixels; a positive one is the
// full cell height, taken here as the pixel size too.
QFont mapFont(std::string_view name, int height);
