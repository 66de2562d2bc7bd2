// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A block's report travels from the capture thread to the window without the capture thread
// allocating: the buffer is completed, its notifier posts MM_WIM_DATA, and nothing on that thread
// asks the heap for memory, block after block.

#include "support/form1/form1_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace {

// Allocations made on a thread while it counts them.
thread_local bool counting = false;
std::atomic<int> countedAllocations { 0 };

// Every form of operator new comes here and every form of delete goes to free, so that the heap
// sees matching calls (the sanitizers check that they match).
void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) noexcept
{
    if (counting)
        countedAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t bytes = size == 0 ? 1 : size;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(bytes);
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    if (void* memory = allocate(size, alignment))
        return memory;
    throw std::bad_alloc();
}

std::size_t bytesOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, bytesOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, bytesOf(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, bytesOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate(size, bytesOf(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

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
