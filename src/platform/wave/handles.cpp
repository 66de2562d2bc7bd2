// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/handles.h"

#include <atomic>
#include <cstdint>

HWAVEIN newWaveInHandle()
{
    // Starts at 1 so that no handle is null.
    static std::atomic<std::uintptr_t> next { 1 };
    return reinterpret_cast<HWAVEIN>(next.fetch_add(1));
}
