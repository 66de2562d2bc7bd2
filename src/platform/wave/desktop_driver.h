// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The driver the wave calls use unless a test puts another in its place (setWaveDriver).
//
// It records through the sound server the desktop runs, chosen again at every open: the
// PulseAudio driver when PULSE_SERVER names a server; otherwise the native PipeWire driver when a
// PipeWire daemon answers on the session's socket; otherwise the PulseAudio driver (a PulseAudio
// desktop, or a sandbox that reaches only a PulseAudio socket). Each handle stays with the driver
// that opened it. The capability queries always go through the PulseAudio driver: PipeWire's
// PulseAudio service answers them on a PipeWire desktop. Defined in choice/.

#include "platform/wave/driver.h"
#include "platform/wave/wave_client.h"

#include <memory>

std::shared_ptr<WaveDriver> makeDesktopWaveDriver(const WaveClient& client);
