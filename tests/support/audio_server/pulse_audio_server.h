// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The PulseAudio kind of AudioServer: a PulseDaemon with a stereo 44,100 Hz null sink, the
// daemon's defaults, as its default sink and the sink's monitor as its default source. Contract
// as AudioServer's.

#include "support/audio_server/audio_server.h"
#include "support/pulse/pulse_daemon.h"

class PulseAudioServer final : public AudioServer {
public:
    PulseAudioServer();

    AudioServerKind kind() const override { return AudioServerKind::PulseAudio; }
    std::vector<std::string> clientEnvironment() const override
    {
        return daemon_.clientEnvironment();
    }
    // As a PulseAudio desktop session has it: the daemon's socket in the runtime folder that
    // PULSE_RUNTIME_PATH names, where libpulse looks when PULSE_SERVER is unset, and no PipeWire
    // on the session's socket.
    std::vector<std::string> desktopEnvironment() const override;
    std::string directory() const override { return daemon_.directory(); }
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const override
    {
        return daemon_.pactl(arguments);
    }
    void kill() override { daemon_.kill(); }
    void freeze() override { daemon_.freeze(); }
    void thaw() override { daemon_.thaw(); }
    void restart() override;
    bool running() const override { return daemon_.running(); }
    std::string log() const override { return daemon_.log(); }

private:
    void makeMonitorDefaultSource();

    PulseDaemon daemon_;
};
