// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/form.h"

#include "platform/vcl/application_internal.h"
#include "platform/vcl/form_window.h"
#include "platform/vcl/guard.h"

#include <QLayout>
#include <QMenuBar>

#include <algorithm>

namespace {

FormWindow& windowOf(const TForm& form) { return *static_cast<FormWindow*>(form.window()); }

// Lays the window out now: a hidden window is not laid out by events, yet the client size must
// be right at once.
void relayout(FormWindow& window)
{
    window.layout()->invalidate();
    window.layout()->activate();
}

// Takes the menu bar out of the window without deleting it: it belongs to its TMainMenu.
void removeMenuBar(FormWindow& window)
{
    QWidget* bar = window.menuWidget();
    if (!bar)
        return;
    window.layout()->setMenuBar(nullptr);
    bar->setParent(nullptr);
}

} // namespace

struct TForm::State {
    TForm& form;
    TMainMenu* menu = nullptr;
    bool shownBefore = false;
    // The client size OnResize last saw (or would have seen, while unassigned).
    QSize reportedClientSize;

    FormWindow& window() const { return windowOf(form); }
    QSize clientSize() const { return window().centralWidget()->size(); }

    void reportClientSize(bool always)
    {
        const QSize size = clientSize();
        if (size == reportedClientSize && !always)
            return;
        reportedClientSize = size;
        if (form.OnResize)
            runGuarded([this] { form.OnResize(&form); });
    }

    // Sizes the window so that its client area gets the wanted size; the menu bar's height may
    // depend on the width, so a second pass corrects for it.
    void setClientSize(QSize wanted)
    {
        constexpr int kPasses = 2;
        wanted = wanted.expandedTo(QSize(0, 0));
        FormWindow& w = window();
        relayout(w);
        for (int pass = 0; pass < kPasses && clientSize() != wanted; ++pass) {
            w.resize(w.size() + wanted - clientSize());
            relayout(w);
        }
        reportClientSize(false);
    }

    void setMenu(TMainMenu* value)
    {
        if (value == menu)
            return;
        FormWindow& w = window();
        relayout(w);
        const QSize client = clientSize();
        removeMenuBar(w);
        menu = value;
        if (menu) {
            w.setMenuBar(menu->menuBar());
            menu->menuBar()->show();
        }
        setClientSize(client);
    }

    // The window is asked to close: OnClose decides.
    bool closeRequested()
    {
        TCloseAction action = caHide;
        const bool handled = runGuarded([&] {
            if (form.OnClose)
                form.OnClose(&form, action);
        });
        if (!handled || action == caNone)
            return false;
        if (action == caMinimize) {
            window().showMinimized();
            return false;
        }
        formClosed(&form);
        return true;
    }
};

TFont::TFont(TForm& form)
    : Name([&form] { return windowOf(form).font.name; },
        [&form](const AnsiString& value) {
            windowOf(form).font.name = value;
            windowOf(form).applyFont();
        })
    , Height([&form] { return windowOf(form).font.height; },
          [&form](int value) {
              windowOf(form).font.height = value;
              windowOf(form).applyFont();
          })
    , Color([&form] { return windowOf(form).font.colour; },
          [&form](TColor value) {
              windowOf(form).font.colour = value;
              windowOf(form).applyFont();
          })
{
}

TForm::TForm(TComponent* owner)
    : TWinControl(owner, new FormWindow)
    , ClientWidth([this] { return formState_->clientSize().width(); },
          [this](int value) {
              formState_->setClientSize({ value, formState_->clientSize().height() });
          })
    , ClientHeight([this] { return formState_->clientSize().height(); },
          [this](int value) {
              formState_->setClientSize({ formState_->clientSize().width(), value });
          })
    , Menu([this] { return formState_->menu; },
          [this](TMainMenu* value) { formState_->setMenu(value); })
    , Font(nullptr)
    , formState_(new State { *this, nullptr, false, QSize() })
{
    Font = new TFont(*this);
    FormWindow& w = windowOf(*this);
    relayout(w);
    formState_->reportedClientSize = formState_->clientSize();
    w.clientResized = [this] { formState_->reportClientSize(false); };
    w.closeRequested = [this] { return formState_->closeRequested(); };
    w.messageArrived = [this](TMessage& message) { runGuarded([&] { Dispatch(&message); }); };
}

TForm::~TForm()
{
    formDestroyed(this);
    FormWindow& w = windowOf(*this);
    w.clientResized = nullptr;
    w.closeRequested = nullptr;
    w.messageArrived = nullptr;
    removeMenuBar(w);
    delete Font;
    delete formState_;
}

void TForm::Dispatch(void*) { }

void TForm::Show()
{
    FormWindow& w = windowOf(*this);
    if (!formState_->shownBefore) {
        formState_->shownBefore = true;
        relayout(w);
        formState_->reportClientSize(true);
    }
    w.show();
}

void TForm::Close() { windowOf(*this).close(); }

bool TForm::Visible() const { return windowOf(*this).isVisible(); }

QMainWindow* TForm::window() const { return static_cast<FormWindow*>(asControlWidget(widget())); }
