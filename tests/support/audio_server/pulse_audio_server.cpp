// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pulse_audio_server.h"

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kPulseServerEntry = "PULSE_SERVER=unix:";
constexpr const char* kSocketName = "/native";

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

std::vector<std::string> PulseAudioServer::desktopEnvironment() const
{
    std::vector<std::string> entries = { "PIPEWIRE_RUNTIME_DIR=" + directory() + "/no-pipewire" };
    for (const std::string& entry : clientEnvironment()) {
        if (!entry.starts_with(kPulseServerEntry)) {
            entries.push_back(entry);
            continue;
        }
        std::string socket = entry.substr(std::char_traits<char>::length(kPulseServerEntry));
        if (socket.ends_with(kSocketName))
            socket.resize(socket.size() - std::char_traits<char>::length(kSocketName));
        entries.push_back("PULSE_RUNTIME_PATH=" + socket);
    }
    return entries;
}
