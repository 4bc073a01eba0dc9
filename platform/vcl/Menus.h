#pragma once
// Pop-up menus and their items. An item's shortcut is matched by the form's
// key handling (not by Qt's shortcut map, which cannot tell two Enter items
// of different menus apart): the menu of the focused control wins over the
// menus of its parents, and a disabled item lets the key pass on. A hidden
// item still answers its shortcut, as on the original platform.

#include "vcl/Component.h"

#include <QAction>
#include <QKeyCombination>
#include <QMenu>
#include <vector>

namespace vcl {

// A shortcut: key and modifiers; a default-constructed one is none.
using TShortCut = QKeyCombination;
TShortCut ShortCut(int key, ShiftState shift = Qt::NoModifier);
// "Esc", "Enter", "F3", "Ins", "Del", "Ctrl+S", "Alt+Enter", "Ctrl+Del"...;
// none for an empty or unknown text.
TShortCut TextToShortCut(const QString& text);
QString ShortCutToText(TShortCut shortCut);
bool isNoShortCut(TShortCut shortCut);

class PopupMenu;

class MenuItem : public QAction, public Component {
public:
    // Adds the item to `menu` (or under `parentItem`); the owner is the menu's owner.
    MenuItem(PopupMenu* menu, const QString& name, const QString& caption = {}, TShortCut shortCut = {});
    MenuItem(MenuItem* parentItem, const QString& name, const QString& caption = {}, TShortCut shortCut = {});
    ~MenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    // "-" makes a separator; & marks the accelerator.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    // Kept apart from Qt's flags: Qt disables an invisible action, the
    // original keeps its shortcut working.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c);
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& h) { setStatusTip(h); }

    int Count() const { return int(items_.size()); }
    MenuItem* Items(int index) const { return items_.at(size_t(index)); }
    MenuItem* ParentItem() const { return parentItem_; }
    PopupMenu* Menu() const { return menu_; }

    NotifyEvent OnClick;
    // Fires OnClick (errors travel to a calling handler).
    void Click();

    // This item or a sub-item with the shortcut, enabled along the way; nullptr when none.
    MenuItem* findShortCut(TShortCut shortCut);

private:
    friend class PopupMenu;
    void init(const QString& caption, TShortCut shortCut);
    void updateText();
    QMenu* subMenu();

    PopupMenu* menu_ = nullptr;
    MenuItem* parentItem_ = nullptr;
    QString caption_;
    TShortCut shortCut_{};
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<MenuItem*> items_;
};

class PopupMenu : public QMenu, public Component {
public:
    // parent: the form (or control) the menu lives in; the owner defaults to the
    // parent's component.
    PopupMenu(QWidget* parent, const QString& name, Component* owner = nullptr);
    ~PopupMenu() override;
    const char* ClassName() const override { return "TPopupMenu"; }

    int Count() const { return int(items_.size()); }
    MenuItem* Items(int index) const { return items_.at(size_t(index)); }
    // Clicks the enabled item with this shortcut; false when there is none.
    bool IsShortCut(TShortCut shortCut);
    void Popup(const QPoint& globalPos);

    NotifyEvent OnPopup;

private:
    friend class MenuItem;
    std::vector<MenuItem*> items_;
};

}  // namespace vcl
