// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every drawing step gives back the device contexts, pens and brushes it takes, whatever it
// draws: a step run again and again leaves the drawing interface as it found it.

#include "display_test_support.h"
#include "form1_fixture.h"
#include "support/gdi/gdi_stats.h"

#include <functional>
#include <ostream>

bool operator==(const GdiStats& a, const GdiStats& b)
{
    return a.pens == b.pens && a.brushes == b.brushes && a.deviceContexts == b.deviceContexts;
}

std::ostream& operator<<(std::ostream& out, const GdiStats& s)
{
    return out << s.pens << " pens, " << s.brushes << " brushes, " << s.deviceContexts
               << " device contexts";
}

namespace {

TEST_F(Form1Test, DrawingStepsGiveBackWhatTheyTake)
{
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    auto& peaks = TForm1Probe::peaks(*form);
    const Step steps[] = {
        { "level bar",
            [&] {
                TForm1Probe::levelDb(*form) = -3.0f;
                TForm1Probe::drawLevelBar(*form);
            } },
        { "clean trace",
            [&] {
                peaks.clipping = false;
                TForm1Probe::drawTrace(*form);
            } },
        { "clipped trace",
            [&] {
                peaks.clipping = true;
                TForm1Probe::drawTrace(*form);
            } },
        { "clipped trace on a plot of width 0",
            [&] {
                form->Panel1->Width = 0;
                peaks.clipping = true;
                TForm1Probe::drawTrace(*form);
            } },
        { "frequency ruler", [&] { TForm1Probe::drawFreqScale(*form); } },
    };
    constexpr int kRepeats = 10;
    for (const Step& step : steps) {
        const GdiStats before = gdiStats();
        for (int i = 0; i < kRepeats; ++i)
            step.run();
        EXPECT_EQ(gdiStats(), before) << step.name;
    }
}

TEST_F(Form1Test, BlocksThroughThePipelineLeaveNothingBehind)
{
    std::vector<std::int16_t> clipped(kBlockSamples, 0);
    clipped[0] = -32768;
    start();
    const GdiStats before = gdiStats();
    deliverBlock(clipped); // a red trace
    deliverBlock(); // red again: the frame still holds the full-scale sample
    deliverBlock(); // black
    EXPECT_EQ(gdiStats(), before);
}

} // namespace
