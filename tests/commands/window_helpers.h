// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the command tests look at on a main window: which radio items of a menu are checked, and
// the pixels of a panel or a bitmap.

#include "form1_fixture.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// The items of menu that show a bullet, in menu order.
inline std::vector<TMenuItem*> checkedItems(TMenuItem* menu)
{
    std::vector<TMenuItem*> checked;
    for (int i = 0; i < menu->Count(); ++i) {
        if (menu->Items(i)->Checked)
            checked.push_back(menu->Items(i));
    }
    return checked;
}

// Every pixel, row by row, so that two drawings compare with one EXPECT_EQ.
inline std::vector<std::uint32_t> pixelsOf(const Surface& surface)
{
    const std::uint32_t* bits = surface.bits();
    return std::vector<std::uint32_t>(bits, bits + surface.width() * surface.height());
}

inline bool allPixelsAre(const Surface& surface, COLORREF colour)
{
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

// A block of a steady tone that lands in frequency band 100 (about 1077 Hz).
inline std::vector<std::int16_t> toneBlock()
{
    constexpr int kBand = 100;
    constexpr double kAmplitude = 8000.0;
    std::vector<std::int16_t> samples(kBlockSamples);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double phase
            = 2.0 * std::numbers::pi * kBand * static_cast<double>(n) / kFrameSamples;
        samples[n] = static_cast<std::int16_t>(kAmplitude * std::sin(phase));
    }
    return samples;
}
