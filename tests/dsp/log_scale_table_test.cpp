// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The logarithmic scale's table against plotValue itself, everywhere.
//
// Within a bucket, LogScaleTable::value is its start value, plus one from one pattern on. So it
// equals the non-decreasing plotValue on the whole bucket exactly when the two agree at the
// bucket's first and last patterns and, if plotValue steps inside the bucket, on both sides of
// its step (found here by plotValue alone). The checks of plotValue's order back the argument
// for it in log_scale_table.cpp.

#include "dsp/analysis.h"
#include "dsp/log_scale_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

int32_t reference(uint32_t bits) { return plotValue(fromBits(bits), kLogarithmicScale); }

testing::AssertionResult agreesAt(uint32_t bits)
{
    const int32_t expected = reference(bits);
    const int32_t actual = LogScaleTable::instance().value(fromBits(bits));
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
        << "mag " << fromBits(bits) << " (pattern 0x" << std::hex << bits << std::dec
        << "): " << actual << " instead of " << expected;
}

TEST(LogScaleTable, AgreesAtBothEndsOfEveryBucketAndBothSidesOfEveryStep)
{
    constexpr uint32_t kBucketSize = 1u << LogScaleTable::kBucketBits;
    int32_t steps = 0;
    for (uint32_t first = LogScaleTable::kLowestBits; first < LogScaleTable::kEndBits;
         first += kBucketSize) {
        const uint32_t last = first + kBucketSize - 1;
        ASSERT_TRUE(agreesAt(first));
        ASSERT_TRUE(agreesAt(last));
        const int32_t start = reference(first);
        if (reference(last) == start) {
            continue;
        }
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
        ASSERT_TRUE(agreesAt(low - 1));
        ASSERT_TRUE(agreesAt(low));
        ++steps;
    }
    // Every plot value from the floor's 957 up to that of 2^24 begins in some bucket, except
    // those that begin exactly at a bucket's first pattern.
    EXPECT_GT(steps, 20000);
}

TEST(LogScaleTable, AgreesBelowTheTable)
{
    for (const float mag :
        { 0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1e-5f,
            0.0099f, 0.01f, fromBits(LogScaleTable::kLowestBits - 1) }) {
        EXPECT_TRUE(agreesAt(std::bit_cast<uint32_t>(mag)));
        EXPECT_EQ(LogScaleTable::instance().value(mag), 957) << "mag " << mag;
    }
}

TEST(LogScaleTable, AgreesBeyondTheTable)
{
    for (const float mag :
        { 16777216.0f, 16777218.0f, 3.0e9f, 1.0e30f, std::numeric_limits<float>::max() }) {
        EXPECT_TRUE(agreesAt(std::bit_cast<uint32_t>(mag)));
    }
}

TEST(LogScaleTable, WorkedValues)
{
    EXPECT_EQ(LogScaleTable::instance().value(1.0f), 5922);
    EXPECT_EQ(LogScaleTable::instance().value(15.99609375f), 8910);
    EXPECT_EQ(LogScaleTable::instance().value(16384.0f), 16384);
    EXPECT_EQ(LogScaleTable::instance().value(32768.0f), 17131);
}

// plotValue never goes down from one float to the next, over a sweep of the table's range in
// steps of a prime number of patterns and over every pattern of one octave near full scale.
TEST(LogScaleTable, ReferenceNeverDecreases)
{
    constexpr uint32_t kStride = 251;
    int32_t previous = reference(0);
    for (uint32_t bits = 0; bits < LogScaleTable::kEndBits; bits += kStride) {
        const int32_t value = reference(bits);
        ASSERT_GE(value, previous) << "mag " << fromBits(bits);
        previous = value;
    }
    const uint32_t octaveStart = std::bit_cast<uint32_t>(8192.0f);
    const uint32_t octaveEnd = std::bit_cast<uint32_t>(16384.0f);
    previous = reference(octaveStart);
    for (uint32_t bits = octaveStart; bits <= octaveEnd; ++bits) {
        const int32_t value = reference(bits);
        ASSERT_GE(value, previous) << "mag " << fromBits(bits);
        previous = value;
    }
}

} // namespace
