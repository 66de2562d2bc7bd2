// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plays samples into an audio server's sink in a loop, in real time, as a person's sound source
// would: a shell loop feeds the samples again and again through a pipe to
// `pacat --playback`, which the server paces. Playing the sink's monitor as the default source,
// the program under test records exactly these samples.
//
// Starts at construction; the destructor stops pacat and the loop, also when a test has failed.
// One thread.

#include "support/process/child_process.h"
#include "test_signals.h"

#include <memory>
#include <string>

class LoopedPlayback {
public:
    // samples: one or more whole periods of the signal. sink: the server's sink name.
    // environment: the whole environment of pacat, pointing it at the server. directory: where
    // the samples file and the log are written.
    LoopedPlayback(const Samples& samples, const std::string& sink, const Environment& environment,
        const std::string& directory);
    ~LoopedPlayback();
    LoopedPlayback(const LoopedPlayback&) = delete;
    LoopedPlayback& operator=(const LoopedPlayback&) = delete;

private:
    std::unique_ptr<ChildProcess> player_;
    std::unique_ptr<ChildProcess> feeder_;
};
