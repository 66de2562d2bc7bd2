// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Turns a colour value into a COLORREF, masking plain values and looking marked ones up in the
// application palette on every call, with nothing cached.
constexpr std::uint32_t kSystemColourMark = 0xFF000000u;
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

COLORREF fromPalette(QPalette::ColorRole role)
{
    const QColor colour = QGuiApplication::palette().color(role);
    return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()),
        static_cast<BYTE>(colour.blue()));
}

} // namespace

COLORREF ColorToRGB(TColor colour)
{
    const auto bits = static_cast<std::uint32_t>(colour);
    // All eight high bits must be set: 0x01FFFFFF counts as plain and becomes 0x00FFFFFF.
    if ((bits & kSystemColourMark) != kSystemColourMark)
        return bits & kColourBits;
    switch (colour) {
    case clBtnFace:
        return fromPalette(QPalette::Button);
    // Marked values without their own case, such as 0xFF000001, also get this colour.
    case clWindowText:
    default:
        return fromPalette(QPalette::WindowText);
    }
}
