// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/menu.h"

#include "platform/text/qt_text.h"
#include "platform/vcl/guard.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// The menu bar whose menus are this item's children: set for the Items of a TMainMenu.
QMenuBar* barOf(const TMenuItem* item)
{
    const auto* mainMenu = dynamic_cast<const TMainMenu*>(item->Owner());
    return mainMenu && mainMenu->Items == item ? mainMenu->menuBar() : nullptr;
}

} // namespace

// An item is a QAction while it has no children and a QMenu once it has, or when it sits on a
// menu bar. The Checked state lives here; Qt's check marks only mirror it.
struct TMenuItem::State {
    explicit State(TMenuItem& item)
        : self(item)
    {
    }

    TMenuItem& self;
    AnsiString caption;
    bool checked = false;
    bool radio = false;
    int groupIndex = 0;
    TMenuBreak menuBreak = mbNone;
    TMenuItem* parent = nullptr;
    std::vector<TMenuItem*> children;
    std::unique_ptr<QAction> plain = std::make_unique<QAction>();
    std::unique_ptr<QMenu> menu;
    // Stands before the item for mbBarBreak: the desktop's menus have no columns.
    std::unique_ptr<QAction> separator;
    // The exclusive groups of this item's radio children, by GroupIndex; they draw the bullets.
    std::map<int, std::unique_ptr<QActionGroup>> groups;

    QAction* action() const { return menu ? menu->menuAction() : plain.get(); }

    // Where the children's actions go; null for an item without children that is not a root.
    QWidget* container() const
    {
        if (QMenuBar* bar = barOf(&self))
            return bar;
        return menu.get();
    }

    void ensureMenu()
    {
        if (menu)
            return;
        menu = std::make_unique<QMenu>();
        menu->setTitle(fromWindows1252(caption));
        if (QWidget* holder = parent ? parent->state_->container() : nullptr) {
            holder->insertAction(plain.get(), menu->menuAction());
            holder->removeAction(plain.get());
        }
    }

    void setCaption(const AnsiString& value)
    {
        caption = value;
        plain->setText(fromWindows1252(caption));
        if (menu)
            menu->setTitle(fromWindows1252(caption));
    }

    void showCheck()
    {
        plain->setCheckable(radio || checked);
        plain->setChecked(checked);
    }

    // Radio items of one parent with the same GroupIndex: at most one of them is checked.
    bool sameGroup(const TMenuItem* other) const
    {
        return other != &self && other->state_->radio && other->state_->groupIndex == groupIndex;
    }

    void setChecked(bool value)
    {
        if (value == checked)
            return;
        if (value && radio && parent)
            for (TMenuItem* sibling : parent->state_->children)
                if (sameGroup(sibling) && sibling->state_->checked) {
                    sibling->state_->checked = false;
                    sibling->state_->showCheck();
                }
        checked = value;
        showCheck();
    }

    void joinGroup()
    {
        if (QActionGroup* current = plain->actionGroup())
            current->removeAction(plain.get());
        if (radio && parent) {
            auto& group = parent->state_->groups[groupIndex];
            if (!group) {
                group = std::make_unique<QActionGroup>(nullptr);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(plain.get());
        }
        showCheck();
    }

    void placeSeparator()
    {
        QWidget* holder = parent ? parent->state_->container() : nullptr;
        if (menuBreak != mbBarBreak || !qobject_cast<QMenu*>(holder)) {
            separator.reset();
            return;
        }
        if (!separator) {
            separator = std::make_unique<QAction>();
            separator->setSeparator(true);
        }
        holder->insertAction(action(), separator.get());
    }

    // Chosen in the menu. Qt has already toggled the check mark of a checkable action; the
    // item's own state decides, and only its OnClick changes it.
    void chosen()
    {
        if (parent)
            for (TMenuItem* sibling : parent->state_->children)
                sibling->state_->showCheck();
        else
            showCheck();
        self.Click();
    }
};

TMenuItem::TMenuItem(TComponent* owner)
    : TComponent(owner)
    , Caption([this] { return state_->caption; },
          [this](const AnsiString& value) { state_->setCaption(value); })
    , Checked([this] { return state_->checked; }, [this](bool value) { state_->setChecked(value); })
    , RadioItem([this] { return state_->radio; },
          [this](bool value) {
              state_->radio = value;
              state_->joinGroup();
          })
    , GroupIndex([this] { return state_->groupIndex; },
          [this](int value) {
              state_->groupIndex = value;
              state_->joinGroup();
          })
    , Break([this] { return state_->menuBreak; },
          [this](TMenuBreak value) {
              state_->menuBreak = value;
              state_->placeSeparator();
          })
    , state_(new State(*this))
{
    QAction* plain = state_->plain.get();
    QObject::connect(plain, &QAction::triggered, plain, [this] { state_->chosen(); });
}

TMenuItem::~TMenuItem()
{
    if (state_->parent) {
        auto& siblings = state_->parent->state_->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    for (TMenuItem* child : state_->children)
        child->state_->parent = nullptr;
    for (auto& [index, group] : state_->groups)
        for (QAction* member : group->actions())
            group->removeAction(member);
    delete state_;
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item->state_->parent)
        return;
    if (barOf(this))
        item->state_->ensureMenu();
    else
        state_->ensureMenu();
    item->state_->parent = this;
    state_->children.push_back(item);
    state_->container()->addAction(item->state_->action());
    item->state_->joinGroup();
    item->state_->placeSeparator();
    if (item->state_->checked) {
        item->state_->checked = false;
        item->state_->setChecked(true);
    }
}

void TMenuItem::Click()
{
    if (OnClick)
        runGuarded([this] { OnClick(this); });
}

int TMenuItem::Count() const { return static_cast<int>(state_->children.size()); }

TMenuItem* TMenuItem::Items(int index) const
{
    return index >= 0 && index < Count() ? state_->children[static_cast<std::size_t>(index)]
                                         : nullptr;
}

TMenuItem* TMenuItem::Parent() const { return state_->parent; }

QAction* TMenuItem::action() const { return state_->action(); }

QMenu* TMenuItem::menu() const { return state_->menu.get(); }

struct TMainMenu::State {
    // Installed in a form, the bar is a child of the form's window; the form hands it back
    // before its window goes, so it is always this menu's to delete.
    QPointer<QMenuBar> bar;
};

TMainMenu::TMainMenu(TComponent* owner)
    : TComponent(owner)
    , Items(nullptr)
    , state_(new State { new QMenuBar })
{
    // The bar belongs inside the window on every desktop, as the form's client size assumes.
    state_->bar->setNativeMenuBar(false);
    Items = new TMenuItem(this);
}

TMainMenu::~TMainMenu()
{
    delete state_->bar;
    delete state_;
}

QMenuBar* TMainMenu::menuBar() const { return state_->bar; }
