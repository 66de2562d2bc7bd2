// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/audio_server.h"

#include "support/audio_server/pipewire_server.h"
#include "support/audio_server/pulse_audio_server.h"
#include "support/audio_server/pulse_beside_video_pipewire.h"

// Turns an AudioServerKind into its test name or into a running server, through two switches that
// need a matching case for each new kind.
std::string nameOf(AudioServerKind kind)
{
    switch (kind) {
    case AudioServerKind::PipeWire:
        return "PipeWire";
    case AudioServerKind::PulseAudioBesideVideoPipeWire:
        return "PulseAudioBesideVideoPipeWire";
    // Leaves the switch for the final return, which a value outside the enumerators reaches too.
    case AudioServerKind::PulseAudio:
        break;
    }
    return "PulseAudio";
}

// Nothing is caught here, so an exception from a server's constructor reaches the caller, who
// otherwise owns the result.
std::unique_ptr<AudioServer> startAudioServer(AudioServerKind kind)
{
    switch (kind) {
    case AudioServerKind::PipeWire:
        return std::make_unique<PipeWireServer>();
    case AudioServerKind::PulseAudioBesideVideoPipeWire:
        return std::make_unique<PulseAudioBesideVideoPipeWire>();
    case AudioServerKind::PulseAudio:
        break;
    }
    return std::make_unique<PulseAudioServer>();
}
