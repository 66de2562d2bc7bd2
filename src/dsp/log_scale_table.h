// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>

// The logarithmic scale's plot values (kLogarithmicScale, 132 dB) by table instead of a log10 per
// bin, equal to plotValue(mag, kLogarithmicScale) for every float mag of 0 or above.
//
// The table splits the float patterns from kLowestBits up to kEndBits into buckets of
// 2^kBucketBits consecutive patterns (a relative width of at most 2^-11, about 0.53 plot units on
// this scale), and keeps per bucket the plot value at its first pattern and the first pattern, if
// any, at which the value goes up by one. plotValue is non-decreasing in mag (see the .cpp), so
// within a bucket the value is the start value, plus one from that pattern on. Magnitudes below
// kLowestBits plot like kLowestBits (both lie under the 0.01 floor); magnitudes from kEndBits on
// (2^24, above any bin's 1.19e7) are left to plotValue.
//
// Built once, on first use, from plotValue itself (a few milliseconds, 248 KB); immutable after,
// so any thread may read it.
class LogScaleTable {
public:
    static constexpr int32_t kBucketBits = 12;
    static constexpr uint32_t kLowestBits = 0x3C000000; // 2^-7, below the floor of 0.01
    static constexpr uint32_t kEndBits = 0x4B800000; // 2^24
    static constexpr int32_t kBuckets
        = static_cast<int32_t>((kEndBits - kLowestBits) >> kBucketBits);
    // An entry: the start value in the high 16 bits; in the low 16 bits the position within the
    // bucket (0 ... 2^kBucketBits - 1) from which the value is one more, or 2^kBucketBits if none.
    static constexpr int32_t kStartShift = 16;
    static constexpr uint32_t kPositionMask = 0xFFFF;
    static constexpr uint32_t kNoStep = 1u << kBucketBits;
    // The position of a pattern within its bucket.
    static constexpr uint32_t kBucketMask = (1u << kBucketBits) - 1;

    // The table of kLogarithmicScale.
    static const LogScaleTable& instance();

    // plotValue(mag, kLogarithmicScale), for mag 0 or above.
    int32_t value(float mag) const;

    // kBuckets entries, for vector lookups.
    const uint32_t* entries() const { return table.get(); }

    // The lookup behind value(), written once for one magnitude and for a register of them:
    // bits are float patterns of magnitudes below kEndBits (0 or above, so they order like signed
    // integers), buckets the table's entries. Lanes gives a type Ints of 32-bit lanes and, lane by
    // lane, splat(i), max(a, b) (signed), sub(a, b), bitAnd(a, b), shiftRight(a, bits) (logical),
    // greater(a, b) (all ones, minus one, where a > b, else 0) and gather(buckets, index).
    template <class Lanes>
    static typename Lanes::Ints lookup(typename Lanes::Ints bits, const uint32_t* buckets)
    {
        using Ints = typename Lanes::Ints;
        // Patterns below the table plot like its first one.
        const Ints lowest = Lanes::splat(static_cast<int32_t>(kLowestBits));
        const Ints offset = Lanes::sub(Lanes::max(bits, lowest), lowest);
        const Ints entry = Lanes::gather(buckets, Lanes::shiftRight(offset, kBucketBits));
        const Ints start = Lanes::shiftRight(entry, kStartShift);
        const Ints stepAt = Lanes::bitAnd(entry, Lanes::splat(static_cast<int32_t>(kPositionMask)));
        const Ints position
            = Lanes::bitAnd(offset, Lanes::splat(static_cast<int32_t>(kBucketMask)));
        // One more from the step on: minus the minus one where the position has reached it.
        const Ints stepped = Lanes::greater(position, Lanes::sub(stepAt, Lanes::splat(1)));
        return Lanes::sub(start, stepped);
    }

private:
    LogScaleTable();

    std::unique_ptr<uint32_t[]> table;
};
