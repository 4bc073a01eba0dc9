/*
 * Adapts Qt widgets to controls whose events run through the shared Control helpers. Constructors
 * hook the Qt signals. Text and check setters open a Setting scope, and the signal handlers that
 * run inside it ask changeOrigin() before OnChange or OnClick is fired, mostly through a virtual
 * hook that derived classes can extend. Combo boxes differ: they listen only to signals Qt sends
 * for the user's actions, so their setters raise no OnChange.
 */
#include "vcl/StdCtrls.h"

#include "vcl/Form.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>

namespace vcl {

// A single & is dropped and a pair gives one: "&Save && Exit" becomes "Save & Exit". An & at the
// very end vanishes.
QString stripAccelerator(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QLabel(parent), Control(this, owner, name)
{
    SetCaption(caption);
    watchMouse(this);
}

void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    // QLabel reads & as a mnemonic only when it has a buddy; without one it would show the
    // character, so it is taken out here.
    setText(hasBuddy_ ? caption : stripAccelerator(caption));
}

void Label::SetFocusControl(Control* control)
{
    setBuddy(control ? control->widget() : nullptr);
    // Set before SetCaption, which reads it to choose between the raw and the stripped caption.
    hasBuddy_ = control != nullptr;
    SetCaption(caption_);
}

// ---------------------------------------------------------------- Button

Button::Button(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QPushButton(parent), Control(this, owner, name)
{
    setText(caption);
    // Enter never picks a default button here.
    setAutoDefault(false);
    setDefault(false);
    watchMouse(this, Clicks::Ignore);
    connect(this, &QPushButton::clicked, this, [this] {
        // The modal result is set before OnClick runs, so the handler can still change it.
        RunHandler(this, [this] {
            if (ModalResult != mrNone)
                if (Form* f = ParentForm()) f->SetModalResult(ModalResult);
            if (OnClick) {
                // The local copy keeps the running handler alive if it assigns OnClick anew.
                const NotifyEvent h = OnClick;
                h(this);
            }
        }, Origin::EventLoop);
    });
}

// Runs the same steps directly instead of through the clicked signal, so they carry Origin::Code
// and not Origin::EventLoop.
void Button::Click()
{
    RunHandler(this, [this] {
        if (ModalResult != mrNone)
            if (Form* f = ParentForm()) f->SetModalResult(ModalResult);
        if (OnClick) {
            const NotifyEvent h = OnClick;
            h(this);
        }
    }, Origin::Code);
}

// ---------------------------------------------------------------- CustomEdit

CustomEdit::CustomEdit(QWidget* parent, const QString& name, Component* owner)
    : QLineEdit(parent), Control(this, owner, name)
{
    watchMouse(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        const Origin o = changeOrigin();
        react(o, [&] { textChangedBy(o); });
    });
}

void CustomEdit::SetText(const QString& text)
{
    Setting s(this);
    setText(text);
}

// 32767 is QLineEdit's default limit and stands for none here: SetMaxLength(0) stores 32767, which
// reads back as 0.
int CustomEdit::MaxLength() const
{
    return maxLength() >= 32767 ? 0 : maxLength();
}

void CustomEdit::SetMaxLength(int n)
{
    setMaxLength(n > 0 ? n : 32767);
}

// Only whether c is null counts; the masking character shown comes from the widget style.
void CustomEdit::SetPasswordChar(QChar c)
{
    setEchoMode(c.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void CustomEdit::textChangedBy(Origin origin)
{
    fire(OnChange, origin);
}

// ---------------------------------------------------------------- CustomMemo

CustomMemo::CustomMemo(QWidget* parent, const QString& name, Component* owner)
    : QPlainTextEdit(parent), Control(this, owner, name)
{
    // Tab leaves the memo, as on the original platform.
    setTabChangesFocus(true);
    watchMouse(viewport());
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText below emits textChanged again; the flag drops that nested call, so one edit
        // gives one notification.
        if (trimming_) return;
        // With a limit of 5, "abcdefg" becomes "abcde". Line feeds count too, and text set by code
        // is cut in the same way.
        if (maxLength_ > 0 && toPlainText().size() > maxLength_) {
            trimming_ = true;
            const QString t = toPlainText().left(maxLength_);
            setPlainText(t);
            // setPlainText leaves the cursor at the start; at the end, typing goes on where the
            // text was cut.
            QTextCursor cur = textCursor();
            cur.movePosition(QTextCursor::End);
            setTextCursor(cur);
            trimming_ = false;
        }
        const Origin o = changeOrigin();
        react(o, [&] { textChangedBy(o); });
    });
}

void CustomMemo::SetText(const QString& text)
{
    Setting s(this);
    setPlainText(text);
}

QStringList CustomMemo::Lines() const
{
    const QString t = toPlainText();
    // Splitting an empty string would give one empty line instead of none. A text "a\n" still
    // gives two lines, "a" and "".
    if (t.isEmpty()) return {};
    return t.split(u'\n');
}

void CustomMemo::SetLines(const QStringList& lines)
{
    SetText(lines.join(u'\n'));
}

void CustomMemo::SetWordWrap(bool w)
{
    setLineWrapMode(w ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool CustomMemo::Modified() const
{
    return document()->isModified();
}

void CustomMemo::SetModified(bool m)
{
    document()->setModified(m);
}

void CustomMemo::textChangedBy(Origin origin)
{
    fire(OnChange, origin);
}

// ---------------------------------------------------------------- check boxes

CustomCheckBox::CustomCheckBox(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QCheckBox(parent), Control(this, owner, name)
{
    setText(caption);
    watchMouse(this, Clicks::Ignore);
    // toggled is sent only on a real change, so SetChecked with the current value runs no OnClick.
    connect(this, &QCheckBox::toggled, this, [this] {
        const Origin o = changeOrigin();
        react(o, [&] { toggledBy(o); });
    });
}

void CustomCheckBox::SetChecked(bool checked)
{
    Setting s(this);
    setChecked(checked);
}

void CustomCheckBox::toggledBy(Origin origin)
{
    fire(OnClick, origin);
}

RadioButton::RadioButton(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QRadioButton(parent), Control(this, owner, name)
{
    setText(caption);
    watchMouse(this, Clicks::Ignore);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button being switched on reports; the one its group switches off stays silent.
        if (on) fire(OnClick, changeOrigin());
    });
}

void RadioButton::SetChecked(bool checked)
{
    Setting s(this);
    setChecked(checked);
}

// ---------------------------------------------------------------- combo boxes

namespace {

// Blocks the user's changes of a read-only combo box.
class ComboGuard : public QObject {
public:
    // The combo box is the guard's QObject parent and deletes it.
    ComboGuard(CustomComboBox* c) : QObject(c), c_(c) { c->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Asked at each event, so SetReadOnly works at once without removing the filter. Returning
        // true swallows the event.
        if (!c_->ReadOnly()) return false;
        switch (e->type()) {
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Keys that would move the choice or open the list; others, such as Tab, pass, so the
            // focus can still leave.
            return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
                   k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Space || k == Qt::Key_F4;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    CustomComboBox* c_;
};

}  // namespace

CustomComboBox::CustomComboBox(QWidget* parent, const QString& name, Component* owner)
    : QComboBox(parent), Control(this, owner, name)
{
    // Enter in the edit part must not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    new ComboGuard(this);
    // Qt sends activated for the user's choice only, not for setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] {
        if (!readOnly_) react(Origin::EventLoop, [this] { changedByUser(); });
    });
    SetStyle(csDropDown);
}

void CustomComboBox::SetStyle(TComboBoxStyle s)
{
    Setting guard(this);
    const QString text = currentText();
    setEditable(s == csDropDown);
    // Going from list to drop-down creates a new line edit, so the read-only state, mouse watch,
    // typing signal and text must be put on it. Unlike textChanged, textEdited ignores setText.
    if (QLineEdit* le = lineEdit()) {
        le->setReadOnly(readOnly_);
        watchMouse(le);
        connect(le, &QLineEdit::textEdited, this, [this] { react(Origin::EventLoop, [this] { changedByUser(); }); });
        le->setText(text);
    } else if (!watchingSelf_) {
        // The combo box itself outlives style changes, so it is watched only once.
        watchingSelf_ = true;
        watchMouse(this);
    }
}

QStringList CustomComboBox::Items() const
{
    QStringList l;
    for (int i = 0; i < count(); ++i) l << itemText(i);
    return l;
}

void CustomComboBox::SetItems(const QStringList& items)
{
    Setting s(this);
    const QString text = currentText();
    QStringList l = items;
    if (sorted_) std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    clear();
    addItems(l);
    if (isEditable()) {
        // Choosing an item writes its text into the edit, so the saved text goes back afterwards,
        // even when no item matches it.
        setCurrentIndex(findText(text));
        setEditText(text);
    } else {
        // Qt chooses the first item when an empty list is filled; this leaves none chosen.
        setCurrentIndex(-1);
    }
}

void CustomComboBox::AddItem(const QString& item)
{
    QStringList l = Items();
    l << item;
    SetItems(l);
}

void CustomComboBox::ClearItems()
{
    SetItems({});
}

void CustomComboBox::SetSorted(bool s)
{
    sorted_ = s;
    // Turning sorting off keeps the present order.
    if (s) SetItems(Items());
}

void CustomComboBox::SetItemIndex(int index)
{
    Setting s(this);
    // An index past the last item counts as none.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (index < 0 && isEditable()) setEditText({});
}

void CustomComboBox::SetText(const QString& text)
{
    Setting s(this);
    // Case is ignored: with an item "Abc", the text "ABC" chooses it, though a drop-down still
    // shows "ABC". A list style keeps its choice when nothing matches.
    const int i = findText(text, Qt::MatchFixedString);
    if (isEditable()) {
        setCurrentIndex(i);
        setEditText(text);
    } else if (i >= 0) {
        setCurrentIndex(i);
    }
}

void CustomComboBox::SetReadOnly(bool r)
{
    // ComboGuard and the activated handler read this flag; typing is stopped by the line edit's
    // own one.
    readOnly_ = r;
    if (QLineEdit* le = lineEdit()) le->setReadOnly(r);
}

void CustomComboBox::changedByUser()
{
    fire(OnChange, Origin::EventLoop);
}

// ---------------------------------------------------------------- GroupBox

GroupBox::GroupBox(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QGroupBox(parent), Control(this, owner, name)
{
    setTitle(caption);
    watchMouse(this);
}

}  // namespace vcl
