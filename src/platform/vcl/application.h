// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The application object: title, the main form, the message loop, message boxes and the error
// box for exceptions. GUI thread only.

#include "platform/vcl/form.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The caption of the error boxes (and the desktop's name for the program).
    Property<AnsiString> Title;
    // A window handle that owns the application's message boxes.
    ReadOnlyProperty<HWND> Handle;
    TForm* MainForm() const;

    // Creates a form owned by the application; the first one becomes the main form. Its window
    // stays hidden until Run.
    template <typename Form> void CreateForm(Form*& reference)
    {
        reference = new Form(this);
        adoptForm(reference);
    }

    // Shows the main form and handles events until it is closed.
    void Run();
    // Handles every pending event and posted message, then returns.
    void ProcessMessages();
    // A modal error box: the exception's message, the Title as caption, an error icon, OK.
    void ShowException(const Exception* exception);
    // A modal message box (Windows-1252 texts); returns the button chosen (IDOK).
    int MessageBox(const char* text, const char* caption, int flags);

private:
    void adoptForm(TForm* form);

    struct State;
    State* state_;
};

// The one application object, created by ApplicationScope.
extern TApplication* Application;

// Creates the Qt application and the global Application, and removes both at the end of the scope.
// Qt's own command-line options are read from argc and argv.
class ApplicationScope {
public:
    ApplicationScope(int& argc, char** argv);
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

private:
    struct State;
    State* state_;
};

