// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Window handles (internal to the platform layer). A handle is a number that is never reused, so
// a message posted to a window that has gone is refused rather than delivered to another one.

#include "platform/win.h"

class WindowTarget;

// Gives the target a new handle; the target must stay alive until unregisterWindow. GUI thread.
HWND registerWindow(WindowTarget& target);
// Retires a handle: later posts to it fail, and messages still queued for it are dropped.
// GUI thread.
void unregisterWindow(HWND window);
// The target behind a handle, or null for an unknown or retired handle. GUI thread.
WindowTarget* findWindow(HWND window);

// Queues a message for the window's target; false when the handle is unknown or retired or there
// is no application to deliver it. Any thread; allocates nothing while fewer than 64 messages are
// under way, so a capture thread can report its blocks.
bool postWindowMessage(HWND window, const TMessage& message);

// Messages can be posted between these two calls, which the application scope makes on the GUI
// thread right after creating the Qt application and right before removing it. Ending drops the
// messages still queued.
void beginMessageDelivery();
void endMessageDelivery();
