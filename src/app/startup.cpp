// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include "app/form1.h"

int startUp(const std::function<void()>& createForms)
{
    try {
        Application->Initialize();
        Application->Title = kApplicationTitle;
        createForms();
        Application->Run();
    } catch (const Exception& exception) {
        // An Exception from Initialize or createForms lands here before Run, so the message loop
        // never starts; other exception types pass through to the caller.
        Application->ShowException(&exception);
    }
    return 0;
}

int WinMain()
{
    return startUp([] { Application->CreateForm(Form1); });
}
