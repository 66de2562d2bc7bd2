// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private sound server for end-to-end tests, of either kind a desktop runs: a PulseAudio
// daemon, or PipeWire with WirePlumber and its PulseAudio service; and PulseAudio beside a
// PipeWire that carries no audio (pulse_beside_video_pipewire.h). Both answer the PulseAudio
// protocol on a socket of their own (clientEnvironment()), PipeWire its native protocol as well
// (desktopEnvironment()), and both are set up as a desktop has them: a null sink named
// kNullSinkName with the server's own defaults (stereo, at 44,100 Hz on PulseAudio and 48 kHz on
// PipeWire) stands for the sound card as the default sink, and its monitor is the default source.
// What a test plays into the sink is what the program records, through the server's channel mixing
// and, on PipeWire, its resampling both ways.
//
// Every process of the server runs in a fresh temporary directory that serves as its home,
// runtime, configuration and state directory, and dies with the test (see ChildProcess).
// Construction returns once the server answers with its sink and defaults in place, and throws
// std::runtime_error, with the server's logs, when it does not. The destructor stops everything
// and removes the directory, also when a test has failed.
//
// One thread: create, use and destroy on the test's thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class AudioServerKind { PulseAudio, PipeWire, PulseAudioBesideVideoPipeWire };

// "PulseAudio", "PipeWire" or "PulseAudioBesideVideoPipeWire", as test names show the kind.
std::string nameOf(AudioServerKind kind);

inline constexpr const char* kNullSinkName = "nul";

class AudioServer {
public:
    virtual ~AudioServer() = default;
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    virtual AudioServerKind kind() const = 0;

    // KEY=VALUE entries that point a PulseAudio client at this server (PULSE_SERVER, a cookie
    // and a client configuration inside the server's directory). They hold across restart().
    virtual std::vector<std::string> clientEnvironment() const = 0;
    // KEY=VALUE entries that give a program started on this desktop the sound server as a
    // desktop session gives it, with no PULSE_SERVER: PULSE_RUNTIME_PATH, a cookie and a client
    // configuration lead libpulse to the PulseAudio socket where it finds it on a desktop, in the
    // runtime folder (the daemon's, or PipeWire's PulseAudio service's), and PIPEWIRE_RUNTIME_DIR
    // leads a native client to PipeWire's socket (a folder without one on PulseAudio). They hold
    // across restart().
    virtual std::vector<std::string> desktopEnvironment() const = 0;
    // The server's temporary directory, where a test may keep files that go with the server.
    virtual std::string directory() const = 0;
    // Runs pactl with the arguments against the server: its output when it exits with 0,
    // nothing otherwise.
    virtual std::optional<std::string> pactl(const std::vector<std::string>& arguments) const = 0;

    // A crash of the user's sound server: every process of it is killed at once (SIGKILL) and
    // reaped. Its clients lose their connection, and new connections are refused.
    virtual void kill() = 0;
    // The server hangs without going away (SIGSTOP to all its processes), and goes on (SIGCONT).
    virtual void freeze() = 0;
    virtual void thaw() = 0;
    // Kills the server if it runs and starts it again at the same address, with its sink and
    // defaults set up as at construction; returns once it answers (throws as construction does).
    virtual void restart() = 0;
    // False after kill() until restart().
    virtual bool running() const = 0;
    // What the server's processes printed, for a failing test's report.
    virtual std::string log() const = 0;

protected:
    AudioServer() = default;
};

std::unique_ptr<AudioServer> startAudioServer(AudioServerKind kind);
