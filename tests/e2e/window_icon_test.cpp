// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application icon on the real program's windows, as the window manager gets it.

#include "e2e_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The application icon's level bar is this green; the pictures of the icon that a window
// carries (_NET_WM_ICON: width, height, then width x height ARGB pixels, for each size) show it.
constexpr QRgb kIconGreen = 0xFF00D060;
constexpr int kIconColourTolerance = 24;

bool carriesApplicationIcon(const Desktop& desktop, WindowId window)
{
    const auto icon = desktop.cardinals(window, "_NET_WM_ICON");
    std::size_t at = 0;
    while (at + 2 <= icon.size()) {
        const std::size_t pixels = std::size_t(icon[at]) * icon[at + 1];
        at += 2;
        for (std::size_t i = at; i < std::min(at + pixels, icon.size()); ++i) {
            const QRgb pixel = icon[i];
            if (qAlpha(pixel) == 255
                && std::abs(qRed(pixel) - qRed(kIconGreen)) <= kIconColourTolerance
                && std::abs(qGreen(pixel) - qGreen(kIconGreen)) <= kIconColourTolerance
                && std::abs(qBlue(pixel) - qBlue(kIconGreen)) <= kIconColourTolerance)
                return true;
        }
        at += pixels;
    }
    return false;
}

} // namespace

// The executable embeds the SVG of data/icons; drawing it needs Qt's SVG icon engine (libqt6svg6 on
// Debian 12, qt6-svg-plugins from Debian 13).
TEST_F(EndToEndTest, TheWindowAndTheMessageBoxesCarryTheApplicationIcon)
{
    startProgram();
    EXPECT_TRUE(carriesApplicationIcon(*desktop_, window_)) << "main window";

    std::vector<std::string> keys = kOpenHelpMenu;
    keys.push_back("a");
    desktop_->keys(keys);
    const auto about = desktop_->waitForWindow(kAboutCaption, e2e_limits::kBoxAppears);
    ASSERT_TRUE(about);
    EXPECT_TRUE(carriesApplicationIcon(*desktop_, *about)) << "About box";
    desktop_->keys({ "Return" });
    ASSERT_TRUE(desktop_->waitUntilNoWindow(kAboutCaption, e2e_limits::kBoxAppears));

    // Without an audio server, Start shows the open-failure box.
    desktop_->activate(window_);
    desktop_->keys({ "alt+s" });
    const auto failure = desktop_->waitForWindow(kOpenFailedCaption, e2e_limits::kBoxAppears);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(carriesApplicationIcon(*desktop_, *failure)) << "open-failure box";
    desktop_->keys({ "Return" });
}
