// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Recording into windows of the sizes nobody designs for: a single pixel, a client area smaller
// than the layout's margins (the plot's extents would be negative), and a plot wider than the
// trace's 2048 values. Blocks keep coming on every horizontal compression; the window must take
// them all.

#include "support/gdi/gdi_stats.h"
#include "recording_window.h"

#include <ostream>

namespace {

struct WindowCase {
    const char* what;
    int clientWidth;
    int clientHeight;
    int plotWidth; // Panel1 as the layout makes it; negative extents count as zero
    int plotHeight;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class ExtremeWindow : public Form1Test, public testing::WithParamInterface<WindowCase> { };

TEST_P(ExtremeWindow, TakesEveryBlockOnEveryCompression)
{
    const WindowCase& c = GetParam();
    const auto kinds = soak::varietyOfBlocks();
    start();
    ASSERT_EQ(recording(), 1);
    form->ClientWidth = c.clientWidth;
    form->ClientHeight = c.clientHeight;
    Application->ProcessMessages();
    ASSERT_EQ(int(form->ClientWidth), c.clientWidth);
    ASSERT_EQ(int(form->ClientHeight), c.clientHeight);
    EXPECT_EQ(int(form->Panel1->Width), c.plotWidth);
    EXPECT_EQ(int(form->Panel1->Height), c.plotHeight);
    const GdiStats drawingObjects = gdiStats();

    for (TMenuItem* compression : { form->HNormal1, form->HCompressedx21, form->HCompressedx31 }) {
        compression->Click();
        Application->ProcessMessages();
        SCOPED_TRACE(AnsiString(compression->Caption));
        for (const auto& samples : kinds) {
            const std::int32_t expectedIndex = (bufIndex() + 1) % kWaveBuffers;
            soak::markDrawnPixels(*form);
            ASSERT_TRUE(driver->deliver(samples.data(), samples.size()));
            Application->ProcessMessages();
            EXPECT_TRUE(soak::drawnOverMarks(*form));
            EXPECT_EQ(bufIndex(), expectedIndex);
        }
    }
    EXPECT_EQ(recording(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gdiStats().pens, drawingObjects.pens);
    EXPECT_EQ(gdiStats().brushes, drawingObjects.brushes);
    EXPECT_EQ(gdiStats().deviceContexts, drawingObjects.deviceContexts);

    // Back at the designed size the plot is whole again and the next block fills it.
    form->ClientWidth = 761;
    form->ClientHeight = 514;
    Application->ProcessMessages();
    soak::markDrawnPixels(*form);
    ASSERT_TRUE(driver->deliver(kinds[1].data(), kinds[1].size()));
    Application->ProcessMessages();
    EXPECT_TRUE(soak::drawnOverMarks(*form));
}

// The layout's margins: the plot is the client area less 48 columns and 128 rows.
INSTANTIATE_TEST_SUITE_P(Sizes, ExtremeWindow,
    testing::Values(WindowCase { "one pixel", 1, 1, 0, 0 },
        WindowCase { "narrower and lower than the margins", 40, 100, 0, 0 },
        WindowCase { "wide enough, lower than the margins", 300, 100, 252, 0 },
        WindowCase { "one plot pixel", 49, 129, 1, 1 },
        WindowCase { "larger than the trace", 3000, 2000, 2952, 1872 }));

} // namespace
