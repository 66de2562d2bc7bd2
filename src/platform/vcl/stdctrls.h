// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Push button, static label and group box. GUI thread only.

#include "platform/vcl/control.h"

// A push button; an "&" in its caption marks the mnemonic letter (Alt + letter clicks it).
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    TNotifyEvent OnClick;
    // Clicks the button as the user would: runs OnClick.
    void Click();
};

// A text that sizes itself to its caption, so it is never clipped.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
};

// A framed box with a caption; its children are positioned relative to its top-left corner. The
// frame's top line runs through the middle of the caption (half the font's height down), the
// caption starts 8 pixels from the left edge, and the frame is two pixels wide on every side.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
};
