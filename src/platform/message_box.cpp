/*
 * Shows a message box with Qt and waits for it, or passes the request to an installed hook, which
 * then supplies the result. MessageBoxA goes through showMessageBox, which checks the hook first,
 * so no Qt box is built while one is set.
 */
#include "platform/message_box.h"

#include "platform/text/qt_text.h"
#include "platform/vcl/application.h"
#include "platform/window_registry.h"
#include "platform/window_target.h"

#include <QMessageBox>

#include <utility>

namespace {

constexpr const char* kDefaultCaption = "Error";

MessageBoxHook& hook()
{
    static MessageBoxHook installed;
    return installed;
}

QMessageBox::Icon iconFor(UINT flags)
{
    // The mask keeps just the icon bits, so other flags do not affect the choice.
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
    auto box = std::make_unique<QMessageBox>(iconFor(flags),
        fromWindows1252(caption ? caption : kDefaultCaption), fromWindows1252(text ? text : ""),
        QMessageBox::Ok, target ? target->ownerWidget() : nullptr);
    // Otherwise Qt could take text that looks like markup for rich text.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

int showMessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    if (hook()) {
        MessageBoxRequest request { owner, text ? text : "", std::nullopt, flags };
        // A null caption stays unset, so the hook can tell it from a caption that reads "Error".
        if (caption)
            request.caption = caption;
        return hook()(request);
    }
    // The temporary owner keeps the box alive until exec returns, then destroys it.
    createMessageBox(owner, text, caption, flags)->exec();
    return IDOK;
}

void setMessageBoxHook(MessageBoxHook replacement) { hook() = std::move(replacement); }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags)
{
    return showMessageBox(owner, text, caption, flags);
}
