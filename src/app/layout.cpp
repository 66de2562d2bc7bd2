// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form1.h"
#include "display/rulers.h"

namespace {

// Fixed margins of the designed window: what stays between the client area's edges and the
// controls that follow its size.
constexpr int kLevelGroupFromBottom = 58;
constexpr int kNoteFromBottom = 54;
constexpr int kButtonsFromBottom = 32;
constexpr int kPlotGroupWidthMargin = 16;
constexpr int kPlotGroupHeightMargin = 72;
constexpr int kPlotWidthMargin = 32;
constexpr int kPlotHeightMargin = 56;

} // namespace

// Each rule reads the client size or a value an earlier rule has just set, in this order. Nothing
// moves sideways; the plot and its rulers follow the window's size.
void TForm1::FormResize(TObject* /*Sender*/)
{
    GroupBox1->Top = ClientHeight - kLevelGroupFromBottom;
    Label1->Top = ClientHeight - kNoteFromBottom;
    Button1->Top = ClientHeight - kButtonsFromBottom;
    StopButton->Top = ClientHeight - kButtonsFromBottom;
    GroupBox4->Width = ClientWidth - kPlotGroupWidthMargin;
    GroupBox4->Height = ClientHeight - kPlotGroupHeightMargin;
    Panel1->Width = GroupBox4->Width - kPlotWidthMargin;
    Panel1->Height = GroupBox4->Height - kPlotHeightMargin;
    Image1->Height = Panel1->Height;
    Image2->Width = Panel1->Width + Image1->Width;
    Image2->Top = Panel1->Top + Panel1->Height;

    // Keep the tick for a plot value level with the trace's row for it.
    Image1->setBitmapTopRow(verticalRulerTopRow(Panel1->Height));
}
