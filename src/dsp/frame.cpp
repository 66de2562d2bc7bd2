#include "dsp/analysis.h"

#include <limits>

namespace {

// A sample times a window entry is at most 32768 * 65534 in magnitude, within 32 bits; shifting
// by 19 brings the frame to -4096 ... 4095, small enough that the transform's sums never wrap.
constexpr int32_t kWindowShift = 19;

constexpr int32_t kSampleMax = std::numeric_limits<int16_t>::max();
constexpr int32_t kSampleMin = std::numeric_limits<int16_t>::min();

void windowBlock(const int16_t* samples, const int32_t* weights, cpx* points, FramePeaks& peaks)
{
    for (int32_t i = 0; i < kBlockSamples; ++i) {
        const int32_t sample = samples[i];
        points[i] = { (sample * weights[i]) >> kWindowShift, 0 };
        if (sample > peaks.peakMax) {
            peaks.peakMax = sample;
        }
        if (sample < peaks.peakMin) {
            peaks.peakMin = sample;
        }
    }
}

} // namespace

FramePeaks assembleFrame(
    const int16_t* older, const int16_t* newer, const int32_t* hanning, cpx* frame)
{
    FramePeaks peaks { kSampleMin, kSampleMax, false };
    windowBlock(older, hanning, frame, peaks);
    windowBlock(newer, hanning + kBlockSamples, frame + kBlockSamples, peaks);
    peaks.clipping = peaks.peakMax == kSampleMax || peaks.peakMin == kSampleMin;
    return peaks;
}
