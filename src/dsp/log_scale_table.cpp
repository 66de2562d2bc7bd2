#include "dsp/log_scale_table.h"

#include "dsp/analysis.h"

#include <bit>
#include <stdexcept>

// Why the table is exact. plotValue(mag, 132) is non-decreasing over floats of 0 or above: the
// floor takes mag to max(mag, 0.01f), which is non-decreasing; m / 16384 is exact; log10 is
// accurate to a couple of ulps, and two neighbouring floats m < m' in the table's range differ by a
// factor of at least 1 + 2^-24, so their logarithms differ by more than 2.5e-8, millions of ulps
// of a result below 8 in magnitude: the computed log10 keeps their order. The multiplications
// by positive constants, the division by 132, the addition, the truncation and the clamp at 0
// all keep order too (correctly rounded operations are monotone). A non-decreasing function of
// the float pattern is then fixed by its value at each bucket's first pattern and by the
// patterns where it steps up; the constructor finds those with plotValue itself, and the tests
// check plotValue against value() on both sides of every step and at both ends of every bucket.

namespace {

float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

int32_t reference(uint32_t bits) { return plotValue(fromBits(bits), kLogarithmicScale); }

} // namespace

const LogScaleTable& LogScaleTable::instance()
{
    static const LogScaleTable table;
    return table;
}

LogScaleTable::LogScaleTable()
    : table(std::make_unique<uint32_t[]>(static_cast<std::size_t>(kBuckets)))
{
    const uint32_t bucketSize = 1u << kBucketBits;
    for (int32_t b = 0; b < kBuckets; ++b) {
        const uint32_t first = kLowestBits + static_cast<uint32_t>(b) * bucketSize;
        const uint32_t last = first + bucketSize - 1;
        const int32_t start = reference(first);
        const int32_t end = reference(last);
        uint32_t position = kNoStep;
        if (end != start) {
            // A bucket spans at most 0.53 plot units, so the value steps once.
            if (end != start + 1) {
                throw std::logic_error("logarithmic scale steps twice within a bucket");
            }
            // The first pattern whose value exceeds the start value.
            uint32_t low = first + 1;
            uint32_t high = last;
            while (low < high) {
                const uint32_t middle = low + (high - low) / 2;
                if (reference(middle) > start) {
                    high = middle;
                } else {
                    low = middle + 1;
                }
            }
            position = low - first;
        }
        table[static_cast<std::size_t>(b)]
            = (static_cast<uint32_t>(start) << kStartShift) | position;
    }
}

int32_t LogScaleTable::value(float mag) const
{
    uint32_t bits = std::bit_cast<uint32_t>(mag);
    if (bits >= kEndBits) {
        return plotValue(mag, kLogarithmicScale);
    }
    if (bits < kLowestBits) {
        bits = kLowestBits;
    }
    const uint32_t offset = bits - kLowestBits;
    const uint32_t entry = table[offset >> kBucketBits];
    const uint32_t position = offset & ((1u << kBucketBits) - 1);
    return static_cast<int32_t>(entry >> kStartShift)
        + (position >= (entry & kPositionMask) ? 1 : 0);
}
