// Hours of capture in one run: a long stream of blocks through the real window while the scales
// and the window size change. Every block must reach the screen, and nothing may pile up: no
// drawing object, no memory.

#include "platform/gdi/gdi_stats.h"
#include "recording_window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Blocks in the whole run: 100,000 (about 77 minutes of sound) unless the build or the
// environment (SOAK_BLOCKS) asks for fewer, as the sanitizer build does to stay within CI's time.
long soakBlocks()
{
    if (const char* blocks = std::getenv("SOAK_BLOCKS"))
        return std::stol(blocks);
    return SOAK_BLOCKS;
}

// Blocks before the resident memory is first read: enough for every size, scale and kind of
// block to have come by more than once, so that every buffer the run needs exists by then.
constexpr long kWarmUpBlocks = 10'000;

// How far resident memory may grow after the warm-up. A leak of 32 bytes per block grows it by
// 2.9 MB over the 90,000 blocks that follow the warm-up.
constexpr long kResidentGrowthBoundBytes = 2 * 1024 * 1024;

// The scales and the window size change every so many blocks. Each period divides the warm-up, and
// the six kinds of block come round to the same one at 10,000 and at 100,000 blocks, so that the
// window and its input are in the same state when resident memory is read after the warm-up and
// after the last block.
constexpr long kSizePeriod = 500;
constexpr long kVerticalPeriod = 625;
constexpr long kHorizontalPeriod = 1000;

struct ClientSize {
    int width;
    int height;
};

// From a small but usable plot to one wider than the 2048 values of the trace.
constexpr ClientSize kSizes[] = { { 761, 514 }, { 400, 300 }, { 1200, 800 }, { 200, 150 },
    { 1024, 700 }, { 2200, 1000 }, { 300, 500 }, { 900, 400 }, { 640, 480 }, { 1400, 600 } };
constexpr long kSizeCycle = kSizePeriod * std::size(kSizes);
static_assert(kWarmUpBlocks % kSizeCycle == 0);

long residentBytes()
{
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

class Soak : public Form1Test {
protected:
    // Changes the scales and the window size as the schedule has it before the block.
    void followSchedule(long block)
    {
        TMenuItem* const verticalItems[] = { form->x1linear1, form->x2linear1, form->x4linear1,
            form->x8linear1, form->x16linear1, form->x32linear1, form->squarerootcompressed1,
            form->N132dBlogarithmic1 };
        TMenuItem* const horizontalItems[]
            = { form->HNormal1, form->HCompressedx21, form->HCompressedx31 };
        if (block % kVerticalPeriod == 0)
            verticalItems[block / kVerticalPeriod % std::size(verticalItems)]->Click();
        if (block % kHorizontalPeriod == 0)
            horizontalItems[block / kHorizontalPeriod % std::size(horizontalItems)]->Click();
        if (block % kSizePeriod == 0) {
            const ClientSize& size = kSizes[block / kSizePeriod % std::size(kSizes)];
            form->ClientWidth = size.width;
            form->ClientHeight = size.height;
        }
        Application->ProcessMessages();
    }
};

TEST_F(Soak, EveryBlockIsDrawnAndNothingPilesUp)
{
    const long blocks = soakBlocks();
    ASSERT_GE(blocks, 2 * kWarmUpBlocks);
    const auto kinds = soak::varietyOfBlocks();
    start();
    ASSERT_EQ(recording(), 1);
    const GdiStats drawingObjects = gdiStats();

    long undrawn = 0;
    long misrouted = 0;
    long residentAfterWarmUp = 0;
    const auto began = std::chrono::steady_clock::now();
    for (long block = 0; block < blocks; ++block) {
        if (block == kWarmUpBlocks)
            residentAfterWarmUp = residentBytes();
        followSchedule(block);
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
    const long residentAtEnd = residentBytes();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    EXPECT_EQ(undrawn, 0);
    EXPECT_EQ(misrouted, 0);
    EXPECT_EQ(recording(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gdiStats().pens, drawingObjects.pens);
    EXPECT_EQ(gdiStats().brushes, drawingObjects.brushes);
    EXPECT_EQ(gdiStats().deviceContexts, drawingObjects.deviceContexts);
    std::printf("soak: %ld blocks in %.1f s (%.3f ms per block); resident memory %ld kB after "
                "%ld blocks, %ld kB after the last\n",
        blocks, seconds, 1000.0 * seconds / blocks, residentAfterWarmUp / 1024, kWarmUpBlocks,
        residentAtEnd / 1024);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed memory back for a while, so resident memory grows there
    // anyway; its leak check at exit watches that build instead.
    EXPECT_LE(residentAtEnd - residentAfterWarmUp, kResidentGrowthBoundBytes);
#endif

    driver->setFillWhileWaiting(true);
    form->StopButton->Click();
    Application->ProcessMessages();
    EXPECT_EQ(recording(), 0);
    EXPECT_FALSE(driver->isOpen());
}

} // namespace
