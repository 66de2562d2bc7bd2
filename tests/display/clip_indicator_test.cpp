// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clip indicator through the block pipeline: a full-scale sample lights it for the two frames
// that hold it, and the trace of those blocks is red.

#include "display/clip_indicator.h"
#include "display_test_support.h"
#include "form1_fixture.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;

TEST_F(Form1Test, FullScaleSampleLightsTheIndicatorForTwoBlocks)
{
    std::vector<std::int16_t> clipped(kBlockSamples, 0);
    clipped[100] = 32767;
    const std::vector<std::int16_t> clean(kBlockSamples, 0);

    struct Step {
        const std::vector<std::int16_t>* block;
        TColor indicator;
        int newInvalidations; // the same colour again must not repaint the indicator
        COLORREF tracePen;
    };
    const Step steps[] = {
        { &clipped, kClipColour, 1, kRed }, // frame: silence, then the full-scale sample
        { &clean, kClipColour, 0, kRed }, // frame: the full-scale sample, then silence
        { &clean, clBtnFace, 1, display_test::kBlack },
    };

    ASSERT_EQ(static_cast<TColor>(form->Panel3->Color), clBtnFace);
    start();
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        const int invalidations = form->Panel3->invalidationCount();
        deliverBlock(*step.block);

        EXPECT_EQ(static_cast<TColor>(form->Panel3->Color), step.indicator);
        EXPECT_EQ(form->Panel3->invalidationCount() - invalidations, step.newInvalidations);
        const Surface& plot = form->Panel1->surface();
        const COLORREF otherPen = step.tracePen == kRed ? display_test::kBlack : kRed;
        EXPECT_GT(display_test::countAll(plot, step.tracePen), 0);
        EXPECT_EQ(display_test::countAll(plot, otherPen), 0);
    }
}

} // namespace
