// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pulse_audio_server.h"

#include <stdexcept>
#include <string>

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

// The daemon's socket is "native" in its directory (pulse_daemon.h), where PULSE_RUNTIME_PATH
// leads libpulse.
std::vector<std::string> PulseAudioServer::desktopEnvironment() const
{
    std::vector<std::string> entries = { "PIPEWIRE_RUNTIME_DIR=" + directory() + "/no-pipewire",
        "PULSE_RUNTIME_PATH=" + directory() };
    for (const std::string& entry : clientEnvironment())
        if (!entry.starts_with("PULSE_SERVER="))
            entries.push_back(entry);
    return entries;
}
