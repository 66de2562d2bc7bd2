// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/audio_server/graph_profile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The column of a profiler line that holds the driver's cycle length, in microseconds.
constexpr int kCycleColumn = 4;
constexpr double kMicrosecondsPerSecond = 1e6;
// The profiler ends its file on SIGTERM at once; the grace only bounds a stuck one.
constexpr std::chrono::seconds kStopGrace { 3 };

// The quantum of one profiler line, or nothing for a line without that column.
std::optional<int> quantumOfLine(const std::string& line)
{
    std::istringstream columns(line);
    std::string column;
    for (int i = 0; i < kCycleColumn; ++i)
        if (!std::getline(columns, column, '\t'))
            return std::nullopt;
    try {
        const double cycleMicroseconds = std::stod(column);
        return static_cast<int>(
            std::lround(cycleMicroseconds * kGraphRate / kMicrosecondsPerSecond));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

GraphProfile::GraphProfile(const Environment& environment, std::string path)
    : path_(std::move(path))
{
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    // The profiler also writes plotting scripts into its working folder: the profile's own.
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    profiler_ = std::make_unique<ChildProcess>(
        std::vector<std::string> { "sh", "-c", "cd \"$0\" && exec pw-profiler -o \"$1\"", folder,
            path_ },
        SpawnOptions(environment, {}));
}

GraphProfile::~GraphProfile() = default;

std::optional<int> GraphProfile::quantum()
{
    profiler_->stop(kStopGrace);
    std::map<int, int> cyclesAt; // quantum -> how many cycles ran at it
    std::ifstream file(path_);
    for (std::string line; std::getline(file, line);)
        if (const auto quantum = quantumOfLine(line); quantum && *quantum > 0)
            ++cyclesAt[*quantum];
    if (cyclesAt.empty())
        return std::nullopt;
    return std::max_element(cyclesAt.begin(), cyclesAt.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
}
