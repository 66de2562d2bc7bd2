// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Menu bar, menus and radio items.

#include "platform/vcl/vcl.h"

#include <QAction>
#include <QActionGroup>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A form with a "&Vertical scale" menu of four radio items (x2 checked) and a "&Help" menu of a
// plain item and one that starts a new column.
class MenuTest : public testing::Test {
protected:
    // Runs after the member initialisers below, so the menus and items already exist with form as
    // their owner. Here they get captions, handlers and their places in the tree; the fixture
    // deletes none of them itself.
    MenuTest()
    {
        scales->Caption = "&Vertical scale";
        help->Caption = "&Help";
        mainMenu->Items->Add(scales);
        mainMenu->Items->Add(help);
        for (const char* caption : { "x1 linear", "x2 linear", "x4 linear", "x8 linear" }) {
            auto* item = new TMenuItem(form.get());
            item->Caption = caption;
            item->RadioItem = true;
            // Only records the sender and leaves Checked alone, so a test can tell a click from a
            // change of state. Capturing this is fine because the items go with the fixture's
            // form.
            item->OnClick = [this](TObject* sender) { clicked.push_back(sender); };
            scales->Add(item);
            radio.push_back(item);
        }
        // The starting state the tests compare against: false, true, false, false.
        radio[1]->Checked = true;
        capabilities->Caption = "&Device capabilities...";
        about->Caption = "&About...";
        // The break puts a separator action in front of this item, so two items give the Help menu
        // three actions.
        about->Break = mbBarBreak;
        help->Add(capabilities);
        help->Add(about);
        form->Menu = mainMenu;
    }

    // Reads the four states in menu order and, on the way, checks that each Qt action agrees, so a
    // comparison against the result covers both sides. EXPECT is used because ASSERT cannot return
    // from a function with a value.
    std::vector<bool> checks() const
    {
        std::vector<bool> states;
        for (TMenuItem* item : radio) {
            EXPECT_EQ(item->action()->isChecked(), item->Checked()) << "Qt mirrors the item";
            states.push_back(item->Checked);
        }
        return states;
    }

    // Must stay the first member: the initialisers after it pass form.get() as owner, and members
    // are initialised in order of declaration.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TMainMenu* mainMenu = new TMainMenu(form.get());
    TMenuItem* scales = new TMenuItem(form.get());
    TMenuItem* help = new TMenuItem(form.get());
    TMenuItem* capabilities = new TMenuItem(form.get());
    TMenuItem* about = new TMenuItem(form.get());
    // Borrowed pointers in menu order, so radio[2] is also scales->Items(2).
    std::vector<TMenuItem*> radio;
    std::vector<TObject*> clicked;
};

TEST_F(MenuTest, TopLevelItemsAreMenusOfTheFormsBar)
{
    EXPECT_EQ(form->window()->menuWidget(), mainMenu->menuBar());
    const QList<QAction*> menus = mainMenu->menuBar()->actions();
    // Stops here on a wrong count, since the lines below index the list.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0], scales->menu()->menuAction());
    EXPECT_EQ(menus[0]->text(), "&Vertical scale");
    EXPECT_EQ(menus[1]->text(), "&Help");
    EXPECT_EQ(scales->Count(), 4);
    EXPECT_EQ(scales->Items(2), radio[2]);
    EXPECT_EQ(radio[2]->Parent(), scales);
}

TEST_F(MenuTest, RadioItemsOfOneGroupKeepExactlyOneChecked)
{
    EXPECT_EQ(checks(), (std::vector<bool> { false, true, false, false }));
    radio[3]->Checked = true;
    EXPECT_EQ(checks(), (std::vector<bool> { false, false, false, true }));
    // Setting an item that is already checked must leave it checked, not toggle it.
    radio[3]->Checked = true;
    EXPECT_EQ(checks(), (std::vector<bool> { false, false, false, true }));
    radio[0]->Checked = true;
    EXPECT_EQ(checks(), (std::vector<bool> { true, false, false, false }));

    // Qt draws them as one exclusive group: bullets, not check marks.
    QActionGroup* group = radio[0]->action()->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(radio[3]->action()->actionGroup(), group);
}

TEST_F(MenuTest, ItemsOfAnotherGroupIndexAreAGroupOfTheirOwn)
{
    // Moves x8 out of the group the other three share. Checking it then leaves x2 checked, and
    // checking x4 afterwards clears x2 but not x8.
    radio[3]->GroupIndex = 1;
    radio[3]->Checked = true;
    EXPECT_EQ(checks(), (std::vector<bool> { false, true, false, true }));
    radio[2]->Checked = true;
    EXPECT_EQ(checks(), (std::vector<bool> { false, false, true, true }));
}

TEST_F(MenuTest, ChoosingAnItemRunsOnClickWithoutCheckingIt)
{
    // A checkable QAction would by itself become checked when triggered; the item has to keep its
    // own state against that.
    radio[3]->action()->trigger();
    EXPECT_EQ(clicked, (std::vector<TObject*> { radio[3] }));
    EXPECT_EQ(checks(), (std::vector<bool> { false, true, false, false }));

    // Choosing the checked one does not uncheck it either.
    radio[1]->action()->trigger();
    EXPECT_EQ(checks(), (std::vector<bool> { false, true, false, false }));

    // The handler is what checks an item.
    radio[2]->OnClick = [](TObject* sender) { static_cast<TMenuItem*>(sender)->Checked = true; };
    // This item's handler was replaced, so the click checks it and adds nothing to clicked.
    radio[2]->action()->trigger();
    EXPECT_EQ(checks(), (std::vector<bool> { false, false, true, false }));
    // Click() takes the path without a Qt action; x1 still has the recording handler, so it is
    // noted but not checked.
    radio[0]->Click();
    EXPECT_EQ(clicked.back(), radio[0]);
    EXPECT_EQ(checks(), (std::vector<bool> { false, false, true, false }));
}

TEST_F(MenuTest, ABarBreakIsShownAsASeparator)
{
    const QList<QAction*> actions = help->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], capabilities->action());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], about->action());
    EXPECT_EQ(about->action()->text(), "&About...");
    EXPECT_FALSE(about->action()->isCheckable());
}

// Menus belong to the desktop: they are drawn in its font and size (what the platform theme
// gives Qt), not in the form's 11-pixel face that the form's controls use.
TEST_F(MenuTest, TheBarAndTheMenusUseTheDesktopsFontTheControlsTheForms)
{
    auto* label = new TLabel(form.get());
    label->Parent = form.get();
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const QWidget* menu : std::initializer_list<const QWidget*> {
             mainMenu->menuBar(), scales->menu(), help->menu() }) {
        // A font sized in pixels reports a point size of -1, so the size comparison below also
        // catches a menu that took the form's font.
        EXPECT_EQ(menu->font().family(), desktop.family());
        EXPECT_EQ(menu->font().pointSizeF(), desktop.pointSizeF());
    }
    EXPECT_EQ(label->widget()->font().pixelSize(), 11);
    // fontInfo() names the font actually in use, where font() gives only the one asked for.
    EXPECT_EQ(label->widget()->fontInfo().family(), "Liberation Sans");
}

TEST_F(MenuTest, ThePlatformDoesNotSeeExceptionsOfMenuHandlers)
{
    std::vector<AnsiString> shown;
    // The hook holds a reference to the local vector, so it has to be removed before the test
    // returns.
    setMessageBoxHook([&](const MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    about->OnClick = [](TObject*) { throw Exception("About failed"); };
    // The exception must be caught inside the trigger and turned into a message box; if it got
    // out, the lines below would not run.
    about->action()->trigger();
    setMessageBoxHook({});
    EXPECT_EQ(shown, (std::vector<AnsiString> { "About failed" }));
}

} // namespace
