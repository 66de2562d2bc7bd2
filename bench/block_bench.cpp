// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed of one whole block as the main window handles it: the scripted wave driver delivers a
// block of a 1 kHz tone, of music-like sound, or of white noise at full scale, and the window runs
// MMWimData (analysis, clip indicator, level bar, trace, the panels shown by their widgets), on
// Qt's offscreen platform. A tone's trace changes a few columns a block; music's changes across
// the whole plot, as a microphone's does; the noise's the most, the most drawing a block asks for.
// Each at the designed window size and with a 1920 x 1080 client area; each figure is printed
// beside its target.

#include "app/form1.h"
#include "platform/vcl/vcl.h"
#include "platform/wave/driver.h"
#include "support/wave/scripted_driver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kToneHz = 1000;
// A quarter of full scale, as a tone recorded at a sensible level: the peak stays in the plot.
constexpr double kToneAmplitude = 8192.0;
// A little noise keeps the trace off the baseline here and there, as a real recording does.
constexpr int kNoiseAmplitude = 24;
constexpr int kFullScale = 32767;
// Music-like sound, as the cost benchmarks play it: pink noise at -20 dBFS RMS with four tones at
// -30 dBFS each over it.
constexpr double kMusicNoiseRms = 3277.0;
constexpr double kMusicToneAmplitude = 1036.0;
constexpr std::array kMusicToneHz { 110, 440, 1760, 5000 };

constexpr int kDesignedClientWidth = 761;
constexpr int kDesignedClientHeight = 514;
constexpr int kLargeClientWidth = 1920;
constexpr int kLargeClientHeight = 1080;

constexpr double kDesignedTargetMicroseconds = 250.0;
constexpr double kLargeTargetMicroseconds = 500.0;

// One second of the tone (a whole number of periods) with noise, played in a loop.
std::vector<std::int16_t> toneSecond()
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> noise(-kNoiseAmplitude, kNoiseAmplitude);
    std::vector<std::int16_t> samples(kSampleRate);
    for (int n = 0; n < kSampleRate; ++n) {
        const double tone
            = kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz * n / kSampleRate);
        samples[static_cast<std::size_t>(n)]
            = static_cast<std::int16_t>(std::lround(tone) + noise(random));
    }
    return samples;
}

// One second of music-like sound (the tones a whole number of periods), played in a loop: white
// noise through a three-pole filter whose response falls 3 dB an octave, scaled to its RMS level,
// with the tones added.
std::vector<std::int16_t> musicSecond()
{
    std::mt19937 random(22);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    std::vector<double> pink(kSampleRate);
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double sumOfSquares = 0.0;
    for (double& sample : pink) {
        const double w = white(random);
        b0 = 0.99765 * b0 + w * 0.0990;
        b1 = 0.96300 * b1 + w * 0.2965;
        b2 = 0.57000 * b2 + w * 1.0526;
        sample = b0 + b1 + b2 + w * 0.1848;
        sumOfSquares += sample * sample;
    }
    const double scale = kMusicNoiseRms / std::sqrt(sumOfSquares / kSampleRate);
    std::vector<std::int16_t> samples(kSampleRate);
    for (int n = 0; n < kSampleRate; ++n) {
        double sample = pink[static_cast<std::size_t>(n)] * scale;
        for (const int hz : kMusicToneHz)
            sample += kMusicToneAmplitude * std::sin(2.0 * std::numbers::pi * hz * n / kSampleRate);
        samples[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(
            std::clamp<long>(std::lround(sample), -kFullScale - 1, kFullScale));
    }
    return samples;
}

// One second of white noise at full scale, played in a loop.
std::vector<std::int16_t> noiseSecond()
{
    std::mt19937 random(33);
    std::uniform_int_distribution<int> noise(-kFullScale, kFullScale);
    std::vector<std::int16_t> samples(kSampleRate);
    for (std::int16_t& sample : samples)
        sample = static_cast<std::int16_t>(noise(random));
    return samples;
}

// A recording main window of the given client size, fed block after block of the samples by the
// test driver.
class RecordingWindow {
public:
    RecordingWindow(int clientWidth, int clientHeight, std::vector<std::int16_t> samples)
        : samples_(std::move(samples))
    {
        setWaveDriver(driver_);
        setMessageBoxHook([](const MessageBoxRequest& request) {
            std::fprintf(stderr, "unexpected message box: %s\n", request.text.c_str());
            std::abort();
            return IDOK;
        });
        form_ = new TForm1(Application);
        form_->ClientWidth = clientWidth;
        form_->ClientHeight = clientHeight;
        form_->Show();
        Application->ProcessMessages();
        form_->Button1->Click();
        Application->ProcessMessages();
    }

    ~RecordingWindow()
    {
        // Stop waits for the queued buffers; a running device would fill them meanwhile.
        driver_->setFillWhileWaiting(true);
        form_->StopButton->Click();
        delete form_;
        Application->ProcessMessages();
        setMessageBoxHook({});
        setWaveDriver(nullptr);
    }

    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    // The device returns the next block of the samples and the window handles its notification.
    bool nextBlock()
    {
        if (position_ + kBlockSamples > samples_.size())
            position_ = 0;
        const bool delivered = driver_->deliver(samples_.data() + position_, kBlockSamples);
        position_ += kBlockSamples;
        Application->ProcessMessages();
        return delivered;
    }

    int plotWidth() const { return form_->Panel1->Width; }
    int plotHeight() const { return form_->Panel1->Height; }

private:
    std::shared_ptr<ScriptedWaveDriver> driver_ = std::make_shared<ScriptedWaveDriver>();
    std::vector<std::int16_t> samples_;
    std::size_t position_ = 0;
    TForm1* form_ = nullptr;
};

void runBlocks(
    benchmark::State& state, int clientWidth, int clientHeight, std::vector<std::int16_t> samples)
{
    RecordingWindow window(clientWidth, clientHeight, std::move(samples));
    // A few blocks first, so that the panels hold a trace as they do while recording.
    for (int i = 0; i < kWaveBuffers; ++i)
        window.nextBlock();
    for (auto _ : state) {
        if (!window.nextBlock()) {
            state.SkipWithError("the driver took no block");
            break;
        }
    }
    state.counters["plotWidth"] = window.plotWidth();
    state.counters["plotHeight"] = window.plotHeight();
}

void blockAtDesignedSize(benchmark::State& state)
{
    runBlocks(state, kDesignedClientWidth, kDesignedClientHeight, toneSecond());
}
BENCHMARK(blockAtDesignedSize)->Unit(benchmark::kMicrosecond);

void blockAt1920x1080(benchmark::State& state)
{
    runBlocks(state, kLargeClientWidth, kLargeClientHeight, toneSecond());
}
BENCHMARK(blockAt1920x1080)->Unit(benchmark::kMicrosecond);

void musicBlockAtDesignedSize(benchmark::State& state)
{
    runBlocks(state, kDesignedClientWidth, kDesignedClientHeight, musicSecond());
}
BENCHMARK(musicBlockAtDesignedSize)->Unit(benchmark::kMicrosecond);

void musicBlockAt1920x1080(benchmark::State& state)
{
    runBlocks(state, kLargeClientWidth, kLargeClientHeight, musicSecond());
}
BENCHMARK(musicBlockAt1920x1080)->Unit(benchmark::kMicrosecond);

void noiseBlockAtDesignedSize(benchmark::State& state)
{
    runBlocks(state, kDesignedClientWidth, kDesignedClientHeight, noiseSecond());
}
BENCHMARK(noiseBlockAtDesignedSize)->Unit(benchmark::kMicrosecond);

void noiseBlockAt1920x1080(benchmark::State& state)
{
    runBlocks(state, kLargeClientWidth, kLargeClientHeight, noiseSecond());
}
BENCHMARK(noiseBlockAt1920x1080)->Unit(benchmark::kMicrosecond);

// The console's table, and the real and CPU time per iteration of every benchmark (the mean when
// repetitions are asked for), for the lines against the targets. Main thread only.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    struct Times {
        double realSeconds;
        double cpuSeconds;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.iterations <= 0 || (run.run_type == Run::RT_Aggregate && !mean))
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            // A mean replaces the single runs it sums up.
            if (mean || !means_.contains(name))
                times_[name]
                    = { run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit };
            if (mean)
                means_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<Times> times(const std::string& name) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? std::nullopt : std::optional<Times>(found->second);
    }

private:
    std::map<std::string, Times> times_;
    std::set<std::string> means_;
};

// Judged on the real time; the CPU time is shown beside it, since on a machine shared with other
// work the real time also holds the waits for a processor.
void printAgainstTarget(
    const TargetReporter& reporter, const char* name, const char* what, double targetMicroseconds)
{
    const auto times = reporter.times(name);
    if (!times)
        return;
    const double real = times->realSeconds * 1e6;
    const double cpu = times->cpuSeconds * 1e6;
    std::printf("MMWimData, %s: %.1f us per block (CPU %.1f us); target at most %.0f us: %s\n",
        what, real, cpu, targetMicroseconds, real <= targetMicroseconds ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    constexpr int kReplace = 0;
    setenv("QT_QPA_PLATFORM", "offscreen", kReplace);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ApplicationScope application(argc, argv);
    TargetReporter reporter(
        isatty(fileno(stdout)) != 0 ? TargetReporter::OO_ColorTabular : TargetReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    printAgainstTarget(
        reporter, "blockAtDesignedSize", "designed window size", kDesignedTargetMicroseconds);
    printAgainstTarget(
        reporter, "blockAt1920x1080", "1920 x 1080 client area", kLargeTargetMicroseconds);
    printAgainstTarget(reporter, "musicBlockAtDesignedSize",
        "music-like sound, designed window size", kDesignedTargetMicroseconds);
    printAgainstTarget(reporter, "musicBlockAt1920x1080",
        "music-like sound, 1920 x 1080 client area", kLargeTargetMicroseconds);
    printAgainstTarget(reporter, "noiseBlockAtDesignedSize", "white noise, designed window size",
        kDesignedTargetMicroseconds);
    printAgainstTarget(reporter, "noiseBlockAt1920x1080", "white noise, 1920 x 1080 client area",
        kLargeTargetMicroseconds);
    return 0;
}
