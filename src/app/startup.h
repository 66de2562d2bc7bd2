// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's start-up. GUI thread, inside an ApplicationScope.

#include <functional>

// The application's title: the desktop's name for the program and the caption of error boxes.
inline constexpr const char* kApplicationTitle = "Spectrum Analysis";

// Initialises the application, sets its title, creates the forms with createForms and runs the
// message loop until the main window closes. An Exception thrown on the way is shown in the error
// box and ends the start-up. Returns the exit code, always 0.
int startUp(const std::function<void()>& createForms);

// The start-up of the program: its one form is the main window Form1.
int WinMain();
