#include "dsp/analysis.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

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
        peaks
            = assembleFrame(blocks.older.data(), blocks.newer.data(), hanning.data(), frame.data());
    }

    fft engine;
    Blocks blocks;
    std::array<int32_t, kFrameSamples> hanning;
    std::array<cpx, kFrameSamples> frame;
    std::array<cpx, kFrameSamples> spectrum;
    std::array<int32_t, kBins> plotVal;
    FramePeaks peaks;
};

void transform4096(benchmark::State& state)
{
    Workspace w;
    for (auto _ : state) {
        w.engine.transform(w.frame.data(), w.spectrum.data());
        benchmark::DoNotOptimize(w.spectrum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(transform4096);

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
BENCHMARK(fftwTransform4096);

// One block's whole analysis: windowing, extremes, transform, plot values and level.
void analyseBlock(benchmark::State& state)
{
    Workspace w;
    const auto vScale = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const FramePeaks peaks = assembleFrame(
            w.blocks.older.data(), w.blocks.newer.data(), w.hanning.data(), w.frame.data());
        const float level = analyseFrame(w.engine, w.frame.data(), vScale, peaks.peakMax,
            peaks.peakMin, w.spectrum.data(), w.plotVal.data());
        benchmark::DoNotOptimize(level);
        benchmark::DoNotOptimize(w.plotVal.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(analyseBlock)
    ->ArgName("vScale")
    ->Arg(kLinearScaleX2)
    ->Arg(kSquareRootScale)
    ->Arg(kLogarithmicScale);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // A reporter of our own does not see the colour flag: colour only on a terminal.
    RatioReporter reporter(
        isatty(fileno(stdout)) != 0 ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.secondsPerIteration("transform4096");
    const auto fftw = reporter.secondsPerIteration("fftwTransform4096");
    if (ours && fftw) {
        std::printf("transform4096 / fftwTransform4096 time ratio: %.2f\n", *ours / *fftw);
    }
    return 0;
}
