// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The PipeWire kind of AudioServer, as a desktop session runs it: a D-Bus session bus of its own,
// the `pipewire` daemon, the `wireplumber` session manager and the `pipewire-pulse` service that
// speaks the PulseAudio protocol to the program, all with the settings PipeWire ships. The null
// sink is made through that service, as a user would with pactl, and has the graph's defaults:
// stereo at 48 kHz. WirePlumber's hardware monitors (ALSA, Bluetooth, cameras) and its logind
// module are switched off, so that a test on a machine with sound cards opens none of them, and
// WirePlumber runs on a machine without systemd.
//
// kill(), freeze(), thaw() and restart() act on the sound server's three processes; the bus stays,
// as a user's session bus outlives a crash of the sound server. Contract as AudioServer's.

#include "support/audio_server/audio_server.h"
#include "support/process/child_process.h"

#include <memory>
#include <string>
#include <vector>

class PipeWireServer final : public AudioServer {
public:
    PipeWireServer();
    ~PipeWireServer() override;

    AudioServerKind kind() const override { return AudioServerKind::PipeWire; }
    std::vector<std::string> clientEnvironment() const override;
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const override;
    void kill() override;
    void freeze() override;
    void thaw() override;
    void restart() override;
    bool running() const override { return !server_.empty(); }
    std::string log() const override;
    // What WirePlumber printed: at information level, each configuration file it read and each
    // plugin (script or module) it started.
    std::string sessionManagerLog() const;

private:
    void makeDirectories();
    void writeConfiguration() const;
    void startBus();
    void startServer();
    void waitForFile(const std::string& path, const char* what);
    void waitUntilAnswering();
    void setUpNullSink();
    void throwIfAnyEnded(const char* when);
    void stopAll();
    Environment daemonEnvironment() const;

    std::string directory_;
    std::string runtime_;
    std::unique_ptr<ChildProcess> bus_;
    // pipewire, wireplumber, pipewire-pulse, in the order they start; empty when killed.
    std::vector<std::unique_ptr<ChildProcess>> server_;
};
