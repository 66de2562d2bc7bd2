// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The quantum a PipeWire graph runs at, read from the daemon's profiler as `pw-profiler` shows it:
// one line per cycle of a driving node, whose fourth column is the cycle's length in microseconds
// (the quantum over the graph's rate). It reads the same as the QUANT column of `pw-top` for the
// sink that drives the graph. A graph whose driver sleeps, with nothing playing or recording,
// runs no cycle and gives no reading.
//
// The profiler runs from construction until quantum() (or the destructor) stops it, as a child of
// the test (see ChildProcess). One thread.

#include "support/process/child_process.h"

#include <memory>
#include <optional>
#include <string>

// The graph's rate: PipeWire's default, which the test servers keep. Frames per second.
inline constexpr int kGraphRate = 48000;

class GraphProfile {
public:
    // environment: the whole environment of the profiler, leading it to the daemon
    // (PIPEWIRE_RUNTIME_DIR). path: the file it writes, replaced if it exists.
    GraphProfile(const Environment& environment, std::string path);
    ~GraphProfile();
    GraphProfile(const GraphProfile&) = delete;
    GraphProfile& operator=(const GraphProfile&) = delete;

    // Stops the profiler and reads its file: the quantum, in frames at kGraphRate, that most of
    // the cycles seen ran at; nothing when it saw no cycle. Call it once.
    std::optional<int> quantum();

private:
    std::string path_;
    std::unique_ptr<ChildProcess> profiler_;
};
