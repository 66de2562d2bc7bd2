// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Message boxes: the boxes themselves are internal to the platform layer; the hook is how tests
// stand in for them. GUI thread only.

#include "platform/win.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMessageBox;

// What a message box was asked to show.
struct MessageBoxRequest {
    HWND owner;
    std::string text; // Windows-1252, as passed
    std::optional<std::string> caption; // empty for a null caption (the box shows "Error")
    UINT flags;
};

// Where tests plug in: replaces every message box (MessageBoxA, TApplication::MessageBox,
// ShowException) by the hook, which returns the button chosen; an empty hook restores the real
// boxes. The hook may call Application->ProcessMessages() to run the posted messages as the box's
// own loop would.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxHook(MessageBoxHook hook);

// The Qt box MessageBoxA shows, not yet shown: application-modal, the texts converted from
// Windows-1252 ("Error" for a null caption), the icon the flags ask for (none without an icon
// flag) and one OK button. It uses the desktop's font (the application font), and shows each
// line of the text unwrapped as long as the box fits on its screen.
std::unique_ptr<QMessageBox> createMessageBox(
    HWND owner, const char* text, const char* caption, UINT flags);

// Shows a box and waits for it, or asks the test hook instead when one is set; returns the button
// chosen.
int showMessageBox(HWND owner, const char* text, const char* caption, UINT flags);
