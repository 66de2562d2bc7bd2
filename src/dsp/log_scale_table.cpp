// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/log_scale_table.h"

#include "dsp/formulas.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// One value at a time, for LogScaleTable::lookup.
struct ScalarLanes {
    using Ints = int32_t;
    static Ints splat(int32_t i) { return i; }
    static Ints max(Ints a, Ints b) { return std::max(a, b); }
    static Ints sub(Ints a, Ints b) { return a - b; }
    static Ints bitAnd(Ints a, Ints b) { return a & b; }
    static Ints shiftRight(Ints a, int32_t bits)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) >> bits);
    }
    static Ints greater(Ints a, Ints b) { return a > b ? -1 : 0; }
    static Ints gather(const uint32_t* buckets, Ints index)
    {
        return static_cast<int32_t>(buckets[index]);
    }
};

float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

int32_t reference(uint32_t bits) { return plotValue(fromBits(bits), kLogarithmicScale); }

// The first pattern whose plot value is value or more, for a value some pattern below kEndBits
// reaches: from the scale's formula run backwards, a pattern or two off at most, then corrected
// with plotValue itself.
uint32_t firstPatternReaching(int32_t value)
{
    const double db = (value - kFullScalePlot) * static_cast<double>(kLogarithmicScale)
        / static_cast<double>(kFullScalePlot);
    uint32_t bits = std::bit_cast<uint32_t>(
        static_cast<float>(kFullScalePlot * std::pow(10.0, db / kDbPerDecade)));
    while (reference(bits) < value) {
        ++bits;
    }
    while (reference(bits - 1) >= value) {
        --bits;
    }
    return bits;
}

} // namespace

const LogScaleTable& LogScaleTable::instance()
{
    static const LogScaleTable table;
    return table;
}

// Walks the buckets in order beside the steps of the plot value, each found once.
LogScaleTable::LogScaleTable()
    : table(std::make_unique<uint32_t[]>(static_cast<std::size_t>(kBuckets)))
{
    const uint32_t bucketSize = 1u << kBucketBits;
    const int32_t highest = reference(kEndBits - 1);
    int32_t value = reference(kLowestBits); // the value at the current bucket's first pattern
    const auto nextStep
        = [&] { return value < highest ? firstPatternReaching(value + 1) : kEndBits; };
    uint32_t step = nextStep(); // the first pattern whose value exceeds value
    for (int32_t b = 0; b < kBuckets; ++b) {
        const uint32_t first = kLowestBits + static_cast<uint32_t>(b) * bucketSize;
        while (step <= first) {
            ++value;
            step = nextStep();
        }
        uint32_t position = kNoStep;
        const int32_t start = value;
        if (step < first + bucketSize) {
            position = step - first;
            ++value;
            step = nextStep();
            // A bucket spans at most 0.53 plot units.
            if (step < first + bucketSize) {
                throw std::logic_error("logarithmic scale steps twice within a bucket");
            }
        }
        table[static_cast<std::size_t>(b)]
            = (static_cast<uint32_t>(start) << kStartShift) | position;
    }
}

int32_t LogScaleTable::value(float mag) const
{
    const uint32_t bits = std::bit_cast<uint32_t>(mag);
    if (bits >= kEndBits) {
        return plotValue(mag, kLogarithmicScale);
    }
    return lookup<ScalarLanes>(static_cast<int32_t>(bits), table.get());
}
