/*
 * Turns shortcuts into text and back, and keeps popup menu items as a tree laid over Qt's own
 * menus and actions. Top-level items are listed in their menu and nested ones in their parent
 * item; these lists serve the shortcut search, while Qt's action lists serve the display. A mouse
 * choice reaches OnClick through QAction's triggered signal, whereas a key press is handed to
 * IsShortCut, which walks the tree and fires OnClick itself. Items and menus clear the pointers to
 * themselves when destroyed, so either may go first.
 */
#include "vcl/Menus.h"

#include "vcl/Control.h"
#include "vcl/Form.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vcl {

namespace {

struct KeyName {
    const char* name;
    int key;
};

// The first name of a key is the one ShortCutToText writes.
const KeyName kKeyNames[] = {
    {"Esc", Qt::Key_Escape},    {"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return},   {"Return", Qt::Key_Return},
    {"Ins", Qt::Key_Insert},    {"Insert", Qt::Key_Insert}, {"Del", Qt::Key_Delete},     {"Delete", Qt::Key_Delete},
    {"Tab", Qt::Key_Tab},       {"Space", Qt::Key_Space},   {"BkSp", Qt::Key_Backspace}, {"Backspace", Qt::Key_Backspace},
    {"Home", Qt::Key_Home},     {"End", Qt::Key_End},       {"PgUp", Qt::Key_PageUp},    {"PgDn", Qt::Key_PageDown},
    {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},      {"Right", Qt::Key_Right},
};

// Case is ignored, and 0 means the name is unknown. The table is tried first, then F1 to F24, then
// a single letter or digit, so "F" alone is the letter while "F5" gives Qt::Key_F1 + 4.
int keyFromName(const QString& name)
{
    for (const KeyName& k : kKeyNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return k.key;
    if (name.size() >= 2 && (name[0] == u'F' || name[0] == u'f')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24) return Qt::Key_F1 + n - 1;
    }
    if (name.size() == 1) {
        const QChar c = name[0].toUpper();
        // Qt's key codes for A-Z and 0-9 equal their character codes, hence the upper-casing
        // above.
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return c.unicode();
    }
    return 0;
}

QString nameOfKey(int key)
{
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return QLatin1String(k.name);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return u"F%1"_s.arg(key - Qt::Key_F1 + 1);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return QString(QChar(key));
    return {};
}

}  // namespace

TShortCut ShortCut(int key, ShiftState shift)
{
    // The keypad's Enter is folded into Return, so both keys match the same shortcut.
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    return QKeyCombination(shift, Qt::Key(key));
}

bool isNoShortCut(TShortCut sc)
{
    return sc.key() == Qt::Key_unknown || sc.key() == 0;
}

// Every part but the last must be a modifier, in any order and case; one unknown part makes the
// whole text no shortcut. "ctrl+shift+del" is read as Ctrl and Shift with Qt::Key_Delete, and
// ShortCutToText writes it back as "Shift+Ctrl+Del".
TShortCut TextToShortCut(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'+');
    if (parts.isEmpty() || text.trimmed().isEmpty()) return {};
    ShiftState shift;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts[i].trimmed();
        if (m.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            shift |= Qt::ControlModifier;
        else if (m.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            shift |= Qt::ShiftModifier;
        else if (m.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            shift |= Qt::AltModifier;
        else
            return {};
    }
    const int key = keyFromName(parts.last().trimmed());
    if (key == 0) return {};
    return ShortCut(key, shift);
}

QString ShortCutToText(TShortCut sc)
{
    if (isNoShortCut(sc)) return {};
    QString t;
    if (sc.keyboardModifiers() & Qt::ShiftModifier) t += QLatin1String("Shift+");
    if (sc.keyboardModifiers() & Qt::ControlModifier) t += QLatin1String("Ctrl+");
    if (sc.keyboardModifiers() & Qt::AltModifier) t += QLatin1String("Alt+");
    return t + nameOfKey(sc.key());
}

// ---------------------------------------------------------------- MenuItem

namespace {

Component* ownerOfMenu(PopupMenu* m)
{
    return m->Owner() ? m->Owner() : m;
}

}  // namespace

MenuItem::MenuItem(PopupMenu* menu, const QString& name, const QString& caption, TShortCut shortCut)
    : QAction(menu), Component(ownerOfMenu(menu), name, this), menu_(menu)
{
    menu->addAction(this);
    menu->items_.push_back(this);
    init(caption, shortCut);
}

MenuItem::MenuItem(MenuItem* parentItem, const QString& name, const QString& caption, TShortCut shortCut)
    : QAction(parentItem),
      Component(parentItem->Owner() ? parentItem->Owner() : parentItem, name, this),
      menu_(parentItem->menu_),
      parentItem_(parentItem)
{
    parentItem->subMenu()->addAction(this);
    parentItem->items_.push_back(this);
    init(caption, shortCut);
}

MenuItem::~MenuItem()
{
    // Children are QObject children of this action, so Qt deletes them after this destructor has
    // run. Without the reset, their own destructors would reach into an items_ that no longer
    // exists.
    for (MenuItem* child : items_) {
        child->parentItem_ = nullptr;
        child->menu_ = nullptr;
    }
    if (parentItem_) {
        auto& v = parentItem_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else if (menu_) {
        auto& v = menu_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void MenuItem::init(const QString& caption, TShortCut shortCut)
{
    caption_ = caption;
    shortCut_ = shortCut;
    updateText();
    QObject::connect(this, &QAction::triggered, this, [this] { fire(OnClick, Origin::EventLoop); });
}

void MenuItem::SetCaption(const QString& caption)
{
    caption_ = caption;
    updateText();
}

void MenuItem::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    updateText();
}

void MenuItem::SetEnabled(bool e)
{
    enabled_ = e;
    setEnabled(e);
}

void MenuItem::SetVisible(bool v)
{
    visible_ = v;
    setVisible(v);
    // Qt ties an action's enabled state to its visibility, so the state kept in enabled_ is
    // applied again after the change.
    setEnabled(enabled_);
}

void MenuItem::SetChecked(bool c)
{
    // Even SetChecked(false) leaves the item checkable, and Qt then toggles the mark when the user
    // picks it.
    setCheckable(true);
    setChecked(c);
}

void MenuItem::updateText()
{
    setSeparator(caption_ == QLatin1String("-"));
    // The shortcut is shown in the menu only; the form's key handling fires it.
    QString t = caption_;
    // QMenu shows what follows a tab in its shortcut column.
    if (!isNoShortCut(shortCut_)) t += u'\t' + ShortCutToText(shortCut_);
    setText(t);
}

QMenu* MenuItem::subMenu()
{
    if (!menu()) setMenu(new QMenu(menu_));
    return menu();
}

void MenuItem::Click()
{
    fire(OnClick, Origin::Code);
}

// Searches depth first, the item before its children. A disabled item hides its whole submenu from
// the search; visibility is not looked at.
MenuItem* MenuItem::findShortCut(TShortCut sc)
{
    if (!enabled_) return nullptr;
    if (!isNoShortCut(shortCut_) && shortCut_ == sc) return this;
    for (MenuItem* child : items_)
        if (MenuItem* found = child->findShortCut(sc)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- PopupMenu

namespace {

Component* menuOwner(QWidget* parent, Component* owner)
{
    if (owner) return owner;
    if (!parent) return nullptr;
    return dynamic_cast<Form*>(parent->window());
}

}  // namespace

PopupMenu::PopupMenu(QWidget* parent, const QString& name, Component* owner)
    : QMenu(parent), Component(menuOwner(parent, owner), name, this)
{
}

PopupMenu::~PopupMenu()
{
    for (MenuItem* item : items_) item->menu_ = nullptr;
    items_.clear();
}

// The first match in menu order wins, and true tells the caller that the key was used. OnClick is
// fired directly, without triggered, so a check mark does not toggle here.
bool PopupMenu::IsShortCut(TShortCut sc)
{
    if (isNoShortCut(sc)) return false;
    const std::vector<MenuItem*> items = items_;
    for (MenuItem* item : items) {
        if (MenuItem* found = item->findShortCut(sc)) {
            found->fire(found->OnClick, Origin::EventLoop);
            return true;
        }
    }
    return false;
}

void PopupMenu::Popup(const QPoint& globalPos)
{
    // Fired before the menu is shown, so a handler can still change its items.
    fire(OnPopup, Origin::EventLoop);
    popup(globalPos);
}

}  // namespace vcl
