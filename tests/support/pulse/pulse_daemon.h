// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A private PulseAudio daemon for tests, with a sink and a source of known content, that this
// process (and the children it starts with clientEnvironment()) talks to instead of any other
// server on the machine.
//
// The daemon runs from a fresh temporary directory that serves as its home, runtime and state
// directory, so nothing of the machine's user session is read or touched; it runs as root too
// (the daemon only warns). Construction waits until the daemon answers and throws
// std::runtime_error, with the daemon's log, when it does not. The destructor stops it (SIGTERM,
// then SIGKILL), reaps it, restores this process's environment and removes the directory, also
// when a test has failed.
//
// One thread: create, use and destroy it on the test's thread.

#include "support/process/child_process.h"
#include "support/process/scoped_environment.h"

#include <optional>
#include <string>
#include <vector>

struct PulseDaemonOptions {
    // module-null-sink named "nul", made the default sink.
    bool nullSink = true;
    // The null sink's description (UTF-8, without quote characters); empty keeps the module's own
    // ("Null Output").
    std::string sinkDescription;
    // One channel (mono) at 44,100 Hz instead of the module's stereo at the daemon's rate.
    bool monoSink = false;
    // module-sine-source named "sine", made the default source.
    bool sineSource = true;
    unsigned sineFrequency = 1000; // hertz
};

class PulseDaemon {
public:
    explicit PulseDaemon(PulseDaemonOptions options = {});
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    // Kills the daemon at once (SIGKILL) and reaps it, as if it had crashed: its clients lose
    // the connection, and new connections are refused.
    void kill();
    // Kills the daemon if it runs and starts it again on the same socket, with the same sink
    // and source; returns once it answers (throws std::runtime_error as the constructor does).
    // Clients connected before have lost their connection and must connect anew.
    void restart();
    bool running() const { return daemon_.has_value(); }
    // Freezes the daemon (SIGSTOP) and lets it go on (SIGCONT): a server that stops answering
    // without going away.
    void freeze();
    void thaw();

    // "unix:<directory>/native", the daemon's socket.
    const std::string& serverAddress() const { return server_; }
    const std::string& directory() const { return directory_; }
    // KEY=VALUE entries that point a client at the daemon: PULSE_SERVER, and a cookie file and a
    // client configuration inside the directory. This process has them set while the daemon
    // lives.
    std::vector<std::string> clientEnvironment() const;
    // Runs pactl with the arguments against the daemon: its output when it exits with 0,
    // nothing otherwise.
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const;
    // What the daemon printed (its log file).
    std::string log() const;

private:
    void start(const PulseDaemonOptions& options);
    void spawnDaemon();
    void waitUntilAnswering();
    void stop();
    void removeDirectory();

    std::string directory_;
    std::string server_;
    std::optional<ChildProcess> daemon_;
    // The client variables, set in this process while the daemon lives.
    std::optional<ScopedEnvironment> environment_;
};
