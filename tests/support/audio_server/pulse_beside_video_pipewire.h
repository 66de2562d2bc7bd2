// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A desktop that keeps PulseAudio for sound and runs PipeWire for cameras and screen sharing
// only, as many do: a PulseAudioServer, whose null sink's monitor is the default source, answers
// on the session's usual PulseAudio socket, and a PipeWire daemon with WirePlumber answers on the
// session's PipeWire socket with no audio node in its graph (PipeWireUse::VideoOnly). A program
// started with desktopEnvironment() finds both, as on such a desktop, with PULSE_SERVER unset.
//
// pactl(), kill(), freeze(), thaw() and restart() act on PulseAudio, the sound server; PipeWire
// stays as it is. Contract as AudioServer's.

#include "support/audio_server/audio_server.h"
#include "support/audio_server/pipewire_server.h"
#include "support/audio_server/pulse_audio_server.h"

class PulseAudioBesideVideoPipeWire final : public AudioServer {
public:
    PulseAudioBesideVideoPipeWire() = default;

    AudioServerKind kind() const override { return AudioServerKind::PulseAudioBesideVideoPipeWire; }
    std::vector<std::string> clientEnvironment() const override
    {
        return pulse_.clientEnvironment();
    }
    std::vector<std::string> desktopEnvironment() const override;
    std::string directory() const override { return pulse_.directory(); }
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const override
    {
        return pulse_.pactl(arguments);
    }
    void kill() override { pulse_.kill(); }
    void freeze() override { pulse_.freeze(); }
    void thaw() override { pulse_.thaw(); }
    void restart() override { pulse_.restart(); }
    bool running() const override { return pulse_.running(); }
    std::string log() const override;

    const PipeWireServer& videoPipeWire() const { return video_; }

private:
    PulseAudioServer pulse_;
    PipeWireServer video_ { PipeWireUse::VideoOnly };
};
