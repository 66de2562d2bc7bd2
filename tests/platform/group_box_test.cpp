// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Group box frames where the form's design expects them: the top line runs through the middle
// of the caption, so the controls the design places 16 pixels down sit inside the frame and
// leave it in sight.

#include "platform/vcl/vcl.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where a caption's text starts, and the widest caption tested.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionColumns = 100;
// Past the caption's ink the frame line resumes within this many columns (its side bearing and
// the gap cleared around it).
constexpr int kCaptionGap = 4;
// The design places the topmost controls of both boxes this far down.
constexpr int kControlsTop = 16;
// A frame pixel is this much darker than the window's face.
constexpr int kDarker = 40;

struct Child {
    int left;
    int top;
    int width;
    int height;
};

struct DesignedBox {
    const char* name; // for the test's name
    const char* caption;
    int width;
    int height;
    std::vector<Child> children;
};

// The main window's two group boxes as designed, with the controls placed in them.
const DesignedBox kSpectrumBox { "GroupBox4", "Spectrum analysis", 745, 441,
    { { 24, 16, 713, 385 }, { 8, 16, 16, 385 }, { 8, 400, 729, 33 } } };
const DesignedBox kPeakLevelBox { "GroupBox1", "Peak level", 401, 49,
    { { 24, 16, 291, 9 }, { 336, 16, 41, 9 } } };

class GroupBoxTest : public testing::TestWithParam<DesignedBox> {
protected:
    GroupBoxTest()
    {
        const DesignedBox& design = GetParam();
        form->ClientWidth = design.width + 16;
        form->ClientHeight = design.height + 16;
        box->Parent = form.get();
        box->Left = 8;
        box->Top = 8;
        box->Width = design.width;
        box->Height = design.height;
        box->Caption = design.caption;
        for (const Child& place : design.children) {
            auto* child = new TPanel(form.get());
            child->Parent = box;
            child->Left = place.left;
            child->Top = place.top;
            child->Width = place.width;
            child->Height = place.height;
        }
        form->Show();
        picture = box->widget()->grab().toImage();
        face = qGray(box->widget()->palette().window().color().rgb());
    }

    bool dark(int x, int y) const { return qGray(picture.pixel(x, y)) < face - kDarker; }

    // The first dark row of the column, from the top; -1 when there is none.
    int firstDarkRow(int x) const
    {
        for (int y = 0; y < picture.height(); ++y)
            if (dark(x, y))
                return y;
        return -1;
    }

    // The middle of the caption's ink: halfway between its first and last dark rows above the
    // controls.
    int captionMiddle() const
    {
        int first = -1;
        int last = -1;
        for (int y = 0; y < kControlsTop; ++y)
            for (int x = kCaptionLeft; x < kCaptionLeft + kCaptionColumns; ++x)
                if (dark(x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        return first < 0 ? -1 : (first + last) / 2;
    }

    // One past the rightmost column of the caption's ink, which lies above the frame's row.
    int captionInkEnd(int frameRow) const
    {
        int end = kCaptionLeft;
        for (int y = 0; y < frameRow; ++y)
            for (int x = kCaptionLeft; x < kCaptionLeft + kCaptionColumns; ++x)
                if (dark(x, y))
                    end = std::max(end, x + 1);
        return end;
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TGroupBox* box = new TGroupBox(form.get());
    QImage picture;
    int face = 0;
};

} // namespace

TEST_P(GroupBoxTest, TheFrameRunsThroughTheCaptionsMiddleAboveTheControls)
{
    const DesignedBox& design = GetParam();
    ASSERT_EQ(picture.size(), QSize(design.width, design.height));
    const int middle = captionMiddle();
    ASSERT_GE(middle, 0) << "the caption shows";

    // Right of the caption and of every control the top line stands alone.
    const int frameRow = firstDarkRow(design.width - 4);
    EXPECT_NEAR(frameRow, middle, 1);
    // The line is broken only where the caption stands; elsewhere it shows above every control.
    const int captionEnd = captionInkEnd(frameRow) + kCaptionGap;
    for (const Child& child : design.children) {
        EXPECT_LT(frameRow + 1, child.top) << "the frame's two lines are above the control";
        for (int x = std::max(child.left, captionEnd); x < child.left + child.width; ++x)
            ASSERT_TRUE(dark(x, frameRow)) << "the frame shows above the control at column " << x;
        EXPECT_GT(child.left, 1) << "the left frame is left of the control";
    }

    // Left, right and bottom lines run the whole height below the top line.
    for (int y = frameRow; y < design.height - 1; ++y) {
        ASSERT_TRUE(dark(0, y)) << "left line, row " << y;
        ASSERT_TRUE(dark(design.width - 2, y)) << "right line, row " << y;
    }
    for (int x = 0; x < design.width - 1; ++x)
        ASSERT_TRUE(dark(x, design.height - 2)) << "bottom line, column " << x;
    EXPECT_FALSE(dark(design.width - 4, frameRow - 1)) << "nothing above the top line";
}

INSTANTIATE_TEST_SUITE_P(DesignedBoxes, GroupBoxTest, testing::Values(kSpectrumBox, kPeakLevelBox),
    [](const testing::TestParamInfo<DesignedBox>& run) { return std::string(run.param.name); });
