#include "playback.h"

#include <fstream>
#include <stdexcept>

namespace {

// A file of at least this many samples, so that the loop's cat runs about once a second.
constexpr std::size_t kFileSamples = kSampleRate;

std::string writeSamples(const Samples& samples, const std::string& directory)
{
    if (samples.empty())
        throw std::invalid_argument("no samples to play");
    const std::string path = directory + "/signal.s16le";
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

} // namespace

LoopedPlayback::LoopedPlayback(const Samples& samples, const std::string& sink,
    const Environment& environment, const std::string& directory)
    : player_(start(samples, sink, environment, directory))
{
}

ChildProcess LoopedPlayback::start(const Samples& samples, const std::string& sink,
    const Environment& environment, const std::string& directory)
{
    const std::string file = writeSamples(samples, directory);
    const std::string format
        = "--format=s16le --rate=" + std::to_string(kSampleRate) + " --channels=1";
    return ChildProcess(
        { "sh", "-c", "while cat \"$1\"; do :; done | pacat --playback --raw -d \"$2\" " + format,
            "playback", file, sink },
        SpawnOptions { environment, directory + "/playback.log", -1 });
}
