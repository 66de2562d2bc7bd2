// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// One point of the transform's input or output: a complex value in plain 32-bit integers.
struct cpx {
    int32_t re;
    int32_t im;
};
