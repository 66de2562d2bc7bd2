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
// PipeWireUse::VideoOnly runs it as a desktop that keeps PulseAudio for sound runs it, for cameras
// and screen sharing only: the daemon and WirePlumber without the PulseAudio service and without
// any audio node, so its graph holds only the drivers PipeWire always has. Its pactl() then
// always fails.
//
// kill(), freeze(), thaw() and restart() act on the sound server's processes; the bus stays,
// as a user's session bus outlives a crash of the sound server. stopPulseService() ends the
// PulseAudio service alone, as on a desktop that runs PipeWire without it. Contract as
// AudioServer's.

#include "support/audio_server/audio_server.h"
#include "support/audio_server/graph_profile.h"
#include "support/process/child_process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class PipeWireUse { DesktopSound, VideoOnly };

class PipeWireServer final : public AudioServer {
public:
    explicit PipeWireServer(PipeWireUse use = PipeWireUse::DesktopSound);
    ~PipeWireServer() override;

    AudioServerKind kind() const override { return AudioServerKind::PipeWire; }
    std::vector<std::string> clientEnvironment() const override;
    std::vector<std::string> desktopEnvironment() const override;
    std::string directory() const override { return directory_; }
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const override;
    void kill() override;
    void freeze() override;
    void thaw() override;
    void restart() override;
    bool running() const override { return !server_.empty(); }
    std::string log() const override;
    // Stops the PulseAudio service (pipewire-pulse) and nothing else, and returns once the null
    // sink, made again natively under its name, is the default sink and its monitor the default
    // source: PipeWire and WirePlumber go on, native clients record and play, and PulseAudio
    // clients find no server. Native clients of the sink from before lose it with the service's
    // sink. restart() brings the whole server back as at construction. Throws as construction
    // does.
    void stopPulseService();
    // Starts the graph's profiler (graph_profile.h); quantum() of what it returns reads the
    // quantum the graph ran at meanwhile. One profile at a time.
    std::unique_ptr<GraphProfile> profileGraph() const;
    // The graph's quantum over the next span of time, as profileGraph() reads it; nothing when
    // the graph ran no cycle. Returns after the span.
    std::optional<int> graphQuantum(std::chrono::milliseconds span) const;
    // What WirePlumber printed: at information level, each configuration file it read and each
    // plugin (script or module) it started.
    std::string sessionManagerLog() const;
    // Runs one of PipeWire's own tools (pw-cli, pw-dump, pw-metadata) against the daemon: its
    // output when it exits with 0, nothing otherwise.
    std::optional<std::string> pipeWireTool(const std::vector<std::string>& command) const;

private:
    void makeDirectories();
    void writeConfiguration() const;
    void startBus();
    void startServer();
    void waitForFile(const std::string& path, const char* what);
    void waitUntilAnswering();
    void waitUntilSessionManaged();
    void setUpNullSink();
    void throwIfAnyEnded(const char* when);
    void stopAll();
    Environment daemonEnvironment() const;

    const PipeWireUse use_;
    std::string directory_;
    std::string runtime_;
    std::unique_ptr<ChildProcess> bus_;
    // pipewire, wireplumber, pipewire-pulse, in the order they start; the first two after
    // stopPulseService() and for video only; empty when killed.
    std::vector<std::unique_ptr<ChildProcess>> server_;
};
