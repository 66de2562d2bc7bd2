// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A top-level window with a menu bar and a client area holding the controls. GUI thread only.

#include "platform/vcl/control.h"
#include "platform/vcl/menu.h"

class QMainWindow;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// The font every control of a form uses. The name is mapped through fontconfig to the nearest
// installed face; a negative height is the character height in pixels.
class TFont {
public:
    Property<AnsiString> Name;
    Property<int> Height;
    Property<TColor> Color;

private:
    friend class TForm;
    explicit TFont(class TForm& form);
};

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Left and Top (from TControl) place the window on the screen.
    // The client area's size, the menu bar not included; setting it resizes the window.
    Property<int> ClientWidth;
    Property<int> ClientHeight;
    Property<TMainMenu*> Menu;
    TFont* Font;

    // Raised at every change of the client area's size, and once before the window is first
    // shown; never while OnResize is not yet assigned.
    TNotifyEvent OnResize;
    // Raised when the user closes the window (close box, Alt+F4) or Close() is called, before it
    // is hidden, with Action = caHide; caNone keeps the window open.
    TCloseEvent OnClose;

    // Every message posted to the window's Handle arrives here (a TMessage*), on the GUI thread,
    // in the order posted. The base does nothing with it.
    virtual void Dispatch(void* Message);

    void Show();
    // Closes the window as the user would: OnClose, then hides it unless Action is caNone. Closing
    // the application's main form ends TApplication::Run.
    void Close();
    bool Visible() const;

    // Platform use only.
    QMainWindow* window() const;

private:
    struct State;
    State* formState_;
};
