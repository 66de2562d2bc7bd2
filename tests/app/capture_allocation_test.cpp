// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A block's report travels from the capture thread to the window without the capture thread
// allocating: the buffer is completed, its notifier posts MM_WIM_DATA, and nothing on that thread
// asks the heap for memory, block after block.

#include "support/form1/form1_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace {

// Allocations made on a thread while it counts them.
thread_local bool counting = false;
std::atomic<int> countedAllocations { 0 };

void* allocate(std::size_t size)
{
    if (counting)
        countedAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr int kWarmUpBlocks = 8;
constexpr int kCountedBlocks = 100;

class CaptureAllocationTest : public Form1Test {
protected:
    // The device fills its next buffer on a thread of its own, as a capture thread does; true when
    // the buffer was there to fill.
    bool deliverOnCaptureThread(bool count)
    {
        bool delivered = false;
        std::thread capture([&] {
            counting = count;
            delivered = driver->deliver(samples.data(), samples.size());
            counting = false;
        });
        capture.join();
        Application->ProcessMessages();
        return delivered;
    }

    std::vector<std::int16_t> samples = std::vector<std::int16_t>(2048, 1000);
};

TEST_F(CaptureAllocationTest, ReportingABlockAllocatesNothingOnTheCaptureThread)
{
    start();
    ASSERT_EQ(recording(), 1);
    for (int block = 0; block < kWarmUpBlocks; ++block)
        ASSERT_TRUE(deliverOnCaptureThread(false));
    for (int block = 0; block < kCountedBlocks; ++block)
        ASSERT_TRUE(deliverOnCaptureThread(true)) << "block " << block;
    EXPECT_EQ(countedAllocations.load(), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
