// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win.h"

#include "platform/windows/window_registry.h"

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return postWindowMessage(window, TMessage { message, wParam, lParam, 0 }) ? TRUE : FALSE;
}
