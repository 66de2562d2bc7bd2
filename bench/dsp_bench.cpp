// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"
#include "dsp/bin_plot.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Two tones and a little noise, well below full scale: a frame whose spectrum has both strong
// and weak bins, so every scale takes its usual path.
constexpr double kToneBins[] = { 100.0, 743.5 };
constexpr double kToneAmplitude = 8000.0;
constexpr int32_t kNoiseAmplitude = 200;

struct Blocks {
    std::array<int16_t, kBlockSamples> older;
    std::array<int16_t, kBlockSamples> newer;
};

Blocks testBlocks()
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> noise(-kNoiseAmplitude, kNoiseAmplitude);
    Blocks blocks;
    for (int32_t m = 0; m < kFrameSamples; ++m) {
        double value = noise(random);
        for (const double bin : kToneBins) {
            value += kToneAmplitude * std::sin(2.0 * std::numbers::pi * bin * m / kFrameSamples);
        }
        const auto sample = static_cast<int16_t>(std::lround(value));
        (m < kBlockSamples ? blocks.older[m] : blocks.newer[m - kBlockSamples]) = sample;
    }
    return blocks;
}

// Everything one block needs, set up once outside the timed loops.
struct Workspace {
    Workspace()
        : engine(kFftBits)
        , blocks(testBlocks())
    {
        fillHanning(hanning.data());
        peaks = assembleFrame(blocks.older, blocks.newer, hanning, frame);
    }

    fft engine;
    Blocks blocks;
    std::array<int32_t, kFrameSamples> hanning;
    std::array<cpx, kFrameSamples> frame;
    std::array<cpx, kFrameSamples> spectrum;
    std::array<int32_t, kBins> plotVal;
    FramePeaks peaks;
};

// The transform by one path; the path must be one this processor runs.
void transform4096(benchmark::State& state, fft::Path path)
{
    Workspace w;
    for (auto _ : state) {
        w.engine.transform(w.frame.data(), w.spectrum.data(), path);
        benchmark::DoNotOptimize(w.spectrum.data());
        benchmark::ClobberMemory();
    }
}

// The transform as the program calls it, by the path chosen at construction.
void transform4096Default(benchmark::State& state)
{
    Workspace w;
    for (auto _ : state) {
        w.engine.transform(w.frame.data(), w.spectrum.data());
        benchmark::DoNotOptimize(w.spectrum.data());
        benchmark::ClobberMemory();
    }
}

// The same frame through FFTW's single-precision complex transform, with the positive exponent
// our engine uses.
void fftwTransform4096(benchmark::State& state)
{
    Workspace w;
    fftwf_complex* in = fftwf_alloc_complex(kFrameSamples);
    fftwf_complex* out = fftwf_alloc_complex(kFrameSamples);
    // Planning with FFTW_MEASURE overwrites the arrays, so the frame goes in afterwards.
    fftwf_plan plan = fftwf_plan_dft_1d(kFrameSamples, in, out, FFTW_BACKWARD, FFTW_MEASURE);
    for (int32_t i = 0; i < kFrameSamples; ++i) {
        in[i][0] = static_cast<float>(w.frame[i].re);
        in[i][1] = static_cast<float>(w.frame[i].im);
    }
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}

// One block's whole analysis: windowing, extremes, transform, plot values and level.
void analyseBlock(benchmark::State& state)
{
    Workspace w;
    const auto vScale = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const FramePeaks peaks = assembleFrame(w.blocks.older, w.blocks.newer, w.hanning, w.frame);
        // Not const: Google Benchmark 1.9 deprecates DoNotOptimize of a const value.
        float level = analyseFrame(w.engine, w.frame, vScale, peaks, w.spectrum, w.plotVal);
        benchmark::DoNotOptimize(level);
        benchmark::DoNotOptimize(w.plotVal.data());
        benchmark::ClobberMemory();
    }
}

// The magnitude and scale step alone, by one path, on the spectrum of the test frame.
void plotBinsByPath(benchmark::State& state, PlotPath path)
{
    Workspace w;
    w.engine.transform(w.frame.data(), w.spectrum.data());
    const auto vScale = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        plotBins(w.spectrum.data(), kBins, vScale, w.plotVal.data(), path);
        benchmark::DoNotOptimize(w.plotVal.data());
        benchmark::ClobberMemory();
    }
}

constexpr fft::Path kPaths[]
    = { fft::Path::scalar, fft::Path::sse2, fft::Path::avx2, fft::Path::avx512 };

const std::string kFftw = "fftwTransform4096";
const std::string kDefaultTransform = "transform4096/default";

std::string transformName(fft::Path path)
{
    return std::string("transform4096/") + fft::pathName(path);
}

std::string blockName(int32_t vScale) { return "analyseBlock/vScale:" + std::to_string(vScale); }

// One line of the summary: a benchmark's time as a multiple of FFTW's, beside its target.
struct Comparison {
    std::string name;
    std::string label;
    std::optional<double> target;
};

void registerBenchmarks()
{
    for (const fft::Path path : kPaths) {
        if (fft::supports(path)) {
            RatioReporter::withMinimum(
                benchmark::RegisterBenchmark(transformName(path).c_str(), transform4096, path));
        }
    }
    RatioReporter::withMinimum(
        benchmark::RegisterBenchmark(kDefaultTransform.c_str(), transform4096Default));
    RatioReporter::withMinimum(benchmark::RegisterBenchmark(kFftw.c_str(), fftwTransform4096));
    for (const auto& [path, name] : { std::pair { PlotPath::scalar, "plotBins/scalar" },
             std::pair { PlotPath::avx2, "plotBins/avx2" },
             std::pair { PlotPath::avx512, "plotBins/avx512" } }) {
        if (supportsPlotPath(path)) {
            RatioReporter::withMinimum(benchmark::RegisterBenchmark(name, plotBinsByPath, path)
                                           ->ArgName("vScale")
                                           ->Arg(kLinearScaleX2)
                                           ->Arg(kLogarithmicScale));
        }
    }
    RatioReporter::withMinimum(benchmark::RegisterBenchmark("analyseBlock", analyseBlock)
                                   ->ArgName("vScale")
                                   ->Arg(kLinearScaleX2)
                                   ->Arg(kLinearScaleX32)
                                   ->Arg(kSquareRootScale)
                                   ->Arg(kLogarithmicScale));
}

void printSummary(const RatioReporter& reporter)
{
    constexpr double kTransformTarget = 2.0;
    constexpr double kLogarithmicTarget = 4.0;
    constexpr double kOtherScalesTarget = 3.0;
    const fft engine(kFftBits);
    std::vector<Comparison> lines;
    for (const fft::Path path : kPaths) {
        lines.push_back({ transformName(path),
            "transform, " + std::string(fft::pathName(path)) + " path", std::nullopt });
    }
    lines.push_back({ kDefaultTransform,
        "transform as dispatched (" + std::string(fft::pathName(engine.path())) + ")",
        kTransformTarget });
    lines.push_back(
        { blockName(kLogarithmicScale), "assemble + analyse, logarithmic", kLogarithmicTarget });
    lines.push_back(
        { blockName(kLinearScaleX2), "assemble + analyse, linear x2", kOtherScalesTarget });
    lines.push_back(
        { blockName(kLinearScaleX32), "assemble + analyse, linear x32", kOtherScalesTarget });
    lines.push_back(
        { blockName(kSquareRootScale), "assemble + analyse, square root", kOtherScalesTarget });

    const auto fftw = reporter.secondsPerIteration(kFftw);
    if (!fftw) {
        return;
    }
    std::printf("\nTimes as multiples of FFTW's single-precision 4096-point complex transform\n"
                "(FFTW_MEASURE), from each benchmark's minimum over repetitions if asked for;\n"
                "targets are judged on CPU time, which other work on the machine disturbs less.\n"
                "%-44s %8s %8s %8s\n",
        "", "CPU", "real", "target");
    for (const Comparison& line : lines) {
        const auto ours = reporter.secondsPerIteration(line.name);
        if (!ours) {
            continue;
        }
        const double cpuRatio = ours->cpu / fftw->cpu;
        std::printf("%-44s %8.2f %8.2f", line.label.c_str(), cpuRatio, ours->real / fftw->real);
        if (line.target) {
            std::printf(" %8.2f  %s", *line.target, cpuRatio <= *line.target ? "met" : "NOT MET");
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // A reporter of our own does not see the colour flag: colour only on a terminal.
    RatioReporter reporter(
        isatty(fileno(stdout)) != 0 ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}
