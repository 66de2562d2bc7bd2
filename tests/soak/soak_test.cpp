// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hours of capture in one run: a long stream of blocks through the real window while the scales
// and the window size change. Every block must reach the screen, and nothing may pile up: no
// drawing object, no memory.

#include "support/gdi/gdi_stats.h"
#include "recording_window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// Blocks in the whole run: 100,000 (about 77 minutes of sound) unless the environment
// (SOAK_BLOCKS) asks for another number.
constexpr long kDefaultSoakBlocks = 100000;

long soakBlocks()
{
    if (const char* blocks = std::getenv("SOAK_BLOCKS"))
        return std::stol(blocks);
    return kDefaultSoakBlocks;
}

// The run is cut into steps of equal length; the window size changes every kSizeSteps steps, the
// vertical scale every kVerticalSteps and the horizontal one every kHorizontalSteps, so the whole
// schedule repeats every kCycleSteps. Memory is read after a warm-up of one whole cycle and again
// five cycles later, so both readings find the window in the same state: the same size and
// scales, every one of them met before.
constexpr long kSteps = 800;
constexpr long kSizeSteps = 4;
constexpr long kVerticalSteps = 5;
constexpr long kHorizontalSteps = 8;
constexpr long kCycleSteps = 120;
constexpr long kWarmUpSteps = kCycleSteps;
constexpr long kLastReadingStep = 6 * kCycleSteps;

// How far the memory in use may grow between the two readings. The window is resized 300 times
// between them, and Qt's offscreen platform keeps about 2.5 kB of every resize for itself: 0.8 MB
// whatever the number of blocks. Of 100,000 blocks 75,000 lie between the readings, and every
// allocation takes at least 32 bytes of the heap, so one small allocation lost every other block
// would add 1.2 MB more. Resident memory is printed beside it but not bounded: it swings by
// megabytes with the window's size as the allocator keeps or returns the surfaces' freed pages,
// whatever the program holds.
constexpr long kGrowthBoundBytes = 1536 * 1024;

struct ClientSize {
    int width;
    int height;
};

// From a small but usable plot to one wider than the 2048 values of the trace.
constexpr ClientSize kSizes[] = { { 761, 514 }, { 400, 300 }, { 1200, 800 }, { 200, 150 },
    { 1024, 700 }, { 2200, 1000 }, { 300, 500 }, { 900, 400 }, { 640, 480 }, { 1400, 600 } };

struct MemoryReading {
    long residentBytes;
    long inUseBytes; // the allocator's, in its heap and its own mappings
};

long residentBytes()
{
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

// Large blocks come from mappings of their own until the allocator raises its threshold for them,
// so the memory in use is what the heap holds plus what those mappings hold.
MemoryReading readMemory()
{
    const struct mallinfo2 heap = mallinfo2();
    return { residentBytes(), static_cast<long>(heap.uordblks + heap.hblkhd) };
}

class Soak : public Form1Test {
protected:
    // Changes the scales and the window size as the schedule has it at the start of a step.
    void followSchedule(long step)
    {
        TMenuItem* const verticalItems[] = { form->x1linear1, form->x2linear1, form->x4linear1,
            form->x8linear1, form->x16linear1, form->x32linear1, form->squarerootcompressed1,
            form->N132dBlogarithmic1 };
        TMenuItem* const horizontalItems[]
            = { form->HNormal1, form->HCompressedx21, form->HCompressedx31 };
        if (step % kVerticalSteps == 0)
            verticalItems[step / kVerticalSteps % std::size(verticalItems)]->Click();
        if (step % kHorizontalSteps == 0)
            horizontalItems[step / kHorizontalSteps % std::size(horizontalItems)]->Click();
        if (step % kSizeSteps == 0) {
            const ClientSize& size = kSizes[step / kSizeSteps % std::size(kSizes)];
            form->ClientWidth = size.width;
            form->ClientHeight = size.height;
        }
        Application->ProcessMessages();
    }
};

TEST_F(Soak, EveryBlockIsDrawnAndNothingPilesUp)
{
    const long blocks = soakBlocks();
    ASSERT_TRUE(blocks > 0 && blocks % kSteps == 0) << "a whole number of steps";
    const long blocksPerStep = blocks / kSteps;
    const long warmUpBlocks = kWarmUpSteps * blocksPerStep;
    const long lastReadingBlocks = kLastReadingStep * blocksPerStep;
    const auto kinds = soak::varietyOfBlocks();
    start();
    ASSERT_EQ(recording(), 1);
    const GdiStats drawingObjects = gdiStats();

    long undrawn = 0;
    long misrouted = 0;
    MemoryReading afterWarmUp {};
    MemoryReading later {};
    const auto began = std::chrono::steady_clock::now();
    for (long block = 0; block < blocks; ++block) {
        if (block == warmUpBlocks)
            afterWarmUp = readMemory();
        if (block == lastReadingBlocks)
            later = readMemory();
        if (block % blocksPerStep == 0)
            followSchedule(block / blocksPerStep);
        const auto& samples = kinds[block % kinds.size()];
        const std::int32_t expectedIndex = (bufIndex() + 1) % kWaveBuffers;
        soak::markDrawnPixels(*form);
        ASSERT_TRUE(driver->deliver(samples.data(), samples.size())) << "block " << block;
        Application->ProcessMessages();
        undrawn += soak::drawnOverMarks(*form) ? 0 : 1;
        misrouted += bufIndex() == expectedIndex ? 0 : 1;
        // The driver logs every call; the log is not what this test watches.
        driver->clearCalls();
    }
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_EQ(undrawn, 0);
    EXPECT_EQ(misrouted, 0);
    EXPECT_EQ(recording(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gdiStats().pens, drawingObjects.pens);
    EXPECT_EQ(gdiStats().brushes, drawingObjects.brushes);
    EXPECT_EQ(gdiStats().deviceContexts, drawingObjects.deviceContexts);
    std::printf("soak: %ld blocks in %.1f s (%.3f ms per block); after %ld and %ld blocks: "
                "resident memory %ld kB and %ld kB, memory in use %ld kB and %ld kB\n",
        blocks, seconds, 1000.0 * seconds / blocks, warmUpBlocks, lastReadingBlocks,
        afterWarmUp.residentBytes / 1024, later.residentBytes / 1024, afterWarmUp.inUseBytes / 1024,
        later.inUseBytes / 1024);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer has an allocator of its own, which the heap figures do not describe;
    // its leak check at exit watches that build instead.
    EXPECT_LE(later.inUseBytes - afterWarmUp.inUseBytes, kGrowthBoundBytes);
#endif

    driver->setFillWhileWaiting(true);
    form->StopButton->Click();
    Application->ProcessMessages();
    EXPECT_EQ(recording(), 0);
    EXPECT_FALSE(driver->isOpen());
}

} // namespace
