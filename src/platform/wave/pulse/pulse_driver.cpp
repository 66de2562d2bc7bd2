// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/pulse_driver.h"

// Hands the capability and volume queries on to queries_ and leaves capture to the CaptureDriver
// base, which is built first and so reads the client before it is moved.
PulseWaveDriver::PulseWaveDriver(WaveClient client)
    : CaptureDriver(client)
    , queries_(std::move(client))
{
}

PulseWaveDriver::~PulseWaveDriver() = default;

MMRESULT PulseWaveDriver::outputCaps(WAVEOUTCAPSA& caps) { return queries_.outputCaps(caps); }

MMRESULT PulseWaveDriver::inputCaps(WAVEINCAPSA& caps) { return queries_.inputCaps(caps); }

MMRESULT PulseWaveDriver::outputVolume(DWORD& volume) { return queries_.outputVolume(volume); }
