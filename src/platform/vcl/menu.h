// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The menu bar and its items. GUI thread only.

#include "platform/vcl/property.h"
#include "platform/vcl/system.h"

class QAction;
class QMenu;
class QMenuBar;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // "&" marks the mnemonic letter.
    Property<AnsiString> Caption;
    // Setting true on a radio item clears Checked on every other radio item of the same parent
    // menu with the same GroupIndex; a checked radio item shows a bullet, another a check mark.
    // Choosing an item in the menu does not check it by itself: its OnClick does that.
    Property<bool> Checked;
    Property<bool> RadioItem;
    Property<int> GroupIndex;
    // mbBarBreak starts a new column of the menu; where the desktop has no columns the item is
    // divided from the ones before it by a separator.
    Property<TMenuBreak> Break;
    TNotifyEvent OnClick;

    // Appends a child item: a top-level item of a menu bar becomes a menu.
    void Add(TMenuItem* item);
    // Chooses the item as the user would: runs OnClick.
    void Click();

    int Count() const;
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const;

    // Platform use only.
    QAction* action() const;
    QMenu* menu() const;

private:
    struct State;
    State* state_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    // The top-level items; each one is a menu of the bar.
    TMenuItem* Items;

    // Platform use only.
    QMenuBar* menuBar() const;

private:
    struct State;
    State* state_;
};
