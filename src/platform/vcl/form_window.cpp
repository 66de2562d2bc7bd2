// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/form_window.h"

#include "platform/text/fonts.h"
#include "platform/vcl/colors.h"

#include <QCloseEvent>
#include <QPalette>

namespace {

// Tells its window about every change of its size.
class ClientArea : public QWidget {
public:
    explicit ClientArea(FormWindow& window)
        : window_(window)
    {
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (window_.clientResized)
            window_.clientResized();
    }

private:
    FormWindow& window_;
};

} // namespace

FormWindow::FormWindow()
    : font { std::string(kDefaultFontName), kDefaultFontHeight, clWindowText }
{
    setCentralWidget(new ClientArea(*this));
    applyFont();
}

// The font goes to the client area, where the controls are; the menu bar beside it, like the
// menus and the message boxes, keeps the desktop's own font.
void FormWindow::applyFont()
{
    QWidget* client = centralWidget();
    client->setFont(mapFont(font.name, font.height));
    const COLORREF colour = ColorToRGB(font.colour);
    QPalette palette = client->palette();
    palette.setColor(
        QPalette::WindowText, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    client->setPalette(palette);
}

void FormWindow::deliverMessage(TMessage& message)
{
    if (messageArrived)
        messageArrived(message);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (!closeRequested || closeRequested())
        event->accept();
    else
        event->ignore();
}
