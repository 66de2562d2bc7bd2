// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pulse_beside_video_pipewire.h"

#include <algorithm>

namespace {

constexpr const char* kPulseServerEntry = "PULSE_SERVER=unix:";
constexpr const char* kSocketName = "/native";

} // namespace

// PipeWire's socket from its entries, PulseAudio's as libpulse finds a session's own: in the
// runtime folder PULSE_RUNTIME_PATH names, with the cookie and client configuration of the
// server's entries, and no PULSE_SERVER.
std::vector<std::string> PulseAudioBesideVideoPipeWire::desktopEnvironment() const
{
    std::vector<std::string> entries;
    for (const std::string& entry : video_.desktopEnvironment())
        if (entry.starts_with("PIPEWIRE_RUNTIME_DIR="))
            entries.push_back(entry);
    for (const std::string& entry : pulse_.clientEnvironment()) {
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

std::string PulseAudioBesideVideoPipeWire::log() const
{
    return "--- PulseAudio:\n" + pulse_.log() + "--- PipeWire for video:\n" + video_.log();
}
