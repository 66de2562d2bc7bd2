// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/application.h"

#include "platform/text/qt_text.h"
#include "platform/vcl/application_internal.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/x11_put_connection.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_target.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMainWindow>

#include <memory>

TApplication* Application = nullptr;

namespace {

// The file name, without ".desktop", of the program's desktop entry (data/).
constexpr const char* kDesktopEntryId = "io.github.spectrumanalysis.SpectrumAnalysis";

// The application's own handle: it owns the message boxes, which sit over the main form.
class ApplicationWindow : public WindowTarget {
public:
    QWidget* ownerWidget() const override
    {
        return Application && Application->MainForm() ? Application->MainForm()->window() : nullptr;
    }
};

struct ApplicationState {
    AnsiString title;
    ApplicationWindow window;
    HWND handle = nullptr;
    TForm* mainForm = nullptr;
    bool running = false;
};

// The state of the one application object, for the forms' notifications.
ApplicationState* current = nullptr;

} // namespace

struct TApplication::State : ApplicationState { };

TApplication::TApplication()
    : TComponent(nullptr)
    , Title([this] { return state_->title; },
          [this](const AnsiString& value) {
              state_->title = value;
              // Other parts of the platform (the sound server's client name) read it from Qt. The
              // application name, not the display name, so that window titles stay as they are.
              QCoreApplication::setApplicationName(fromWindows1252(value));
          })
    , Handle([this] { return state_->handle; })
    , state_(new State)
{
    state_->handle = registerWindow(state_->window);
    current = state_;
}

TApplication::~TApplication()
{
    current = nullptr;
    unregisterWindow(state_->handle);
    delete state_;
}

// The executable's main icon, embedded as a Qt resource by the program's build: every window and
// message box of the application carries it. The desktop entry's id names the program to the
// desktop (a Wayland compositor's app id, the X11 class's hint), so that docks and switchers
// show the entry's name and icon rather than the executable's name.
void TApplication::Initialize()
{
    const QString iconPath = QStringLiteral(":/icons/main.svg");
    if (QFile::exists(iconPath))
        QApplication::setWindowIcon(QIcon(iconPath));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryId));
}

TForm* TApplication::MainForm() const { return state_->mainForm; }

void TApplication::adoptForm(TForm* form)
{
    if (!state_->mainForm)
        state_->mainForm = form;
}

void TApplication::Run()
{
    if (!state_->mainForm)
        return;
    state_->mainForm->Show();
    state_->running = true;
    QApplication::exec();
    state_->running = false;
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The event loop sends the panels' pixels before it waits; this one does not wait.
    X11PutConnection::flushCurrent();
}

void TApplication::ShowException(const Exception* exception)
{
    showMessageBox(state_->handle, exception ? exception->Message.c_str() : "",
        state_->title.c_str(), MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const char* text, const char* caption, int flags)
{
    return showMessageBox(state_->handle, text, caption, static_cast<UINT>(flags));
}

void formClosed(const TForm* form)
{
    if (current && current->mainForm == form && current->running)
        QCoreApplication::quit();
}

void formDestroyed(const TForm* form)
{
    if (current && current->mainForm == form)
        current->mainForm = nullptr;
}

void showHandlerException(const Exception& exception)
{
    if (Application)
        Application->ShowException(&exception);
}

struct ApplicationScope::State {
    std::unique_ptr<QApplication> qt;
};

ApplicationScope::ApplicationScope(int& argc, char** argv)
    : state_(new State { std::make_unique<QApplication>(argc, argv) })
{
    // Windows close through their forms; the loop ends when the main form closes, not when Qt
    // sees no window left.
    QApplication::setQuitOnLastWindowClosed(false);
    beginMessageDelivery();
    Application = new TApplication;
}

ApplicationScope::~ApplicationScope()
{
    delete Application;
    Application = nullptr;
    endMessageDelivery();
    delete state_;
}
