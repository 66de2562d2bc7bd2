// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A music player on the test's desktop: streams a 440 Hz tone, 16-bit mono at 44,100 Hz,
// into the server's default sink with 100 ms of latency, as a music player asks for, through the
// PulseAudio protocol (`pacat`, fed in a loop from a file in the server's directory). On PipeWire
// the graph then runs at its default quantum.
//
// Construction returns once the server has the player's stream, and throws std::runtime_error
// when it does not come. The destructor stops the player (its process group), also when a test
// has failed. Create, use and destroy on the test's thread; the server must outlive the player.

#include "support/audio_server/audio_server.h"
#include "support/process/child_process.h"

#include <memory>

class MusicPlayer {
public:
    explicit MusicPlayer(const AudioServer& server);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

private:
    std::unique_ptr<ChildProcess> player_;
};
