// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/device_caps.h"

#include "audio/device_caps_report.h"
#include "platform/vcl/vcl.h"
#include "platform/wave/wave.h"

#include <string>

// Collects the wave mapper's output capabilities, volume and input capabilities in local records,
// has buildDeviceCapsReport turn them into text, and returns once the user closes the message box.
void showDeviceCapabilities()
{
    WAVEOUTCAPSA outCaps {};
    WAVEINCAPSA inCaps {};
    DWORD volume = 0;

    waveOutGetDevCapsA(WAVE_MAPPER, &outCaps, sizeof outCaps);
    // Without this support bit volume stays zero, and the report leaves it out.
    if (outCaps.dwSupport & WAVECAPS_VOLUME)
        waveOutGetVolume(WAVE_MAPPER, &volume);
    waveInGetDevCapsA(WAVE_MAPPER, &inCaps, sizeof inCaps);

    const std::string report = buildDeviceCapsReport(outCaps, volume, inCaps);
    Application->MessageBox(report.c_str(), "Soundcard Device Capabilities", MB_OK);
}
