// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Program text to Qt (internal to the platform layer). Any thread.

#include <QString>

#include <string_view>

// A Windows-1252 text as a QString.
QString fromWindows1252(std::string_view text);
