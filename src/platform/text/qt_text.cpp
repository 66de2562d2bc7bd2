// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/text/qt_text.h"

#include "platform/text/windows1252.h"

QString fromWindows1252(std::string_view text)
{
    const std::u16string utf16 = windows1252ToUtf16(text);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}
