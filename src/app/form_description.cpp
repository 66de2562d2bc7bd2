// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's design: every control and menu item with its settings. Within each parent,
// controls are created in the listed order.

#include "app/form1.h"

namespace {

// The order left, top, width, height is what the braced lists below rely on; positions count from
// the parent's corner, not the window's.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

// The constructor takes only the owner, the window in every call here; the parent, which decides
// where the control appears, is set separately. A caption left out is assigned as empty text.
template <typename Control>
Control* place(TComponent* owner, TWinControl* parent, Bounds bounds, const char* caption = "")
{
    auto* control = new Control(owner);
    control->Parent = parent;
    control->Left = bounds.left;
    control->Top = bounds.top;
    control->Width = bounds.width;
    control->Height = bounds.height;
    control->Caption = caption;
    return control;
}

// Add appends, so the order of the calls is the order of the entries in the menu.
TMenuItem* menuItem(TComponent* owner, TMenuItem* menu, const char* caption, TNotifyEvent onClick)
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    menu->Add(item);
    return item;
}

// Both scale menus use group 0: in the VCL, radio items exclude one another only within their own
// submenu, so the two choices stay independent.
TMenuItem* radioItem(TComponent* owner, TMenuItem* menu, const char* caption, TNotifyEvent onClick)
{
    TMenuItem* item = menuItem(owner, menu, caption, std::move(onClick));
    item->RadioItem = true;
    item->GroupIndex = 0;
    return item;
}

TMenuItem* menu(TComponent* owner, TMainMenu* bar, const char* caption)
{
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    bar->Items->Add(item);
    return item;
}

} // namespace

// The constructor calls this first, since the control pointers have no value until it has run and
// drawing the rulers needs Image1 and Image2.
void TForm1::loadFormDescription()
{
    Caption = "Spectrum analysis";
    Left = 227;
    Top = 148;
    // FormResize applies its own margins to this size: the widths agree (761 - 16 = 745 for
    // GroupBox4, 745 - 32 = 713 for Panel1), but Label1 moves from 456 to 514 - 54 = 460.
    ClientWidth = 761;
    ClientHeight = 514;
    Font->Name = "MS Sans Serif";
    Font->Height = -11;
    Font->Color = clWindowText;

    Label1
        = place<TLabel>(this, this, { 432, 456, 181, 13 }, "(Approx. 10Hz bandwidth per channel)");

    Button1 = place<TButton>(this, this, { 456, 480, 73, 25 }, "&Start");
    // Tab order counts within one parent, so it starts again at 0 inside each group box.
    Button1->TabOrder = 0;
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    StopButton = place<TButton>(this, this, { 544, 480, 75, 25 }, "Sto&p");
    StopButton->TabOrder = 1;
    StopButton->OnClick = [this](TObject* sender) { StopButtonClick(sender); };

    GroupBox4 = place<TGroupBox>(this, this, { 8, 8, 745, 441 }, "Spectrum analysis");
    GroupBox4->TabOrder = 2;
    // Both ruler images are far larger than the plot because their bitmaps take these sizes;
    // FormResize later cuts the controls to the plot, here 713 + 16 = 729 wide and 385 high.
    Image2 = place<TImage>(this, GroupBox4, { 8, 400, 1600, 33 });
    Image1 = place<TImage>(this, GroupBox4, { 8, 16, 16, 1200 });
    Panel1 = place<TPanel>(this, GroupBox4, { 24, 16, 713, 385 });
    Panel1->Cursor = crCross;
    Panel1->BevelOuter = bvNone;
    Panel1->Color = clWhite;
    Panel1->TabOrder = 0;

    GroupBox1 = place<TGroupBox>(this, this, { 8, 456, 401, 49 }, "Peak level");
    GroupBox1->TabOrder = 3;
    Label2 = place<TLabel>(this, GroupBox1, { 304, 24, 19, 13 }, "0dB");
    Label3 = place<TLabel>(this, GroupBox1, { 8, 24, 28, 13 }, "-48dB");
    Label4 = place<TLabel>(this, GroupBox1, { 344, 24, 23, 13 }, "CLIP");
    Label5 = place<TLabel>(this, GroupBox1, { 264, 24, 22, 13 }, "-6dB");
    Label6 = place<TLabel>(this, GroupBox1, { 156, 24, 28, 13 }, "-24dB");
    Label7 = place<TLabel>(this, GroupBox1, { 86, 24, 28, 13 }, "-36dB");
    // The labels are placed to match this bar, which runs from 24 to 315: "-24dB" is centred at
    // 156 + 14 = 170, its middle. Move them together.
    Panel2 = place<TPanel>(this, GroupBox1, { 24, 16, 291, 9 });
    Panel2->TabOrder = 0;
    Panel3 = place<TPanel>(this, GroupBox1, { 336, 16, 41, 9 });
    Panel3->TabOrder = 1;

    MainMenu1 = new TMainMenu(this);

    Scales1 = menu(this, MainMenu1, "&Vertical scale");
    x1linear1 = radioItem(this, Scales1, "x1 linear", [this](TObject* s) { x1linear1Click(s); });
    x2linear1 = radioItem(this, Scales1, "x2 linear", [this](TObject* s) { x2linear1Click(s); });
    // This sets only the tick; the constructor sets vScale itself, so a new default must be
    // changed in both places.
    x2linear1->Checked = true;
    x4linear1 = radioItem(this, Scales1, "x4 linear", [this](TObject* s) { x4linear1Click(s); });
    x8linear1 = radioItem(this, Scales1, "x8 linear", [this](TObject* s) { x8linear1Click(s); });
    x16linear1 = radioItem(this, Scales1, "x16 linear", [this](TObject* s) { x16linear1Click(s); });
    x32linear1 = radioItem(this, Scales1, "x32 linear", [this](TObject* s) { x32linear1Click(s); });
    squarerootcompressed1 = radioItem(this, Scales1, "square-root compressed",
        [this](TObject* s) { squarerootcompressed1Click(s); });
    N132dBlogarithmic1 = radioItem(
        this, Scales1, "132dB logarithmic", [this](TObject* s) { N132dBlogarithmic1Click(s); });

    Horizontalscale1 = menu(this, MainMenu1, "&Horizontal scale");
    HNormal1
        = radioItem(this, Horizontalscale1, "Normal", [this](TObject* s) { HNormal1Click(s); });
    HNormal1->Checked = true;
    HCompressedx21 = radioItem(
        this, Horizontalscale1, "Compressed x2", [this](TObject* s) { HCompressedx21Click(s); });
    HCompressedx31 = radioItem(
        this, Horizontalscale1, "Compressed x3", [this](TObject* s) { HCompressedx31Click(s); });

    Help1 = menu(this, MainMenu1, "&Help");
    Devicecapabilities1 = menuItem(this, Help1, "&Device capabilities...",
        [this](TObject* s) { Devicecapabilities1Click(s); });
    About1 = menuItem(this, Help1, "&About...", [this](TObject* s) { About1Click(s); });
    // Starts a new column in the Help menu, with a dividing bar before it.
    About1->Break = mbBarBreak;

    Menu = MainMenu1;
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // Attached last, because FormResize uses the controls created above; setting the client size
    // earlier therefore cannot call it too soon.
    OnResize = [this](TObject* sender) { FormResize(sender); };
}
