// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Forms: client size, resize and close events, the application's main loop.

#include "platform/vcl/vcl.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives a form with a menu bar through sizing, showing and closing, and checks what its handlers
// are told and what the Qt window does. The fixture gives the form a menu because the bar takes
// height from the window that must not count as client area. Window changes made from outside are
// followed by ProcessMessages, so that pending events arrive before the checks. The tests of the
// application object work on shared global state instead, and the one for the main loop deletes
// its forms to leave no main form behind.
class FormTest : public testing::Test {
protected:
    FormTest()
    {
        auto* menu = new TMenuItem(form.get());
        menu->Caption = "&Vertical scale";
        mainMenu->Items->Add(menu);
        form->Menu = mainMenu;
    }

    QSize clientSeen() const { return { form->ClientWidth, form->ClientHeight }; }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    // Must stay below the form, which is its owner and has to exist first. The form also frees it.
    TMainMenu* mainMenu = new TMainMenu(form.get());
};

TEST_F(FormTest, ClientSizeExcludesTheMenuBarAlsoWhileHidden)
{
    form->ClientWidth = 761;
    form->ClientHeight = 514;
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(clientSeen(), QSize(761, 514));
    const int barHeight = mainMenu->menuBar()->height();
    EXPECT_GT(barHeight, 0);
    // The window is taller than the client area by exactly the bar, and this holds before the
    // first show, when Qt hasn't laid the window out yet.
    EXPECT_EQ(form->window()->size(), QSize(761, 514 + barHeight));
    EXPECT_EQ(form->window()->centralWidget()->size(), QSize(761, 514));

    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(clientSeen(), QSize(761, 514));
}

TEST_F(FormTest, LeftAndTopPlaceTheWindow)
{
    form->Left = 227;
    form->Top = 148;
    EXPECT_EQ(form->Left, 227);
    EXPECT_EQ(form->Top, 148);
}

TEST_F(FormTest, OnResizeFollowsEveryClientSizeChange)
{
    form->ClientWidth = 500; // not yet assigned: nobody is told
    std::vector<QSize> seen;
    form->OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, form.get());
        seen.push_back(clientSeen());
    };
    form->ClientWidth = 761;
    form->ClientHeight = 514;
    // Repeats the height on purpose: three assignments, but two changes of size.
    form->ClientHeight = 514;
    ASSERT_EQ(seen.size(), 2u) << "the same size again is no change";
    // Only the width is checked, because the height is still the form's default at that point.
    EXPECT_EQ(seen[0].width(), 761);
    EXPECT_EQ(seen[1], QSize(761, 514));

    form->Show(); // once before it is first shown
    Application->ProcessMessages();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], QSize(761, 514));

    // Grows the whole window by 100 each way. The bar's height cancels out, so the client area
    // goes from 761 by 514 to 861 by 614.
    form->window()->resize(861, form->window()->height() + 100);
    Application->ProcessMessages();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], QSize(861, 614));
}

TEST_F(FormTest, OnCloseDecidesWhetherTheWindowCloses)
{
    TCloseAction chosen = caNone;
    int closes = 0;
    form->OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, form.get());
        // The action comes in as caHide, so a handler that leaves it alone lets the form close.
        EXPECT_EQ(action, caHide);
        action = chosen;
        ++closes;
    };
    form->Show();
    // With caNone the handler runs but the form stays visible.
    form->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(form->Visible());

    chosen = caHide;
    form->window()->close(); // as the close box does
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(form->Visible());
}

TEST_F(FormTest, AnExceptionInOnCloseIsShownAndKeepsTheWindowOpen)
{
    std::vector<MessageBoxRequest> boxes;
    // The hook answers in place of a real message box, which would wait for a user and block the
    // test.
    setMessageBoxHook([&](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    form->OnClose = [](TObject*, TCloseAction&) { throw Exception("cannot stop"); };
    form->Show();
    form->Close();
    // The hook refers to the local vector and is global, so it is removed before the test ends.
    setMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "cannot stop");
    EXPECT_TRUE(form->Visible());
}

TEST(ApplicationRun, ClosingTheMainFormEndsRun)
{
    // The first form created becomes the main form, so the test depends on none being left from
    // earlier tests.
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);
    TForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), main);
    // CreateForm leaves the form hidden; Run shows it, as shownInRun confirms.
    EXPECT_FALSE(main->Visible());

    int closes = 0;
    main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    bool shownInRun = false;
    // A timer of zero fires only once the loop runs, so this is queued before Run. The inner timer
    // gives the loop another turn: had closing the second form ended it, the main form's handler
    // would not have run and closes would be 0.
    QTimer::singleShot(0, [&] {
        shownInRun = main->Visible();
        second->Close(); // not the main form: the loop goes on
        QTimer::singleShot(0, [&] { main->Close(); });
    });
    Application->Run();
    EXPECT_TRUE(shownInRun);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(main->Visible());

    delete second;
    delete main;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ApplicationTitle, IsTheApplicationsNameForTheDesktop)
{
    Application->Title = "Spectrum Analysis";
    EXPECT_EQ(Application->Title(), "Spectrum Analysis");
    EXPECT_EQ(QCoreApplication::applicationName(), "Spectrum Analysis");
}

} // namespace
