// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The driver the wave calls use unless a test puts another in its place (setWaveDriver).
//
// It records through the sound server that carries the desktop's sound, chosen once at every
// open: the PulseAudio driver when PULSE_SERVER names a server; otherwise the native PipeWire
// driver when a PipeWire daemon answers on the session's socket, its graph has audio devices and
// its session manager links the stream to a source; otherwise the PulseAudio driver (a PulseAudio
// desktop, one that runs PipeWire only for video beside PulseAudio, or a sandbox that reaches only
// a PulseAudio socket). When PipeWire answers but cannot record, the same open falls over to
// PulseAudio without an error, within the second a Start may take. Each handle stays with the
// driver that opened it. The capability queries always go through the PulseAudio driver: PipeWire's
// PulseAudio service answers them on a PipeWire desktop. Defined in choice/.

#include "platform/wave/driver.h"
#include "platform/wave/wave_client.h"

#include <memory>

std::shared_ptr<WaveDriver> makeDesktopWaveDriver(const WaveClient& client);
