/*
 * Wraps Qt frames, buttons, radio groups and a timer as toolkit components and passes their
 * signals on as events. Button clicks and timer ticks fire directly with the event-loop origin,
 * while a radio choice first asks changeOrigin() and goes through react(). The radio group
 * recreates its buttons whenever items or columns change, and a button's id is its item index. The
 * timer's setters all end in update(), which starts or stops the QTimer.
 */
#include "vcl/ExtCtrls.h"

#include <QGridLayout>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace vcl {

Panel::Panel(QWidget* parent, const QString& name, Component* owner) : QFrame(parent), Control(this, owner, name)
{
    setFrameShape(QFrame::NoFrame);
    watchMouse(this);
}

Bevel::Bevel(QWidget* parent, const QString& name, TBevelShape shape, Component* owner)
    : QFrame(parent), Control(this, owner, name)
{
    SetShape(shape);
}

void Bevel::SetShape(TBevelShape shape)
{
    switch (shape) {
    case bsBox:
    case bsFrame: setFrameShape(QFrame::Box); break;
    case bsTopLine:
    case bsBottomLine: setFrameShape(QFrame::HLine); break;
    case bsLeftLine:
    case bsRightLine: setFrameShape(QFrame::VLine); break;
    }
    setFrameShadow(QFrame::Sunken);
}

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption, Component* owner)
    : QToolButton(parent), Control(this, owner, name)
{
    // Without a focus policy a click leaves the keyboard focus in the control the user was in.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setText(caption);
    watchMouse(this, Clicks::Ignore);
    connect(this, &QToolButton::clicked, this, [this] { fire(OnClick, Origin::EventLoop); });
}

void SpeedButton::SetGlyph(const QIcon& glyph)
{
    // The style depends on the caption at this moment, so set the text before the glyph.
    setIcon(glyph);
    if (glyph.isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

// ---------------------------------------------------------------- radio groups

CustomRadioGroup::CustomRadioGroup(QWidget* parent, const QString& name, Component* owner)
    : QGroupBox(parent), Control(this, owner, name)
{
    grid_ = new QGridLayout(this);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        // A change of choice toggles two buttons, one off and one on; ignoring the off half gives
        // one event per choice. Toggles made while rebuild() restores the selection are ignored
        // too.
        if (!on || rebuilding_) return;
        const Origin o = changeOrigin();
        react(o, [&] { itemChosenBy(o); });
    });
}

void CustomRadioGroup::SetItems(const QStringList& items)
{
    items_ = items;
    rebuild();
}

void CustomRadioGroup::SetColumns(int n)
{
    columns_ = n < 1 ? 1 : n;
    rebuild();
}

void CustomRadioGroup::rebuild()
{
    // The selection lives only in the checked button, so it has to be read before the buttons are
    // deleted.
    const int keep = ItemIndex();
    rebuilding_ = true;
    for (QAbstractButton* b : group_.buttons()) {
        group_.removeButton(b);
        delete b;
    }
    const int n = int(items_.size());
    // Rounds up, so 7 items in 3 columns need 3 rows. Items run down each column first: item 4
    // lands in row 1, column 1, and item 6 in row 0, column 2.
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items_[i], this);
        b->setObjectName(u"%1_%2"_s.arg(objectName()).arg(i));
        group_.addButton(b, i);
        grid_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        b->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly_);
        b->setFocusPolicy(readOnly_ ? Qt::NoFocus : Qt::StrongFocus);
    }
    // The selection is kept by position, not by text; if the new list is too short for it, nothing
    // is checked.
    if (keep >= 0 && keep < n) group_.button(keep)->setChecked(true);
    rebuilding_ = false;
}

int CustomRadioGroup::ItemIndex() const
{
    return group_.checkedId();
}

void CustomRadioGroup::SetItemIndex(int index)
{
    Setting s(this);
    if (index >= 0 && index < int(items_.size())) {
        group_.button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* b = group_.checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one step. Only an off toggle results, so clearing the choice does not fire OnClick.
        group_.setExclusive(false);
        b->setChecked(false);
        group_.setExclusive(true);
    }
}

QRadioButton* CustomRadioGroup::Buttons(int index) const
{
    // The cast holds because rebuild() puts only QRadioButtons in the group; an index without a
    // button gives null.
    return static_cast<QRadioButton*>(group_.button(index));
}

void CustomRadioGroup::SetReadOnly(bool r)
{
    // The buttons stay enabled and keep their normal look, refusing only mouse and focus. The flag
    // is kept so that rebuild() can apply it to new buttons.
    readOnly_ = r;
    for (QAbstractButton* b : group_.buttons()) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents, r);
        b->setFocusPolicy(r ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void CustomRadioGroup::itemChosenBy(Origin origin)
{
    fire(OnClick, origin);
}

// ---------------------------------------------------------------- Timer

Timer::Timer(Component* owner, const QString& name, int interval)
    : QObject(owner ? owner->qobject() : nullptr), Component(owner, name, this), interval_(interval)
{
    connect(&timer_, &QTimer::timeout, this, [this] { fire(OnTimer, Origin::EventLoop); });
    update();
}

void Timer::SetInterval(int ms)
{
    interval_ = ms;
    update();
}

void Timer::SetEnabled(bool e)
{
    enabled_ = e;
    update();
}

void Timer::update()
{
    // Starting a running QTimer begins a full new period, so setting even the same interval delays
    // the next tick. Zero must stop it here, since a QTimer with interval 0 fires on every pass of
    // the event loop.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

}  // namespace vcl
