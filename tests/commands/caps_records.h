// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Capability records as a device would fill them, for the report tests.

#include "platform/wave/wave.h"

#include <cstring>

inline WAVEOUTCAPSA outCaps(const char* name, DWORD formats, DWORD support)
{
    WAVEOUTCAPSA caps {};
    std::strncpy(caps.szPname, name, sizeof caps.szPname - 1);
    caps.dwFormats = formats;
    caps.dwSupport = support;
    return caps;
}

inline WAVEINCAPSA inCaps(const char* name, DWORD formats)
{
    WAVEINCAPSA caps {};
    std::strncpy(caps.szPname, name, sizeof caps.szPname - 1);
    caps.dwFormats = formats;
    return caps;
}
