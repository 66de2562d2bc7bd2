// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/form1.h"
#include "display/horizontal_scale.h"

// The scale menus. Each item is a radio item of its menu, so checking it moves the bullet there
// from the item that had it, and the menu always shows the value the window holds.

namespace {

void choose(std::int32_t& setting, TMenuItem* item, std::int32_t value)
{
    setting = value;
    item->Checked = true;
}

} // namespace

// Vertical scale: nothing is redrawn. The next block is analysed and drawn on the new scale;
// until then the plot keeps the last trace, and the vertical ruler does not depend on the scale.

void TForm1::x1linear1Click(TObject* /*Sender*/) { choose(vScale, x1linear1, kLinearScaleX1); }

void TForm1::x2linear1Click(TObject* /*Sender*/) { choose(vScale, x2linear1, kLinearScaleX2); }

void TForm1::x4linear1Click(TObject* /*Sender*/) { choose(vScale, x4linear1, kLinearScaleX4); }

void TForm1::x8linear1Click(TObject* /*Sender*/) { choose(vScale, x8linear1, kLinearScaleX8); }

void TForm1::x16linear1Click(TObject* /*Sender*/) { choose(vScale, x16linear1, kLinearScaleX16); }

void TForm1::x32linear1Click(TObject* /*Sender*/) { choose(vScale, x32linear1, kLinearScaleX32); }

void TForm1::squarerootcompressed1Click(TObject* /*Sender*/)
{
    choose(vScale, squarerootcompressed1, kSquareRootScale);
}

void TForm1::N132dBlogarithmic1Click(TObject* /*Sender*/)
{
    choose(vScale, N132dBlogarithmic1, kLogarithmicScale);
}

// Horizontal scale: the frequency ruler is redrawn for the new compression at once, and the plot
// is cleared to white, since a trace drawn at the old compression would no longer match the
// ruler. The trace comes back with the next block.

void TForm1::HNormal1Click(TObject* /*Sender*/)
{
    choose(hScale, HNormal1, kHorizontalNormal);
    DrawFreqScale();
    Panel1->Repaint();
}

void TForm1::HCompressedx21Click(TObject* /*Sender*/)
{
    choose(hScale, HCompressedx21, kHorizontalCompressedX2);
    DrawFreqScale();
    Panel1->Repaint();
}

void TForm1::HCompressedx31Click(TObject* /*Sender*/)
{
    choose(hScale, HCompressedx31, kHorizontalCompressedX3);
    DrawFreqScale();
    Panel1->Repaint();
}
