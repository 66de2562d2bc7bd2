// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Qt window of a TForm (internal to the platform layer): a QMainWindow whose central widget
// is the client area. It reports what happens to it through callbacks that the form sets and
// clears. GUI thread only.

#include "platform/vcl/control_widget.h"

#include <QMainWindow>

#include <functional>
#include <string>

class QCloseEvent;

class FormWindow : public QMainWindow, public ControlWidget {
public:
    FormWindow();

    QWidget* widget() override { return this; }
    QWidget* clientArea() override { return centralWidget(); }
    void showCaption(const QString& caption) override { setWindowTitle(caption); }
    void deliverMessage(TMessage& message) override;

    // The client area's size may have changed.
    std::function<void()> clientResized;
    // The window is asked to close; false keeps it open.
    std::function<bool()> closeRequested;
    // A message posted to the form's handle.
    std::function<void(TMessage&)> messageArrived;

    QFont textFont() const override { return centralWidget()->font(); }

    // The form's font (TFont), given to the client area and so to every control in it; the menu
    // bar keeps the desktop's font.
    struct FontSettings {
        std::string name;
        int height;
        std::int32_t colour; // a TColor
    };
    FontSettings font;
    void applyFont();

protected:
    void closeEvent(QCloseEvent* event) override;
};
