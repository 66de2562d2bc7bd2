// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/windows/message_box.h"

#include "platform/text/qt_text.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_target.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kDefaultCaption = "Error";
// Qt's name for the label that shows a box's text.
constexpr const char* kTextLabelName = "qt_msgbox_label";

// The program breaks its texts into lines itself (the About box has 19, the capabilities report
// is a table), and shows them in the desktop's font, whatever its size. Qt wraps a text once it
// is wider than about half the screen; this box keeps each line whole as long as the box still
// fits on its screen, and leaves Qt's wrapping to longer lines.
class MessageBoxWindow : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        keepLinesWhole();
    }

    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        if (isVisible()
            && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            keepLinesWhole();
    }

private:
    void keepLinesWhole()
    {
        auto* label = findChild<QLabel*>(QString::fromLatin1(kTextLabelName));
        if (!label || !label->wordWrap() || !layout())
            return;
        label->setWordWrap(false);
        layout()->activate();
        const int whole = std::max(width(), layout()->totalMinimumSize().width());
        const QScreen* shownOn = screen();
        if (shownOn && whole > shownOn->availableGeometry().width()) {
            label->setWordWrap(true);
            layout()->activate();
            return;
        }
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(whole)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(whole, height);
    }
};

MessageBoxHook& hook()
{
    static MessageBoxHook installed;
    return installed;
}

QMessageBox::Icon iconFor(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

std::unique_ptr<QMessageBox> createMessageBox(
    HWND owner, const char* text, const char* caption, UINT flags)
{
    const WindowTarget* target = findWindow(owner);
    auto box = std::make_unique<MessageBoxWindow>(iconFor(flags),
        fromWindows1252(caption ? caption : kDefaultCaption), fromWindows1252(text ? text : ""),
        QMessageBox::Ok, target ? target->ownerWidget() : nullptr);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

int showMessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    if (hook()) {
        MessageBoxRequest request { owner, text ? text : "", std::nullopt, flags };
        if (caption)
            request.caption = caption;
        return hook()(request);
    }
    createMessageBox(owner, text, caption, flags)->exec();
    return IDOK;
}

void setMessageBoxHook(MessageBoxHook replacement) { hook() = std::move(replacement); }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags)
{
    return showMessageBox(owner, text, caption, flags);
}
