// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/music_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kToneHz = 440;
// A quarter of full scale: music, not a test of clipping.
constexpr double kAmplitude = 8192.0;
// What a music player asks of the server: long enough that nobody's quantum is lowered.
constexpr int kLatencyMilliseconds = 100;
// A stream appears within a fraction of a second; the limit only keeps a broken one from
// hanging the test.
constexpr auto kStreamLimit = 10s;
constexpr auto kPoll = 20ms;

// One second of the tone, a whole number of periods, as raw 16-bit little-endian samples.
std::string writeTone(const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    for (int n = 0; n < kRate; ++n) {
        const double phase = 2.0 * std::numbers::pi * kToneHz * n / kRate;
        const auto value = static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(phase))));
        const char bytes[2] = { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
        file.write(bytes, 2);
    }
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return path;
}

// How many playback streams the server has; nothing when it does not answer.
std::optional<long> playbackStreams(const AudioServer& server)
{
    const auto listing = server.pactl({ "list", "short", "sink-inputs" });
    if (!listing)
        return std::nullopt;
    return std::count(listing->begin(), listing->end(), '\n');
}

} // namespace

MusicPlayer::MusicPlayer(const AudioServer& server)
{
    const auto before = playbackStreams(server);
    if (!before)
        throw std::runtime_error("the server does not answer for the music player");
    const std::string tone = writeTone(server.directory() + "/music.s16le");
    const std::string pacat = "pacat --playback --raw --format=s16le --channels=1 --rate="
        + std::to_string(kRate) + " --latency-msec=" + std::to_string(kLatencyMilliseconds);
    // One process group holds the loop and pacat, so that stopping the player stops both.
    const std::string loop = "while cat \"$1\"; do :; done | exec " + pacat;
    player_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "sh", "-c", loop, "music-player", tone },
        SpawnOptions(environmentWith(server.clientEnvironment(), {}),
            server.directory() + "/music-player.log"));
    const auto deadline = Clock::now() + kStreamLimit;
    while (playbackStreams(server) <= before) {
        if (!player_->running() || Clock::now() >= deadline)
            throw std::runtime_error("the music player's stream did not come");
        std::this_thread::sleep_for(kPoll);
    }
}

MusicPlayer::~MusicPlayer() = default;
