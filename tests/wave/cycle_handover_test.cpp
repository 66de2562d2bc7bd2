// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The handover from PipeWire's data thread to the loop thread: what is written is read once, in
// order, also across the end of the area; silence is zeros; what does not fit is dropped; the
// reader is woken only once as much waits as it asked for. And a writer and a reader at once, as
// the two threads run (the thread sanitizer build runs it too).

#include "platform/wave/pipewire/cycle_handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kCapacity = CycleHandover::kCapacity;

// Bytes counting up from the start, so that order and loss both show.
std::vector<std::byte> countingBytes(std::size_t from, std::size_t count)
{
    std::vector<std::byte> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::byte>((from + i) & 0xFF);
    return bytes;
}

std::vector<std::byte> readAll(CycleHandover& handover)
{
    std::vector<std::byte> read;
    handover.readAll([&](const std::byte* data, std::size_t bytes) {
        read.insert(read.end(), data, data + bytes);
    });
    return read;
}

} // namespace

TEST(CycleHandoverTest, ReadsWhatWasWrittenOnceInOrderAcrossTheEnd)
{
    const auto handover = std::make_unique<CycleHandover>();
    // Most of the area, so that the next write runs over its end.
    const std::size_t first = kCapacity - 100;
    handover->write(countingBytes(0, first).data(), first);
    EXPECT_EQ(readAll(*handover), countingBytes(0, first));
    handover->write(countingBytes(first, 300).data(), 300);
    handover->write(nullptr, 50);
    auto expected = countingBytes(first, 300);
    expected.resize(expected.size() + 50, std::byte { 0 });
    EXPECT_EQ(readAll(*handover), expected);
    EXPECT_TRUE(readAll(*handover).empty());
}

TEST(CycleHandoverTest, DropsWhatDoesNotFitWhileTheReaderLags)
{
    const auto handover = std::make_unique<CycleHandover>();
    handover->write(countingBytes(0, kCapacity - 10).data(), kCapacity - 10);
    handover->write(countingBytes(kCapacity - 10, 30).data(), 30);
    EXPECT_EQ(readAll(*handover), countingBytes(0, kCapacity));
}

TEST(CycleHandoverTest, WakesTheReaderOnceAsMuchWaitsAsItAsked)
{
    const auto handover = std::make_unique<CycleHandover>();
    EXPECT_FALSE(handover->wakeDue()) << "nothing waits";
    handover->write(nullptr, 1);
    EXPECT_TRUE(handover->wakeDue()) << "at first any sound wakes it";
    readAll(*handover);

    handover->wakeAt(4096);
    handover->write(nullptr, 4095);
    EXPECT_FALSE(handover->wakeDue());
    handover->write(nullptr, 1);
    EXPECT_TRUE(handover->wakeDue());
    readAll(*handover);

    handover->wakeAt(0); // nothing queued: every cycle's sound wakes it, to be dropped at once
    handover->write(nullptr, 1);
    EXPECT_TRUE(handover->wakeDue());
}

TEST(CycleHandoverTest, WriterAndReaderAtOnceKeepEveryByteInOrder)
{
    constexpr std::size_t kCycleBytes = 2048;
    constexpr std::size_t kCycles = 2000;
    const auto handover = std::make_unique<CycleHandover>();
    std::atomic<std::size_t> readCount { 0 };
    std::thread writer([&] {
        for (std::size_t cycle = 0; cycle < kCycles; ++cycle) {
            // Waits for room, so that nothing is dropped and only order is at stake.
            while (cycle * kCycleBytes - readCount.load() > kCapacity - kCycleBytes)
                std::this_thread::yield();
            const auto bytes = countingBytes(cycle * kCycleBytes, kCycleBytes);
            handover->write(bytes.data(), bytes.size());
        }
    });
    std::vector<std::byte> read;
    while (read.size() < kCycles * kCycleBytes) {
        const auto piece = readAll(*handover);
        read.insert(read.end(), piece.begin(), piece.end());
        readCount.store(read.size());
        if (piece.empty())
            std::this_thread::yield();
    }
    writer.join();
    EXPECT_EQ(read, countingBytes(0, kCycles * kCycleBytes));
}
