// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The built spectrum-analysis program, started as a person would start it on the private
// display, with a clean environment: its own home and runtime directories, no session bus, the
// display and Qt platform the test chose (X11 or Wayland), and the audio server the test chose
// (or none), and nothing of the machine's own audio session (PULSE_*, PIPEWIRE_*). Its output
// goes to a log in the test's directory. A program built for another processor is started
// through the emulator the build names (SPECTRUM_E2E_LAUNCHER in tests/e2e/CMakeLists.txt),
// which runs it in the same process.
//
// The destructor stops it (its process group) if it is still running, also when a test has
// failed. One thread.

#include "support/process/child_process.h"

#include <chrono>
#include <optional>
#include <string>

class ProgramUnderTest {
public:
    // displayEnvironment: the entries that choose the display and Qt's platform for it
    // (DISPLAY and QT_QPA_PLATFORM=xcb, or WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, and
    // WAYLAND_DEBUG to log the protocol). clientEnvironment: the entries that point at the audio
    // server (or at none).
    ProgramUnderTest(const Environment& displayEnvironment, const Environment& clientEnvironment,
        const std::string& directory);

    bool running() { return process_.running(); }
    // The exit code once it has ended within the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit)
    {
        return process_.waitForExit(limit);
    }
    // What it printed so far.
    std::string log() const;
    // The stack of each of its threads now, from gdb, for a test that finds it hanging; gdb's
    // complaint when it cannot attach.
    std::string threadStacks() const;

private:
    std::string logPath_;
    ChildProcess process_;
};
