// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/fft.h"
#include "shared_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <ostream>

namespace {

// Pins the tables that the shared 4096-point engine exposes: the bit-reversal order, and the
// cosine and sine values, which are scaled by 1024. Parameterized cases compare single entries
// with fixed numbers, while loops and sums over whole tables cover the entries in between. A
// change to how the tables are computed, even by one unit in one entry, is meant to show here.
constexpr int32_t kBits = 12;
constexpr int32_t kPoints = 4096;
constexpr int32_t kHalf = kPoints / 2;

TEST(FftTables, SizeFollowsBits)
{
    EXPECT_EQ(engine().size(), kPoints);
    // The argument is the number of bits, not of points: 3 gives 2^3 = 8.
    EXPECT_EQ(fft(3).size(), 8);
}

// An index and its value once bits 0 to 11 are mirrored: 6 has bits 1 and 2 set, which move to
// bits 10 and 9, giving 1024 + 512 = 1536.
struct BitrevCase {
    int32_t index;
    int32_t reversed;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const BitrevCase& c)
{
    return os << "bitrev[" << c.index << "]";
}

class FftBitReversal : public testing::TestWithParam<BitrevCase> { };

TEST_P(FftBitReversal, ReversesTheTwelveLowBits)
{
    EXPECT_EQ(engine().bitReversal()[GetParam().index], GetParam().reversed);
}

INSTANTIATE_TEST_SUITE_P(KnownEntries, FftBitReversal,
    testing::Values(BitrevCase { 0, 0 }, BitrevCase { 1, 2048 }, BitrevCase { 3, 3072 },
        BitrevCase { 6, 1536 }, BitrevCase { 2048, 1 }, BitrevCase { 4095, 4095 }));

TEST(FftTables, BitReversalIsAnInvolution)
{
    const auto bitrev = engine().bitReversal();
    for (int32_t i = 0; i < kPoints; ++i) {
        // Getting every index back also proves that no two indexes share a value. ASSERT stops at
        // the first mismatch instead of reporting thousands.
        ASSERT_EQ(bitrev[bitrev[i]], i) << "at " << i;
    }
}

// Expected values are 1024 times the cosine and sine, cut toward zero: the sine at entry 2 is
// about 3.14 and stored as 3, at entry 4095 about -1.57 and stored as -1.
struct TrigCase {
    int32_t index;
    int32_t cosine;
    int32_t sine;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const TrigCase& c) { return os << "entry " << c.index; }

class FftTrigTables : public testing::TestWithParam<TrigCase> { };

// The angle step is a float, slightly above 2 * pi / 4096, and entries are truncated, not
// rounded: these entries tell such tables apart from textbook ones.
TEST_P(FftTrigTables, MatchTruncatedFloatStepAngles)
{
    const TrigCase c = GetParam();
    EXPECT_EQ(engine().cosineTable()[c.index], c.cosine) << "costab[" << c.index << "]";
    EXPECT_EQ(engine().sineTable()[c.index], c.sine) << "sintab[" << c.index << "]";
}

INSTANTIATE_TEST_SUITE_P(KnownEntries, FftTrigTables,
    testing::Values(TrigCase { 0, 1024, 0 }, TrigCase { 1, 1023, 1 }, TrigCase { 2, 1023, 3 },
        TrigCase { 3, 1023, 4 }, TrigCase { 4, 1023, 6 }, TrigCase { 511, 725, 722 },
        TrigCase { 512, 724, 724 }, TrigCase { 1023, 1, 1023 }, TrigCase { 1024, 0, 1023 },
        TrigCase { 1025, -1, 1023 }, TrigCase { 2047, -1023, 1 }, TrigCase { 2048, -1023, 0 },
        TrigCase { 3072, 0, -1023 }, TrigCase { 4095, 1023, -1 }));

TEST(FftTables, SumsOverWholeAndFirstHalf)
{
    const auto costab = engine().cosineTable();
    const auto sintab = engine().sineTable();
    // Entry 0 holds 1024 but entry 2048 only -1023; the others cancel out, which leaves 1.
    EXPECT_EQ(std::accumulate(costab.begin(), costab.end(), int64_t { 0 }), 1);
    EXPECT_EQ(std::accumulate(sintab.begin(), sintab.end(), int64_t { 0 }), 0);
    EXPECT_EQ(std::accumulate(costab.begin(), costab.begin() + kHalf, int64_t { 0 }), 1024);
    EXPECT_EQ(std::accumulate(sintab.begin(), sintab.begin() + kHalf, int64_t { 0 }), 1334059);
}

TEST(FftTables, OnlyCostabZeroReachesUnity)
{
    const auto costab = engine().cosineTable();
    const auto sintab = engine().sineTable();
    const auto belowUnity = [](int32_t v) { return std::abs(v) <= 1023; };
    // Skips entry 0, the one place where 1024 is expected.
    EXPECT_TRUE(std::all_of(costab.begin() + 1, costab.end(), belowUnity));
    EXPECT_TRUE(std::all_of(sintab.begin(), sintab.end(), belowUnity));
}

} // namespace
