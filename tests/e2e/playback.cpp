// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "playback.h"

#include <array>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// A file of at least this many samples, so that the loop's cat runs about once a second.
constexpr std::size_t kFileSamples = kSampleRate;

std::string writeSamples(const Samples& samples, const std::string& path)
{
    if (samples.empty())
        throw std::invalid_argument("no samples to play");
    std::ofstream file(path, std::ios::binary);
    std::size_t written = 0;
    do {
        for (std::int16_t sample : samples) {
            const auto value = static_cast<std::uint16_t>(sample);
            const char bytes[2]
                = { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
            file.write(bytes, 2);
        }
        written += samples.size();
    } while (written < kFileSamples);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return path;
}

// Whether pw-cat must be told that its input is raw samples: PipeWire 1.4's (Debian 13) reads
// standard input as a sound file unless --raw says so, and 0.3's (Debian 12) lacks the option.
bool pwCatAsksForRaw()
{
    static const bool asks = [] {
        const CommandResult help = runCommand({ "pw-cat", "--help" }, environmentWith({}, {}));
        return (help.output + help.errors).find("--raw") != std::string::npos;
    }();
    return asks;
}

// The player's command: 16-bit mono samples at kSampleRate on its standard input, into the sink.
std::vector<std::string> playerCommand(PlayerClient client, const std::string& sink)
{
    const std::string rate = std::to_string(kSampleRate);
    if (client == PlayerClient::PipeWire) {
        std::vector<std::string> command = { "pw-cat", "--playback", "--target", sink, "--format",
            "s16", "--rate", rate, "--channels", "1" };
        if (pwCatAsksForRaw())
            command.push_back("--raw");
        command.push_back("-");
        return command;
    }
    return { "pacat", "--playback", "--raw", "-d", sink, "--format=s16le", "--rate=" + rate,
        "--channels=1" };
}

} // namespace

LoopedPlayback::LoopedPlayback(const Samples& samples, const std::string& sink,
    const Environment& environment, const std::string& directory, PlayerClient client)
{
    const std::string file = writeSamples(samples, directory + "/signal-" + sink + ".s16le");
    const std::string log = directory + "/playback-" + sink + ".log";
    std::array<int, 2> pipe {};
    if (pipe2(pipe.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for the playback");
    try {
        // Both are children of the test itself, so that both die with it.
        SpawnOptions playerOptions(environment, log);
        playerOptions.inputDescriptor = pipe[0];
        player_ = std::make_unique<ChildProcess>(playerCommand(client, sink), playerOptions);
        SpawnOptions feederOptions(environment, log);
        feederOptions.outputDescriptor = pipe[1];
        feeder_ = std::make_unique<ChildProcess>(
            std::vector<std::string> { "sh", "-c", "while cat \"$1\"; do :; done", "feeder", file },
            feederOptions);
    } catch (...) {
        close(pipe[0]);
        close(pipe[1]);
        throw;
    }
    close(pipe[0]);
    close(pipe[1]);
}

// The player first: the loop then ends on its broken pipe, if not on the signal.
LoopedPlayback::~LoopedPlayback()
{
    player_.reset();
    feeder_.reset();
}
