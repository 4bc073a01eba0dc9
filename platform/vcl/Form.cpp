#include "vcl/Form.h"

#include "rtl/Exception.h"
#include "rtl/Messages.h"
#include "vcl/Application.h"
#include "vcl/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace vcl {

namespace {

QWidget* ownerWindow(Component* owner)
{
    if (auto* c = dynamic_cast<Control*>(owner)) return c->widget()->window();
    return nullptr;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

}  // namespace

Form::Form(Component* owner, const QString& name)
    : QWidget(ownerWindow(owner), Qt::Window), Control(this, owner, name)
{
    // The form sees its controls' keys first; the application object filter
    // is the one place that gets a key before the focused widget does.
    qApp->installEventFilter(this);
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

Form::~Form()
{
    destroying_ = true;
    disconnect(focusConnection_);
    if (qApp) qApp->removeEventFilter(this);
}

void Form::AfterConstruction()
{
    fireOnce(created_, OnCreate);
}

void Form::BeforeDestruction()
{
    fireOnce(destroyRun_, OnDestroy);
}

QString Form::Caption() const
{
    return windowTitle();
}

void Form::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void Form::SetBorderStyle(TBorderStyle style)
{
    Qt::WindowFlags f = Qt::Window;
    switch (style) {
    case bsNone: f |= Qt::FramelessWindowHint; break;
    case bsToolWindow: f = Qt::Tool; break;
    case bsDialog: f = Qt::Dialog; break;
    case bsSingle:
    case bsSizeable: break;
    }
    const bool visible = isVisible();
    setWindowFlags(f);
    if (visible) QWidget::show();
}

// ---------------------------------------------------------------- showing

QSize Form::sizeToShow()
{
    // The size the window is about to show with: what its layout asks for,
    // unless code sized it, and never under its layout's minimum.
    ensurePolished();
    if (QLayout* l = layout()) l->activate();
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        // Still sized by its layout, as Qt's own show leaves it.
        setAttribute(Qt::WA_Resized, false);
    }
    return frameGeometry().size();
}

void Form::centre()
{
    QRect area;
    QWidget* ownerWin = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenArea = s ? s->availableGeometry() : QRect();
    if (Position == poOwnerFormCenter && ownerWin && ownerWin->isVisible()) {
        area = ownerWin->frameGeometry();
    } else {
        if (!s) return;
        area = screenArea;
    }
    const QSize sz = sizeToShow();
    QPoint at(area.center().x() - sz.width() / 2, area.center().y() - sz.height() / 2);
    // Never with the title bar off the screen.
    if (screenArea.isValid()) {
        at.setX(std::max(screenArea.left(), std::min(at.x(), screenArea.right() + 1 - sz.width())));
        at.setY(std::max(screenArea.top(), std::min(at.y(), screenArea.bottom() + 1 - sz.height())));
    }
    move(at);
}

void Form::showForm()
{
    // A form at its designed position that code never placed opens centred
    // too, rather than wherever the window system puts it (a corner).
    const bool centred = (Position == poScreenCenter || Position == poOwnerFormCenter ||
                          (Position == poDesigned && !testAttribute(Qt::WA_Moved))) &&
                         !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (centred) centre();
    showingFromCode_ = true;
    QWidget::show();
    showingFromCode_ = false;
    if (OnShow) {
        const NotifyEvent h = OnShow;
        const QSize before = frameGeometry().size();
        RunNested(this, [&] {
            h(this);
            // The show handler may have shown or hidden panels: centre what
            // the window has become.
            if (centred && isVisible() && sizeToShow() != before) centre();
        });
    }
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Shown by Qt rather than by Show/ShowModal: OnShow still runs.
    if (!showingFromCode_ && !e->spontaneous()) fire(OnShow, Origin::EventLoop);
}

void Form::Show()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    showForm();
    activateWindow();
    fire(OnActivate, Origin::EventLoop);
}

void Form::Hide()
{
    QWidget::hide();
}

int Form::ShowModal()
{
    if (modal_ || isVisible()) throw rtl::Exception(rtl::msg::VisibleWindowNotModal());
    Application* app = application();
    QPointer<Form> self(this);
    modal_ = true;
    modalEnded_ = false;
    freeAfterModal_ = false;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    // Handlers inside the modal run start a fresh level, as in a nested message loop.
    const int saved = app ? app->enterModalLevel() : 0;
    auto leave = [&] {
        if (app) app->leaveModalLevel(saved);
    };
    try {
        showForm();
    } catch (...) {
        if (self) {
            modal_ = false;
            QWidget::hide();
            setWindowModality(Qt::NonModal);
        }
        leave();
        throw;
    }
    if (self && !modalEnded_) {
        raise();
        activateWindow();
        // Activation is fired here, not left to the window system, so it runs
        // once per showing on every platform (offscreen included).
        fire(OnActivate, Origin::EventLoop);
    }
    try {
        if (self && !modalEnded_) {
            if (app)
                app->modalRunner().Run(*this);
            else
                EventLoopModalRunner().Run(*this);
        }
    } catch (...) {
        // A runner that fails (a test driver) still ends the modal state.
        if (self) {
            modal_ = false;
            QWidget::hide();
            setWindowModality(Qt::NonModal);
        }
        leave();
        throw;
    }
    if (!self) {
        leave();
        return mrCancel;
    }
    const int result = modalResult_;
    modal_ = false;
    QWidget::hide();
    setWindowModality(Qt::NonModal);
    leave();
    if (freeAfterModal_) Release();
    return result;
}

void Form::SetModalResult(int result)
{
    modalResult_ = result;
    if (!modal_ || modalEnded_ || result == mrNone) return;
    Application* app = application();
    if (app && app->handlerDepth() > 0)
        app->deferModalCheck(this);
    else
        checkModalEnd();
}

void Form::checkModalEnd()
{
    if (!modal_ || modalEnded_ || modalResult_ == mrNone || closing_) return;
    TCloseAction action = caNone;
    closing_ = true;
    const bool ok = RunHandler(this, [&] { action = askClose(); }, Origin::EventLoop);
    closing_ = false;
    if (!ok || action == caNone) {
        modalResult_ = mrNone;
        return;
    }
    if (action == caFree) freeAfterModal_ = true;
    modalEnded_ = true;
    if (onModalEnded) {
        const auto hook = onModalEnded;
        hook();
    }
}

bool Form::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        const CloseQueryEvent h = OnCloseQuery;
        h(this, canClose);
    }
    return canClose;
}

TCloseAction Form::askClose()
{
    if (!CloseQuery()) return caNone;
    TCloseAction action = caHide;
    if (OnClose) {
        const CloseEvent h = OnClose;
        h(this, action);
    }
    return action;
}

void Form::Close()
{
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (closing_) return;   // Close() from the form's own close handlers
    closing_ = true;
    struct Fim { bool& f; ~Fim() { f = false; } } fim{closing_};
    switch (askClose()) {
    case caNone: break;
    case caHide: Hide(); break;
    case caFree: Hide(); Release(); break;
    case caMinimize: showMinimized(); break;
    }
}

void Form::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (destroying_) return;
    if (modal_) {
        RunHandler(this, [&] { SetModalResult(mrCancel); }, Origin::EventLoop);
        return;
    }
    TCloseAction action = caNone;
    const bool ok = RunHandler(this, [&] { action = askClose(); }, Origin::EventLoop);
    if (!ok) return;
    switch (action) {
    case caNone: break;
    case caHide: e->accept(); break;
    case caFree: e->accept(); Release(); break;
    case caMinimize: showMinimized(); break;
    }
}

void Form::Release()
{
    if (released_) return;
    released_ = true;
    QMetaObject::invokeMethod(this, [this] { Free(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- focus

Control* Form::ActiveControl() const
{
    QWidget* fw = focusWidget();
    if (!fw) return nullptr;
    Control* c = controlOf(fw);
    return c == static_cast<const Control*>(this) ? nullptr : c;
}

void Form::SetActiveControl(Control* control)
{
    if (control == this) control = nullptr;
    Control* current = ActiveControl();
    if (current == control) {
        if (control && !control->widget()->hasFocus() && isActiveWindow()) control->widget()->setFocus();
        return;
    }
    if (current) {
        bool ok = false;
        try {
            ok = RunHandler(current, [current] { current->DoExit(); }, Origin::Code);
        } catch (...) {
            // The control keeps the focus while its value is wrong.
            entered_ = current->widget();
            throw;
        }
        if (!ok) {
            entered_ = current->widget();
            return;
        }
    }
    entered_ = control ? control->widget() : nullptr;
    if (control) {
        control->widget()->setFocus(Qt::OtherFocusReason);
        RunHandler(control, [control] { control->DoEnter(); }, Origin::Code);
    } else if (QWidget* fw = focusWidget()) {
        fw->clearFocus();
    }
}

void Form::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    if (destroying_ || !now || now->window() != this) return;
    Control* next = controlOf(now);
    if (next == static_cast<Control*>(this)) next = nullptr;
    Control* left = entered_ ? controlOf(entered_.data()) : nullptr;
    if (left == static_cast<Control*>(this)) left = nullptr;
    // A move made by SetActiveControl, or the focus coming back to the window.
    if (next == left) return;
    if (left) {
        const bool ok = RunHandler(left, [left] { left->DoExit(); }, Origin::EventLoop);
        if (!ok) {
            if (QWidget* back = left->widget()) back->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    entered_ = next ? next->widget() : nullptr;
    if (next) RunHandler(next, [next] { next->DoEnter(); }, Origin::EventLoop);
}

Control* Form::FindNextControl(Control* current, TabDirection direction) const
{
    const bool forward = direction == TabDirection::Forward;
    QList<Control*> order;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || w->focusProxy()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisibleTo(const_cast<Form*>(this)) || !w->isEnabled()) continue;
        Control* c = controlOf(w);
        if (!c || c == static_cast<const Control*>(this) || order.contains(c)) continue;
        order.append(c);
    }
    if (order.isEmpty()) return nullptr;
    const int i = current ? int(order.indexOf(current)) : -1;
    if (i < 0) return forward ? order.first() : order.last();
    const int n = int(order.size());
    return order.at(((forward ? i + 1 : i - 1) % n + n) % n);
}

void Form::SelectNext(TabDirection direction)
{
    Control* current = ActiveControl();
    Control* next = FindNextControl(current, direction);
    if (next && next != current) SetActiveControl(next);
}

// ---------------------------------------------------------------- keys

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
    if (synthesizing_ || destroying_ || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    if (t == QEvent::KeyRelease) {
        lastKey_ = nullptr;
        return false;
    }
    // An ignored key travels up the parents: it was dispatched already.
    if (e == lastKey_ && lastKeyTarget_ && lastKeyTarget_ != w && w->isAncestorOf(lastKeyTarget_)) return false;
    lastKey_ = e;
    lastKeyTarget_ = w;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (dispatchKey(w, ke)) {
        ke->accept();
        return true;
    }
    return false;
}

bool Form::dispatchKey(QWidget* target, QKeyEvent* ke)
{
    QPointer<QWidget> guard(target);
    Control* c = controlOf(target);
    if (!c || c == static_cast<Control*>(this)) {
        Control* a = ActiveControl();
        c = a ? a : this;
    }
    int key = ke->key();
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    const ShiftState shift =
        ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    // 0. Esc drops a change the focused control could not write, then goes on
    // as usual (closing the window, cancelling the record).
    if (key == Qt::Key_Escape && !shift && c != static_cast<Control*>(this)) {
        RunHandler(c, [c] { c->CancelInvalidChange(); }, Origin::EventLoop);
        if (!guard) return true;
    }

    // 1. Pop-up menu shortcuts: the focused control's menu first, then its parents'.
    if (!isModifierKey(key)) {
        const TShortCut sc = ShortCut(key, shift);
        for (Control* p = c; p;) {
            if (PopupMenu* m = p->GetPopupMenu())
                if (m->IsShortCut(sc)) return true;
            if (p == static_cast<Control*>(this)) break;
            Control* up = p->Parent();
            p = up ? up : this;
        }
    }

    // 2. Key down: the form first when it previews keys.
    auto keyDown = [&](Control* who) {
        if (!who->OnKeyDown) return false;
        const KeyEvent h = who->OnKeyDown;
        const bool ok = RunHandler(who, [&] { h(who, key, shift); }, Origin::EventLoop);
        return !ok || key == 0;
    };
    if (KeyPreview && c != static_cast<Control*>(this) && keyDown(this)) return true;
    if (!guard) return true;
    if (keyDown(c)) return true;
    if (!guard) return true;

    // 3. The character. Tab moves the focus and Alt+letter is an accelerator:
    // neither types a character.
    const QString text = ke->text();
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || (shift & Qt::AltModifier)) return false;
    QChar ch = key == Qt::Key_Return ? QChar(CHAR_ENTER) : text.at(0);
    const QChar typed = ch;
    auto keyPress = [&](Control* who) {
        if (!who->OnKeyPress) return false;
        const KeyPressEvent h = who->OnKeyPress;
        const bool ok = RunHandler(who, [&] { h(who, ch); }, Origin::EventLoop);
        return !ok || ch.isNull();
    };
    if (KeyPreview && c != static_cast<Control*>(this) && keyPress(this)) return true;
    if (!guard) return true;
    if (keyPress(c)) return true;
    if (!guard) return true;
    if (ch != typed) {
        // A handler replaced the character: the control gets the new one.
        QKeyEvent replaced(QEvent::KeyPress, 0, ke->modifiers(), QString(ch), ke->isAutoRepeat());
        synthesizing_ = true;
        QCoreApplication::sendEvent(target, &replaced);
        synthesizing_ = false;
        return true;
    }
    return false;
}

}  // namespace vcl
