#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_widget.h"
#include "platform/vcl/guard.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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

// A QGroupBox places its children relative to its own top-left corner, as the framework does.
class GroupBoxWidget : public QGroupBox, public ControlWidget {
public:
    QWidget* widget() override { return this; }
    void showCaption(const QString& caption) override { setTitle(caption); }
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
