// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pulse_audio_server.h"

#include <stdexcept>

namespace {

// The null sink with the daemon's defaults: stereo at 44,100 Hz.
PulseDaemonOptions nullSinkOnly()
{
    PulseDaemonOptions options;
    options.nullSink = true;
    options.monoSink = false;
    options.sineSource = false;
    return options;
}

} // namespace

PulseAudioServer::PulseAudioServer()
    : daemon_(nullSinkOnly())
{
    makeMonitorDefaultSource();
}

void PulseAudioServer::restart()
{
    daemon_.restart();
    makeMonitorDefaultSource();
}

void PulseAudioServer::makeMonitorDefaultSource()
{
    if (!daemon_.pactl({ "set-default-source", std::string(kNullSinkName) + ".monitor" }))
        throw std::runtime_error(
            "the audio server has no monitor source of its null sink:\n" + log());
}
