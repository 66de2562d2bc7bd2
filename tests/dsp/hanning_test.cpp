// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>

namespace {

using Table = std::array<int32_t, kFrameSamples>;

const Table& table()
{
    static const Table filled = [] {
        Table t;
        t.fill(-1);
        fillHanning(t.data());
        return t;
    }();
    return filled;
}

struct EntryCase {
    int32_t index;
    int32_t value;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& os, const EntryCase& c)
{
    return os << "hanning[" << c.index << "]";
}

class HanningEntries : public testing::TestWithParam<EntryCase> { };

TEST_P(HanningEntries, MatchPeriodicWindowAtDoubleWeight)
{
    EXPECT_EQ(table()[GetParam().index], GetParam().value) << "hanning[" << GetParam().index << "]";
}

// Both ends are zero for several entries, truncation makes the table slightly asymmetric
// (1024 and 3072 differ), and the peak is 65534, not 65535.
INSTANTIATE_TEST_SUITE_P(KnownEntries, HanningEntries,
    testing::Values(EntryCase { 0, 0 }, EntryCase { 1, 0 }, EntryCase { 5, 0 }, EntryCase { 6, 1 },
        EntryCase { 7, 1 }, EntryCase { 100, 384 }, EntryCase { 1024, 32766 },
        EntryCase { 2048, 65534 }, EntryCase { 3072, 32767 }, EntryCase { 4089, 1 },
        EntryCase { 4090, 1 }, EntryCase { 4091, 0 }, EntryCase { 4095, 0 }));

TEST(Hanning, SumAndRange)
{
    const Table& t = table();
    EXPECT_EQ(std::accumulate(t.begin(), t.end(), int64_t { 0 }), 134211585);
    EXPECT_EQ(*std::min_element(t.begin(), t.end()), 0);
    EXPECT_EQ(*std::max_element(t.begin(), t.end()), 65534);
}

} // namespace
