#include "dsp/analysis.h"
#include "dsp/frame_kernels.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kSampleMax = std::numeric_limits<int16_t>::max();
constexpr int32_t kSampleMin = std::numeric_limits<int16_t>::min();

using WindowLoop = void (*)(const int16_t*, const int32_t*, int32_t, cpx*, int32_t&, int32_t&);

// The fastest form this processor runs, chosen once.
WindowLoop windowLoop()
{
#if defined(__x86_64__)
    static const WindowLoop fastest = __builtin_cpu_supports("avx2") ? framekernels::windowBlockAvx2
                                                                     : framekernels::windowBlock;
    return fastest;
#else
    return framekernels::windowBlock;
#endif
}

} // namespace

void framekernels::windowBlock(const int16_t* samples, const int32_t* weights, int32_t count,
    cpx* points, int32_t& peakMax, int32_t& peakMin)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sample = samples[i];
        points[i] = { (sample * weights[i]) >> kWindowShift, 0 };
        peakMax = std::max(peakMax, sample);
        peakMin = std::min(peakMin, sample);
    }
}

FramePeaks assembleFrame(std::span<const int16_t, kBlockSamples> older,
    std::span<const int16_t, kBlockSamples> newer, std::span<const int32_t, kFrameSamples> hanning,
    std::span<cpx, kFrameSamples> frame)
{
    FramePeaks peaks { kSampleMin, kSampleMax, false };
    const WindowLoop window = windowLoop();
    window(older.data(), hanning.data(), kBlockSamples, frame.data(), peaks.peakMax, peaks.peakMin);
    window(newer.data(), hanning.data() + kBlockSamples, kBlockSamples,
        frame.data() + kBlockSamples, peaks.peakMax, peaks.peakMin);
    peaks.clipping = peaks.peakMax == kSampleMax || peaks.peakMin == kSampleMin;
    return peaks;
}
