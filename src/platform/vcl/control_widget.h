// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Qt side of a control (internal to the platform layer): every widget that shows a TControl
// implements this, so the control's generic code can reach what differs between kinds. The
// widget lives exactly as long as its control. GUI thread only.

#include "platform/windows/window_target.h"

#include <QSize>
#include <QString>
#include <QWidget>

class ControlWidget : public WindowTarget {
public:
    virtual QWidget* widget() = 0;
    const QWidget* widget() const { return const_cast<ControlWidget*>(this)->widget(); }

    // Shows the control's caption; most controls have none to show.
    virtual void showCaption(const QString&) { }
    // The size the control takes when asked for `wanted`; a label keeps the size of its text.
    virtual QSize allowedSize(QSize wanted) const { return wanted; }
    // Called after a property setter moved or resized the widget, which a hidden widget is not
    // told by an event.
    virtual void geometryChanged() { }
    // Invalidates the whole control and has it paint itself before returning.
    virtual void repaintNow() { widget()->repaint(); }
    // Where child controls go.
    virtual QWidget* clientArea() { return widget(); }

    QFont textFont() const override { return widget()->font(); }
    QWidget* ownerWidget() const override { return const_cast<QWidget*>(widget()->window()); }

    // Position among the focusable siblings; -1 for a control that takes no focus.
    int tabOrder = -1;

protected:
    ControlWidget() = default;
    ~ControlWidget() = default;
};

// The control widget a Qt widget is, or null for one that shows no control.
inline ControlWidget* asControlWidget(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget ? dynamic_cast<ControlWidget*>(widget) : nullptr;
}
