// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/pipewire_driver.h"

// Passes the client on to the CaptureDriver base, which is instantiated for PipeWireCapture, and
// answers the capability and volume queries with MMSYSERR_NOTSUPPORTED, leaving the caller's
// argument untouched.
PipeWireWaveDriver::PipeWireWaveDriver(WaveClient client)
    : CaptureDriver(std::move(client))
{
}

PipeWireWaveDriver::~PipeWireWaveDriver() = default;

MMRESULT PipeWireWaveDriver::outputCaps(WAVEOUTCAPSA&) { return MMSYSERR_NOTSUPPORTED; }

MMRESULT PipeWireWaveDriver::inputCaps(WAVEINCAPSA&) { return MMSYSERR_NOTSUPPORTED; }

MMRESULT PipeWireWaveDriver::outputVolume(DWORD&) { return MMSYSERR_NOTSUPPORTED; }
