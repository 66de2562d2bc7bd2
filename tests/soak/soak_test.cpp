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

// The run is cut into steps of equal length; the window size changes every kSizeSteps steps, the
// vertical scale every kVerticalSteps and the horizontal one every kHorizontalSteps. Resident
// memory is read after a warm-up of kWarmUpSteps, by when every size, scale and kind of block has
// come by at least twice, and after the last step. Both readings find the window and its input in
// the same state: the same size, scales and next kind of block.
constexpr long kSteps = 800;
constexpr long kWarmUpSteps = 80;
constexpr long kSizeSteps = 4;
constexpr long kVerticalSteps = 5;
constexpr long kHorizontalSteps = 8;

// How far resident memory may grow after the warm-up. Of 100,000 blocks 90,000 follow it, and
// every allocation takes at least 32 bytes of the heap, so even one small allocation lost every
// other block would grow it by 1.4 MB.
constexpr long kResidentGrowthBoundBytes = 1024 * 1024;

struct ClientSize {
    int width;
    int height;
};

// From a small but usable plot to one wider than the 2048 values of the trace.
constexpr ClientSize kSizes[] = { { 761, 514 }, { 400, 300 }, { 1200, 800 }, { 200, 150 },
    { 1024, 700 }, { 2200, 1000 }, { 300, 500 }, { 900, 400 }, { 640, 480 }, { 1400, 600 } };

long residentBytes()
{
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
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
    const auto kinds = soak::varietyOfBlocks();
    start();
    ASSERT_EQ(recording(), 1);
    const GdiStats drawingObjects = gdiStats();

    long undrawn = 0;
    long misrouted = 0;
    long residentAfterWarmUp = 0;
    const auto began = std::chrono::steady_clock::now();
    for (long block = 0; block < blocks; ++block) {
        if (block == warmUpBlocks)
            residentAfterWarmUp = residentBytes();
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
        blocks, seconds, 1000.0 * seconds / blocks, residentAfterWarmUp / 1024, warmUpBlocks,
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
