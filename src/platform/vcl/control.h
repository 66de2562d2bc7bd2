// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Visible controls. Positions and sizes are pixels in the parent's client area; setting one moves
// or resizes the control at once and reading it gives the current value. A negative width or
// height is treated as zero. GUI thread only.

#include "platform/vcl/colors.h"
#include "platform/vcl/property.h"
#include "platform/vcl/system.h"
#include "platform/win.h"

class QWidget;
class TWinControl;

enum TCursor { crDefault, crCross };

class TControl : public TComponent {
public:
    ~TControl() override;

    Property<TWinControl*> Parent;
    Property<int> Left;
    Property<int> Top;
    Property<int> Width;
    Property<int> Height;
    Property<AnsiString> Caption;
    Property<TCursor> Cursor;
    // The control's window handle, for GetDC and PostMessage. Valid while the control lives.
    ReadOnlyProperty<HWND> Handle;

    // Invalidates the whole control and has it repaint itself before returning.
    void Repaint();

    // The Qt widget that shows the control (platform use only).
    QWidget* widget() const;

protected:
    // Takes ownership of the widget that shows this control.
    TControl(TComponent* owner, QWidget* widget);

private:
    struct State;
    State* state_;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    // Position in the parent's tab order, from 0.
    Property<int> TabOrder;

protected:
    TWinControl(TComponent* owner, QWidget* widget);
};
