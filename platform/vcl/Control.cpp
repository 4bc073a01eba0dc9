/*
 * Ties a component to a real Qt widget, which itself holds the geometry, colours, hint and enabled
 * state that the accessors read and set. Mouse input comes in through an event filter that fires
 * the click handlers or opens the pop-up menu, while Click() takes the same fire path with a code
 * origin. Parent, form and application are found by walking up the widget tree, stopping at the
 * window. react() picks by origin whether a reaction runs as an event handler or as a plain call.
 */
#include "vcl/Control.h"

#include "vcl/ComCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace vcl {

// Mouse clicks and the context menu of one widget of a control.
class ControlEvents : public QObject {
public:
    // The watched widget becomes the QObject parent, so Qt deletes the filter with it and nobody
    // has to keep the pointer. With clicks false, double clicks and the context menu still work.
    ControlEvents(Control* c, QWidget* watched, bool clicks) : QObject(watched), c_(c), clicks_(clicks)
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            // A click counts on release and inside the watched part, so dragging off the widget
            // before letting go cancels it. The enabled state is asked of the whole control, as
            // the watched widget may be an inner part.
            if (clicks_ && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()) &&
                c_->widget()->isEnabled())
                c_->fire(c_->OnClick, Origin::EventLoop);
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && c_->widget()->isEnabled())
                c_->fire(c_->OnDblClick, Origin::EventLoop);
            break;
        case QEvent::ContextMenu:
            if (PopupMenu* m = c_->GetPopupMenu()) {
                m->Popup(static_cast<QContextMenuEvent*>(e)->globalPos());
                // Consumes the event, so that the widget's built-in context menu does not open as
                // well.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    Control* c_;
    bool clicks_;
};

namespace {

// The form a new control belongs to when no owner is given.
Component* defaultOwner(QWidget* self)
{
    for (QWidget* p = self->parentWidget(); p; p = p->parentWidget())
        if (auto* f = dynamic_cast<Form*>(p)) return f;
    return nullptr;
}

}  // namespace

Control::Control(QWidget* self, Component* owner, const QString& name)
    : Component(owner ? owner : defaultOwner(self), name, self), self_(self)
{
    if (auto* tb = dynamic_cast<ToolBar*>(self->parentWidget())) tb->adopt(self);
}

Control::~Control() = default;

Control* Control::Parent() const
{
    // A window can still have a parent widget, such as the form a dialog was opened from, but it
    // does not lie inside it.
    if (self_->isWindow()) return nullptr;
    for (QWidget* p = self_->parentWidget(); p; p = p->parentWidget()) {
        if (auto* c = dynamic_cast<Control*>(p)) return c;
        // Tested after the cast, so the window itself can be the answer but nothing beyond it.
        if (p->isWindow()) break;
    }
    return nullptr;
}

Form* Control::ParentForm() const
{
    return dynamic_cast<Form*>(self_->window());
}

Application* Control::application() const
{
    if (Application* a = Component::application()) return a;
    Form* f = ParentForm();
    // A form is its own ParentForm(); without this comparison it would call itself without end.
    if (f && static_cast<const Control*>(f) != this) return f->application();
    return nullptr;
}

bool Control::Enabled() const
{
    // Qt sets this attribute for an explicit disable and not for one inherited from a parent, so
    // the control's own flag is read.
    return !self_->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool enabled)
{
    self_->setEnabled(enabled);
}

bool Control::Visible() const
{
    if (self_->isWindow()) return self_->isVisible();
    // Qt also reports a child as hidden before its parent is first shown. Unless it was hidden
    // explicitly it counts as visible here.
    return !(self_->isHidden() && self_->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void Control::SetVisible(bool visible)
{
    self_->setVisible(visible);
}

bool Control::Showing() const
{
    return self_->isVisible();
}

QString Control::Hint() const
{
    return self_->toolTip();
}

void Control::SetHint(const QString& hint)
{
    self_->setToolTip(hint);
}

QColor Control::Color() const
{
    return self_->palette().color(self_->backgroundRole());
}

void Control::SetColor(const QColor& color)
{
    QPalette p = self_->palette();
    p.setColor(self_->backgroundRole(), color);
    self_->setPalette(p);
    // Many widgets leave their background to the parent, and the palette colour would not show
    // without this.
    self_->setAutoFillBackground(true);
}

void Control::SetFontColor(const QColor& color)
{
    QPalette p = self_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(g, r, color);
    self_->setPalette(p);
}

void Control::SetCursor(TCursor cursor)
{
    self_->setCursor(QCursor(cursorShape(cursor)));
}

int Control::Left() const { return self_->x(); }
int Control::Top() const { return self_->y(); }
int Control::Width() const { return self_->width(); }
int Control::Height() const { return self_->height(); }
void Control::SetBounds(int left, int top, int width, int height) { self_->setGeometry(left, top, width, height); }
void Control::SetLeft(int v) { self_->move(v, self_->y()); }
void Control::SetTop(int v) { self_->move(self_->x(), v); }
void Control::SetWidth(int v) { self_->resize(v, self_->height()); }
void Control::SetHeight(int v) { self_->resize(self_->width(), v); }

bool Control::CanFocus() const
{
    return self_->isVisible() && self_->isEnabled();
}

bool Control::Focused() const
{
    if (self_->hasFocus()) return true;
    Form* f = ParentForm();
    // The form's active control counts as focused even when Qt's keyboard focus is not on its own
    // widget.
    return f && f->ActiveControl() == this;
}

void Control::SetFocus()
{
    Form* f = ParentForm();
    if (f && static_cast<Control*>(f) != this)
        f->SetActiveControl(this);
    else
        self_->activateWindow();
}

bool Control::TabStop() const
{
    return (self_->focusPolicy() & Qt::TabFocus) != 0;
}

void Control::SetTabStop(bool tabStop)
{
    int p = self_->focusPolicy();
    // Changes the Tab bit alone, so click focus survives: StrongFocus, 11, becomes 10 and goes
    // back to 11.
    p = tabStop ? (p | Qt::TabFocus) : (p & ~Qt::TabFocus);
    self_->setFocusPolicy(Qt::FocusPolicy(p));
}

PopupMenu* Control::GetPopupMenu() const
{
    // popup_ is a QPointer, so a menu that has been destroyed reads as nullptr here.
    return dynamic_cast<PopupMenu*>(popup_.data());
}

void Control::SetPopupMenu(PopupMenu* menu)
{
    popup_ = menu;
}

void Control::Click()
{
    fire(OnClick, Origin::Code);
}

void Control::DoEnter()
{
    if (OnEnter) {
        // The copy keeps the running handler intact if it assigns OnEnter itself.
        const NotifyEvent h = OnEnter;
        h(this);
    }
}

void Control::DoExit()
{
    if (OnExit) {
        const NotifyEvent h = OnExit;
        h(this);
    }
}

void Control::react(Origin origin, const std::function<void()>& body)
{
    if (origin == Origin::EventLoop)
        RunHandler(this, body, Origin::EventLoop);
    else
        body();
}

void Control::watchMouse(QWidget* w, Clicks clicks)
{
    new ControlEvents(this, w, clicks == Clicks::Fire);
}

Control* controlOf(QWidget* w)
{
    // Unlike Parent(), this starts at the widget itself; a null widget skips the loop and gives
    // nullptr.
    for (; w; w = w->parentWidget()) {
        if (auto* c = dynamic_cast<Control*>(w)) return c;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace vcl
