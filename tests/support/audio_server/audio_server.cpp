// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/audio_server.h"

#include "support/audio_server/pipewire_server.h"
#include "support/audio_server/pulse_audio_server.h"

std::string nameOf(AudioServerKind kind)
{
    return kind == AudioServerKind::PipeWire ? "PipeWire" : "PulseAudio";
}

std::unique_ptr<AudioServer> startAudioServer(AudioServerKind kind)
{
    if (kind == AudioServerKind::PipeWire)
        return std::make_unique<PipeWireServer>();
    return std::make_unique<PulseAudioServer>();
}
