// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/pipewire_capture.h"

PipeWireCapture::PipeWireCapture(HWAVEIN handle, WaveBufferDone done, const WaveClient&)
    : queue_(handle, std::move(done))
{
}

MMRESULT PipeWireCapture::open(const WAVEFORMATEX&) { return MMSYSERR_NODRIVER; }

MMRESULT PipeWireCapture::start() { return MMSYSERR_NODRIVER; }
