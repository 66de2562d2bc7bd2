// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout rules and the defaults a new main window starts with.

#include "form1_fixture.h"

namespace {

// A case gives a client size and the positions and extents the controls must take at that size.
// LayoutTest resizes the form, lets the pending messages run and compares each control with the
// case, then checks what must not change with the size. The values in a case follow the order of
// these fields. The last test resizes nothing and checks the state of a newly created form.
struct LayoutCase {
    int clientWidth;
    int clientHeight;
    int groupBox1Top;
    int label1Top;
    int buttonTop;
    int groupBox4Width;
    int groupBox4Height;
    int panel1Width;
    int panel1Height;
    int image2Width;
    int image2Top;
};

class LayoutTest : public Form1Test, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(LayoutTest, FollowsTheClientArea)
{
    const LayoutCase& expected = GetParam();
    form->ClientWidth = expected.clientWidth;
    form->ClientHeight = expected.clientHeight;
    // The resize is handled through messages, so the positions are read only after these have run.
    Application->ProcessMessages();

    EXPECT_EQ(int(form->GroupBox1->Top), expected.groupBox1Top);
    EXPECT_EQ(int(form->Label1->Top), expected.label1Top);
    EXPECT_EQ(int(form->Button1->Top), expected.buttonTop);
    EXPECT_EQ(int(form->StopButton->Top), expected.buttonTop);
    EXPECT_EQ(int(form->GroupBox4->Width), expected.groupBox4Width);
    EXPECT_EQ(int(form->GroupBox4->Height), expected.groupBox4Height);
    EXPECT_EQ(int(form->Panel1->Width), expected.panel1Width);
    EXPECT_EQ(int(form->Panel1->Height), expected.panel1Height);
    // Image1 has no field of its own: its height follows Panel1.
    EXPECT_EQ(int(form->Image1->Height), expected.panel1Height);
    EXPECT_EQ(int(form->Image2->Width), expected.image2Width);
    EXPECT_EQ(int(form->Image2->Top), expected.image2Top);

    // Nothing moves sideways, whatever the width.
    EXPECT_EQ(int(form->Button1->Left), 456);
    EXPECT_EQ(int(form->StopButton->Left), 544);
    EXPECT_EQ(int(form->Label1->Left), 432);
    EXPECT_EQ(int(form->GroupBox1->Left), 8);
    EXPECT_EQ(int(form->GroupBox1->Width), 401);
    // The bitmaps keep the size they were drawn at.
    EXPECT_EQ(form->Image1->bitmap()->height(), 1200);
    EXPECT_EQ(form->Image2->bitmap()->width(), 1600);
}

// Tops and extents keep fixed distances from the client area: at height 514 the group box is at
// 514 - 58 = 456 and the buttons at 514 - 32 = 482. Image2 is placed from Panel1's extents after
// these are limited to zero, so at 20 by 60 both its width and its top are 0 + 16 = 16.
INSTANTIATE_TEST_SUITE_P(ClientSizes, LayoutTest,
    ::testing::Values(
        // The designed size: the plot is one row taller than designed, the buttons 2 lower.
        LayoutCase { 761, 514, 456, 460, 482, 745, 442, 713, 386, 729, 402 },
        LayoutCase { 861, 514, 456, 460, 482, 845, 442, 813, 386, 829, 402 },
        LayoutCase { 761, 614, 556, 560, 582, 745, 542, 713, 486, 729, 502 },
        // Smaller than the margins: negative extents count as zero.
        LayoutCase { 20, 60, 2, 6, 28, 4, 0, 0, 0, 16, 16 }));

TEST_F(Form1Test, StartsWithTheDesignedWindowAndDefaults)
{
    EXPECT_EQ(AnsiString(form->Caption), "Spectrum analysis");
    EXPECT_EQ(int(form->ClientWidth), 761);
    EXPECT_EQ(int(form->ClientHeight), 514);
    EXPECT_EQ(AnsiString(form->Button1->Caption), "&Start");
    EXPECT_EQ(AnsiString(form->StopButton->Caption), "Sto&p");

    // The checked items must agree with the scales below: x2 with vScale 2, normal width with
    // hScale 1.
    EXPECT_TRUE(form->x2linear1->Checked);
    EXPECT_TRUE(form->HNormal1->Checked);
    for (TMenuItem* item : { form->x1linear1, form->x4linear1, form->x8linear1, form->x16linear1,
             form->x32linear1, form->squarerootcompressed1, form->N132dBlogarithmic1,
             form->HCompressedx21, form->HCompressedx31 })
        EXPECT_FALSE(item->Checked) << AnsiString(item->Caption);
    // Starts a new menu column, set off by a bar.
    EXPECT_EQ(form->About1->Break, mbBarBreak);

    EXPECT_EQ(TForm1Probe::vScale(*form), 2);
    EXPECT_EQ(TForm1Probe::hScale(*form), 1);
    EXPECT_EQ(TForm1Probe::vDiv(*form), 32);
    EXPECT_EQ(recording(), 0);
    EXPECT_EQ(bufIndex(), 0);
    EXPECT_TRUE(TForm1Probe::hasEngine(*form));
    // Index 2048 is the middle of the frame, where a Hanning window has its largest weight.
    EXPECT_EQ(TForm1Probe::hanning(*form)[2048], 65534);
}

} // namespace
