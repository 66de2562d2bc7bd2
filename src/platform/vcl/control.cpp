// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/control.h"

#include "platform/text/qt_text.h"
#include "platform/vcl/control_widget.h"
#include "platform/windows/window_registry.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The focusable controls among the container's children in the order of their TabOrder; equal
// numbers keep the order the children were added in.
std::vector<QWidget*> tabOrderOf(QWidget* container)
{
    std::vector<std::pair<int, QWidget*>> focusable;
    for (QObject* child : container->children()) {
        ControlWidget* control = asControlWidget(child);
        if (control && control->tabOrder >= 0)
            focusable.emplace_back(control->tabOrder, control->widget());
    }
    std::stable_sort(focusable.begin(), focusable.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> ordered;
    for (const auto& [order, widget] : focusable)
        ordered.push_back(widget);
    return ordered;
}

// The same widgets in the order the window's focus chain visits them now.
std::vector<QWidget*> focusChainOrder(const std::vector<QWidget*>& widgets)
{
    std::vector<QWidget*> visited;
    if (widgets.empty())
        return visited;
    QWidget* window = widgets.front()->window();
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (std::find(widgets.begin(), widgets.end(), w) != widgets.end())
            visited.push_back(w);
    return visited;
}

// Orders the focus chain among the container's children by TabOrder. A widget added to a parent
// joins the end of the window's focus chain, so adding them again in order orders them; Qt 6.4's
// QWidget::setTabOrder cannot move a widget behind the last one of the chain.
void applyTabOrder(QWidget* container)
{
    if (!container)
        return;
    const std::vector<QWidget*> wanted = tabOrderOf(container);
    if (focusChainOrder(wanted) == wanted)
        return;
    for (QWidget* widget : wanted) {
        const QRect geometry = widget->geometry();
        const bool shown = !widget->isHidden();
        widget->setParent(nullptr);
        widget->setParent(container);
        widget->setGeometry(geometry);
        widget->setVisible(shown);
    }
}

// Hands the widgets of other controls inside this one back to their controls as hidden windows
// of their own, so that deleting this widget deletes only what belongs to it. Each control
// deletes its own widget when it is deleted itself.
void releaseChildControls(QWidget* widget)
{
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget)
            continue;
        if (asControlWidget(childWidget))
            childWidget->setParent(nullptr);
        else
            releaseChildControls(childWidget);
    }
}

} // namespace

struct TControl::State {
    QPointer<QWidget> widget;
    ControlWidget* control;
    HWND handle;
    TWinControl* parent = nullptr;
    AnsiString caption;
    TCursor cursor = crDefault;

    // Moves and resizes the widget at once; negative extents count as zero.
    void setGeometry(int left, int top, int width, int height)
    {
        if (!widget)
            return;
        const QSize size = control->allowedSize(QSize(std::max(width, 0), std::max(height, 0)));
        widget->setGeometry(left, top, size.width(), size.height());
        control->geometryChanged();
    }

    void setParent(TWinControl* newParent)
    {
        parent = newParent;
        if (!widget)
            return;
        ControlWidget* parentControl = newParent ? asControlWidget(newParent->widget()) : nullptr;
        QWidget* container = parentControl ? parentControl->clientArea() : nullptr;
        const QRect geometry(widget->x(), widget->y(), widget->width(), widget->height());
        widget->setParent(container);
        widget->setGeometry(geometry);
        if (container) {
            applyTabOrder(container);
            widget->show();
        }
    }

    void setCursor(TCursor value)
    {
        cursor = value;
        if (!widget)
            return;
        if (cursor == crCross)
            widget->setCursor(Qt::CrossCursor);
        else
            widget->unsetCursor();
    }
};

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner)
    , Parent([this] { return state_->parent; },
          [this](TWinControl* value) { state_->setParent(value); })
    , Left([this] { return state_->widget ? state_->widget->x() : 0; },
          [this](int value) {
              const QWidget* w = state_->widget;
              if (w)
                  state_->setGeometry(value, w->y(), w->width(), w->height());
          })
    , Top([this] { return state_->widget ? state_->widget->y() : 0; },
          [this](int value) {
              const QWidget* w = state_->widget;
              if (w)
                  state_->setGeometry(w->x(), value, w->width(), w->height());
          })
    , Width([this] { return state_->widget ? state_->widget->width() : 0; },
          [this](int value) {
              const QWidget* w = state_->widget;
              if (w)
                  state_->setGeometry(w->x(), w->y(), value, w->height());
          })
    , Height([this] { return state_->widget ? state_->widget->height() : 0; },
          [this](int value) {
              const QWidget* w = state_->widget;
              if (w)
                  state_->setGeometry(w->x(), w->y(), w->width(), value);
          })
    , Caption([this] { return state_->caption; },
          [this](const AnsiString& value) {
              state_->caption = value;
              state_->control->showCaption(fromWindows1252(value));
          })
    , Cursor([this] { return state_->cursor; }, [this](TCursor value) { state_->setCursor(value); })
    , Handle([this] { return state_->handle; })
    , state_(new State { widget, asControlWidget(widget), nullptr, nullptr, {}, crDefault })
{
    state_->handle = registerWindow(*state_->control);
}

TControl::~TControl()
{
    unregisterWindow(state_->handle);
    if (state_->widget) {
        releaseChildControls(state_->widget);
        delete state_->widget;
    }
    delete state_;
}

void TControl::Repaint()
{
    if (state_->widget)
        state_->control->repaintNow();
}

QWidget* TControl::widget() const { return state_->widget; }

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner, widget)
    , TabOrder([this] { return asControlWidget(this->widget())->tabOrder; },
          [this](int value) {
              asControlWidget(this->widget())->tabOrder = std::max(value, 0);
              applyTabOrder(this->widget()->parentWidget());
          })
{
    asControlWidget(widget)->tabOrder = 0;
}

TWinControl::~TWinControl() = default;
