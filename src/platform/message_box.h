#pragma once
// Message boxes (internal to the platform layer). GUI thread only.

#include "platform/win.h"

#include <memory>

class QMessageBox;

// The Qt box MessageBoxA shows, not yet shown: application-modal, the texts converted from
// Windows-1252 ("Error" for a null caption), the icon the flags ask for (none without an icon
// flag) and one OK button. It uses the desktop's font (the application font), and shows each
// line of the text unwrapped as long as the box fits on its screen.
std::unique_ptr<QMessageBox> createMessageBox(
    HWND owner, const char* text, const char* caption, UINT flags);

// Shows a box and waits for it, or asks the test hook instead when one is set; returns the button
// chosen.
int showMessageBox(HWND owner, const char* text, const char* caption, UINT flags);
