// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The desktop's font at another size for the length of a scope, as a person who enlarged it
// would have it: the application font (what the platform theme gives Qt) at `points`, put back
// when the scope ends, also when a test has failed. GUI thread, with the application in place.

#include <QApplication>
#include <QFont>

class DesktopFontSize {
public:
    explicit DesktopFontSize(int points)
        : original_(QApplication::font())
    {
        QFont font = original_;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~DesktopFontSize() { QApplication::setFont(original_); }
    DesktopFontSize(const DesktopFontSize&) = delete;
    DesktopFontSize& operator=(const DesktopFontSize&) = delete;

private:
    QFont original_;
};
