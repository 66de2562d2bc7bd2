// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Child processes of a test: the servers it starts, the program under test and the
// command-line tools that drive them.
//
// A ChildProcess runs in a process group of its own, so that stopping it also stops whatever it
// started (a shell loop and its pacat, for instance). The destructor stops the group (SIGTERM,
// then SIGKILL after a grace period) and reaps the child, also when a test has failed; and the
// child is killed should the test process die first. Nothing a test started outlives it. Standard
// input is /dev/null; standard output and error go to a log file, or to a pipe that runCommand()
// reads.
//
// One thread: create, use and destroy on the test's thread.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// KEY=VALUE entries, the whole environment of a child.
using Environment = std::vector<std::string>;

struct SpawnOptions {
    SpawnOptions(Environment whole, std::string log)
        : environment(std::move(whole))
        , logPath(std::move(log))
    {
    }

    Environment environment;
    // Where standard output and error go; empty: /dev/null.
    std::string logPath;
    // A descriptor of this process that the child gets as its descriptor 3 (for Xvfb's
    // -displayfd), or -1.
    int extraDescriptor = -1;
    // Descriptors of this process that become the child's standard input or output (the ends of
    // a pipe between two children), or -1 for /dev/null and the log.
    int inputDescriptor = -1;
    int outputDescriptor = -1;
};

class ChildProcess {
public:
    // Starts program (searched on PATH) with the arguments. Throws std::runtime_error when it
    // cannot be started.
    ChildProcess(std::vector<std::string> command, const SpawnOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True until the child has been seen to end.
    bool running();
    // Waits up to the limit for the child to end; its exit code (128 + the signal number when a
    // signal ended it), or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    // Stops the whole process group: SIGTERM, SIGKILL after the grace period; reaps the child.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    bool reaped_ = false;
};

struct CommandResult {
    int exitCode = -1; // -1 when the command did not end normally within its time
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs a short command to its end (killed after the limit) and collects what it prints.
CommandResult runCommand(const std::vector<std::string>& command, const Environment& environment,
    std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// This process's environment without the entries whose names are listed, plus the given ones.
Environment environmentWith(const Environment& additions, const std::vector<std::string>& removed);
