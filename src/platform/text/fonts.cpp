// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/text/fonts.h"

#include "platform/text/qt_text.h"

#include <QFontDatabase>

#include <cstdlib>

namespace {

// Metric-compatible with the Windows sans faces and shipped by fonts-liberation.
const QString kPreferredSans = QStringLiteral("Liberation Sans");

QString installedFamily(const QString& wanted)
{
    if (QFontDatabase::hasFamily(wanted))
        return wanted;
    if (QFontDatabase::hasFamily(kPreferredSans))
        return kPreferredSans;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

QFont mapFont(std::string_view name, int height)
{
    QFont font(installedFamily(fromWindows1252(name)));
    font.setStyleHint(QFont::SansSerif);
    if (height != 0)
        font.setPixelSize(std::abs(height));
    return font;
}
