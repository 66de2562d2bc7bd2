// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_widget.h"
#include "platform/vcl/guard.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

class ButtonWidget : public QPushButton, public ControlWidget {
public:
    QWidget* widget() override { return this; }
    // "&" marks the mnemonic in Qt too, so the caption goes over unchanged.
    void showCaption(const QString& caption) override { setText(caption); }
};

// A label is always the size of its text, whatever size it is given.
class LabelWidget : public QLabel, public ControlWidget {
public:
    LabelWidget() { setTextFormat(Qt::PlainText); }

    QWidget* widget() override { return this; }
    void showCaption(const QString& caption) override
    {
        setText(caption);
        resize(sizeHint());
    }
    QSize allowedSize(QSize) const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            resize(sizeHint());
    }
};

// The group box's caption starts this far from its left edge, with this much of the frame
// cleared on either side of it.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionGap = 2;

// A QGroupBox places its children relative to its own top-left corner, as the framework does.
// It is drawn as the form's design expects: an etched frame whose top line runs through the
// middle of the caption, so that controls placed 16 pixels down sit inside the frame. (Qt's
// styles put the line below the caption, where those controls would hide it.)
class GroupBoxWidget : public QGroupBox, public ControlWidget {
public:
    QWidget* widget() override { return this; }
    void showCaption(const QString& caption) override { setTitle(caption); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        paintFrame(painter, metrics.height() / 2);
        if (title().isEmpty())
            return;
        const QRect caption(QPoint(kCaptionLeft, 0), metrics.size(Qt::TextShowMnemonic, title()));
        painter.fillRect(caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0), palette().window());
        style()->drawItemText(&painter, caption,
            Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
            QPalette::WindowText);
    }

private:
    // An etched rectangle from row `top` down: a shadow line with a light line inside it at the
    // top and left, outside it at the bottom and right.
    void paintFrame(QPainter& painter, int top)
    {
        const int w = width();
        const int h = height();
        if (w < 2 || h - top < 2)
            return;
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        painter.fillRect(0, top, w - 1, 1, shadow);
        painter.fillRect(0, top, 1, h - top - 1, shadow);
        painter.fillRect(w - 2, top, 1, h - top - 1, shadow);
        painter.fillRect(0, h - 2, w - 1, 1, shadow);
        painter.fillRect(1, top + 1, w - 3, 1, light);
        painter.fillRect(1, top + 1, 1, h - top - 3, light);
        painter.fillRect(w - 1, top, 1, h - top, light);
        painter.fillRect(0, h - 1, w, 1, light);
    }
};

} // namespace

TButton::TButton(TComponent* owner)
    : TWinControl(owner, new ButtonWidget)
{
    auto* button = static_cast<ButtonWidget*>(widget());
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

void TButton::Click()
{
    if (OnClick)
        runGuarded([this] { OnClick(this); });
}

TLabel::TLabel(TComponent* owner)
    : TControl(owner, new LabelWidget)
{
}

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner, new GroupBoxWidget)
{
}
