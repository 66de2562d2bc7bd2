// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Calls from the platform into the program (internal to the platform layer). GUI thread only.

#include "platform/vcl/system.h"

// Shows an exception that escaped a handler of the program in the application's error box.
void showHandlerException(const Exception& exception);

// Runs a handler of the program. An Exception escaping it is shown with
// TApplication::ShowException and false is returned; Qt never sees it. Any other exception ends
// the program, as it would have without the guard.
template <typename Handler> bool runGuarded(Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const Exception& exception) {
        showHandlerException(exception);
        return false;
    }
}
