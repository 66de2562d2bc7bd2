// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/pulse_beside_video_pipewire.h"

namespace {

constexpr const char* kPipeWireRuntimeEntry = "PIPEWIRE_RUNTIME_DIR=";

} // namespace

// PulseAudio's socket as the session finds it, and PipeWire's from the video PipeWire's entries.
std::vector<std::string> PulseAudioBesideVideoPipeWire::desktopEnvironment() const
{
    std::vector<std::string> entries;
    for (const std::string& entry : pulse_.desktopEnvironment())
        if (!entry.starts_with(kPipeWireRuntimeEntry))
            entries.push_back(entry);
    for (const std::string& entry : video_.desktopEnvironment())
        if (entry.starts_with(kPipeWireRuntimeEntry))
            entries.push_back(entry);
    return entries;
}

std::string PulseAudioBesideVideoPipeWire::log() const
{
    return "--- PulseAudio:\n" + pulse_.log() + "--- PipeWire for video:\n" + video_.log();
}
