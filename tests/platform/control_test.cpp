// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Geometry, parents and captions of controls.

#include "platform/vcl/vcl.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets properties on controls of a hidden 400 by 300 form and checks the result twice: by reading
// the property back and by looking at the Qt widget underneath. The fixture makes a new form for
// each test and passes it as owner to the controls, so the tests don't delete them. A control's
// parent is set separately from its owner and decides where it is placed. The last test leaves the
// fixture aside, because it destroys owners and parents in different orders itself.
class ControlTest : public testing::Test {
protected:
    ControlTest()
    {
        form->ClientWidth = 400;
        form->ClientHeight = 300;
    }

    // The initializer runs before the constructor's body, which already needs the form.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
};

TEST_F(ControlTest, GeometrySettersTakeEffectAtOnce)
{
    auto* button = new TButton(form.get());
    button->Parent = form.get();
    button->Left = 456;
    button->Top = 480;
    button->Width = 73;
    button->Height = 25;
    EXPECT_EQ(button->Left, 456);
    EXPECT_EQ(button->Top, 480);
    EXPECT_EQ(button->Width, 73);
    EXPECT_EQ(button->Height, 25);
    // The widget must agree without any event processing in between, as the form is never shown
    // here.
    EXPECT_EQ(button->widget()->geometry(), QRect(456, 480, 73, 25));

    // One rule reads what the one before it has just set.
    button->Top = button->Top - 100;
    // Both operands have to be current values: 73 + 456 = 529.
    button->Width = button->Width + button->Left;
    EXPECT_EQ(button->Top, 380);
    EXPECT_EQ(button->Width, 529);
}

TEST_F(ControlTest, NegativeSizesCountAsZero)
{
    auto* panel = new TPanel(form.get());
    panel->Parent = form.get();
    // Qt widgets have no negative size, so the property must read back the clamped value and not
    // the one assigned.
    panel->Width = -16;
    panel->Height = -72;
    EXPECT_EQ(panel->Width, 0);
    EXPECT_EQ(panel->Height, 0);
    EXPECT_EQ(panel->surface().width(), 0);
    // Clamping leaves nothing behind: a later positive size takes effect, and the drawing surface
    // follows it.
    panel->Width = 30;
    panel->Height = 9;
    EXPECT_EQ(panel->surface().width(), 30);
    EXPECT_EQ(panel->surface().height(), 9);
}

TEST_F(ControlTest, GeometrySetBeforeTheParentIsKept)
{
    auto* box = new TGroupBox(form.get());
    box->Left = 8;
    box->Top = 8;
    box->Width = 745;
    box->Height = 441;
    // Qt hides a widget when it gets a new parent, so assigning the parent last must both keep the
    // geometry and make the widget shown again.
    box->Parent = form.get();
    // The Qt parent is the window's central widget, not the window itself, so positions count from
    // below a menu bar.
    EXPECT_EQ(box->widget()->parentWidget(), form->window()->centralWidget());
    EXPECT_EQ(box->widget()->geometry(), QRect(8, 8, 745, 441));
    EXPECT_FALSE(box->widget()->isHidden());
}

TEST_F(ControlTest, ChildrenOfAGroupBoxArePlacedFromItsTopLeftCorner)
{
    auto* box = new TGroupBox(form.get());
    box->Parent = form.get();
    box->Left = 8;
    box->Top = 456;
    auto* panel = new TPanel(form.get());
    panel->Parent = box;
    panel->Left = 24;
    panel->Top = 16;
    EXPECT_EQ(panel->Parent, box);
    EXPECT_EQ(panel->widget()->parentWidget(), box->widget());
    // The offsets add up without any allowance for the box's frame or caption: 8 + 24 = 32 and 456
    // + 16 = 472.
    EXPECT_EQ(
        panel->widget()->mapTo(form->window()->centralWidget(), QPoint(0, 0)), QPoint(32, 472));
}

TEST_F(ControlTest, LabelsTakeTheSizeOfTheirText)
{
    auto* label = new TLabel(form.get());
    label->Parent = form.get();
    label->Caption = "(Approx. 10Hz bandwidth per channel)";
    // This width doesn't last: the label goes back to the size hint of its text.
    label->Width = 20;
    auto* qlabel = static_cast<QLabel*>(label->widget());
    EXPECT_EQ(qlabel->text(), "(Approx. 10Hz bandwidth per channel)");
    EXPECT_EQ(qlabel->size(), qlabel->sizeHint());
    EXPECT_EQ(label->Width, qlabel->sizeHint().width());

    // A larger form font makes the label grow with it.
    const int before = label->Width;
    // The label has no font of its own set, so the form's change must reach it and trigger a new
    // measurement. A negative height gives the character height in pixels, here twice the usual
    // 11.
    form->Font->Height = -22;
    EXPECT_GT(label->Width, before);
    EXPECT_EQ(qlabel->size(), qlabel->sizeHint());
}

TEST_F(ControlTest, TheFormFontIsAnElevenPixelSansFace)
{
    auto* label = new TLabel(form.get());
    label->Parent = form.get();
    EXPECT_EQ(form->Font->Name(), "MS Sans Serif");
    EXPECT_EQ(form->Font->Height, -11);
    EXPECT_EQ(label->widget()->font().pixelSize(), 11);
    // fontInfo() tells which font was really found, unlike font(), which tells what was asked for.
    // The check therefore needs Liberation Sans to be installed.
    EXPECT_EQ(label->widget()->fontInfo().family(), "Liberation Sans");
}

TEST_F(ControlTest, CaptionsShowWhereEachControlShowsText)
{
    auto* button = new TButton(form.get());
    // The ampersand marks the mnemonic and stays in the stored text; Qt leaves it out only when
    // painting.
    button->Caption = "Sto&p";
    auto* box = new TGroupBox(form.get());
    box->Caption = "Peak level";
    form->Caption = "Spectrum analysis";
    EXPECT_EQ(static_cast<QPushButton*>(button->widget())->text(), "Sto&p");
    EXPECT_EQ(static_cast<QGroupBox*>(box->widget())->title(), "Peak level");
    EXPECT_EQ(form->window()->windowTitle(), "Spectrum analysis");
    EXPECT_EQ(button->Caption(), "Sto&p");
}

TEST_F(ControlTest, TabOrderOrdersFocusAmongSiblings)
{
    auto* stop = new TButton(form.get());
    auto* start = new TButton(form.get());
    auto* box = new TGroupBox(form.get());
    auto* panel = new TPanel(form.get());
    box->Parent = form.get();
    panel->Parent = box;
    // Parents are assigned in another order than the tab order below, so the focus chain can't
    // come out right by creation or parenting order alone.
    stop->Parent = form.get();
    start->Parent = form.get();
    stop->Left = 544;
    start->TabOrder = 0;
    stop->TabOrder = 1;
    box->TabOrder = 2;
    EXPECT_EQ(start->TabOrder, 0);
    EXPECT_EQ(stop->TabOrder, 1);
    EXPECT_EQ(start->widget()->nextInFocusChain(), stop->widget());
    EXPECT_EQ(stop->widget()->nextInFocusChain(), box->widget());
    // The panel has no tab order set; as a child of the box it comes straight after it.
    EXPECT_EQ(box->widget()->nextInFocusChain(), panel->widget());
    // Ordering the siblings must not move or hide a widget that was already placed.
    EXPECT_EQ(stop->Left, 544);
    EXPECT_FALSE(stop->widget()->isHidden());
}

TEST_F(ControlTest, CrossCursor)
{
    auto* panel = new TPanel(form.get());
    // Works without a parent, since the cursor belongs to the panel's own widget.
    panel->Cursor = crCross;
    EXPECT_EQ(panel->Cursor, crCross);
    EXPECT_EQ(panel->widget()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ControlTest, ButtonClickRunsOnClickAndTheMnemonicClicksIt)
{
    auto* button = new TButton(form.get());
    button->Parent = form.get();
    button->Caption = "&Start";
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    // One click comes through the control and one through the Qt button. Each must run the handler
    // exactly once, which gives 2.
    button->Click();
    static_cast<QPushButton*>(button->widget())->click();
    EXPECT_EQ(clicks, 2);
    // Only the shortcut made from the caption is checked; no key is pressed.
    EXPECT_EQ(static_cast<QPushButton*>(button->widget())->shortcut(), QKeySequence("Alt+S"));
}

TEST(ControlLifetime, OwnerAndParentMayGoInEitherOrder)
{
    // The panel's owner is the form, its parent the group box: deleting the box first leaves
    // the panel to the form, deleting the form deletes all of them once.
    auto form = std::make_unique<TForm>(nullptr);
    auto* box = new TGroupBox(form.get());
    box->Parent = form.get();
    auto* panel = new TPanel(form.get());
    panel->Parent = box;
    panel->Width = 10;
    delete box;
    // Qt deletes child widgets together with their parent, so the panel must have kept or regained
    // a usable widget and surface after the box went.
    EXPECT_EQ(panel->Width, 10);
    EXPECT_EQ(panel->surface().width(), 10);
    form.reset();

    // A control owned by nobody, inside a form that goes first.
    auto other = std::make_unique<TForm>(nullptr);
    auto label = std::make_unique<TLabel>(nullptr);
    label->Parent = other.get();
    other.reset();
    // A new caption makes the label measure its text again, which must not reach for the form that
    // is gone.
    label->Caption = "still here";
    EXPECT_GT(label->Width, 0);
}

} // namespace
