// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plays samples into an audio server's sink in a loop, in real time, as a person's sound source
// would: a shell loop feeds the samples again and again through a pipe to a player that the
// server paces, `pacat --playback` (a PulseAudio client) or `pw-cat --playback` (a native
// PipeWire client, which plays where PipeWire runs without its PulseAudio service). Playing the
// sink's monitor as the default source, the program under test records exactly these samples.
// Each sink has its samples file and log of its own in the directory, so that two sinks can
// play at once.
//
// Starts at construction; the destructor stops the player and the loop, also when a test has
// failed.
// One thread.

#include "support/process/child_process.h"
#include "test_signals.h"

#include <memory>
#include <string>

enum class PlayerClient { PulseAudio, PipeWire };

class LoopedPlayback {
public:
    // samples: one or more whole periods of the signal. sink: the server's sink name.
    // environment: the whole environment of the player, pointing it at the server. directory:
    // where the samples file and the log are written.
    LoopedPlayback(const Samples& samples, const std::string& sink, const Environment& environment,
        const std::string& directory, PlayerClient client = PlayerClient::PulseAudio);
    ~LoopedPlayback();
    LoopedPlayback(const LoopedPlayback&) = delete;
    LoopedPlayback& operator=(const LoopedPlayback&) = delete;

private:
    std::unique_ptr<ChildProcess> player_;
    std::unique_ptr<ChildProcess> feeder_;
};
