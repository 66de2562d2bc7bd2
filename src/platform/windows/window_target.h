// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the platform needs of a window behind a handle (internal to the platform layer): the
// pixels GetDC draws into, how to show them, where posted messages go, the font of its text and
// the widget that owns its message boxes. GUI thread only.

#include "platform/pixels/dirty_area.h"
#include "platform/pixels/surface.h"
#include "platform/win.h"

#include <QFont>
#include <QGuiApplication>

class QWidget;

class WindowTarget {
public:
    // The pixels a device context of this window draws into; null when it has none.
    virtual Surface* drawingSurface() { return nullptr; }
    // The colour actually stored for a drawn colour (a monochrome bitmap keeps black or white).
    virtual COLORREF storedColour(COLORREF colour) const { return colour; }
    // Shows what a device context has drawn on the surface (nothing else needs showing).
    virtual void surfaceDrawn(const DirtyArea&) { }
    // A message posted to the window's handle, on the GUI thread.
    virtual void deliverMessage(TMessage&) { }
    // The font TextOutA draws with.
    virtual QFont textFont() const { return QGuiApplication::font(); }
    // The widget whose window owns a message box given this window as its owner; may be null.
    virtual QWidget* ownerWidget() const { return nullptr; }

protected:
    WindowTarget() = default;
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;
    ~WindowTarget() = default;
};
