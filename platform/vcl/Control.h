#pragma once
// Control: what every visible component adds to Component. The concrete
// classes derive from a Qt widget and from Control, so a control is a real
// widget (tests find it with findChild by its name) and a named component of
// its form.

#include "vcl/Component.h"

#include <QColor>
#include <QPointer>
#include <QString>

class QWidget;

namespace vcl {

class Form;
class PopupMenu;

class Control : public Component {
public:
    // self: the control's widget (the object itself). The owner is usually the form.
    Control(QWidget* self, Component* owner, const QString& name);
    ~Control() override;
    const char* ClassName() const override { return "TControl"; }

    QWidget* widget() const { return self_; }
    // The nearest control among the widget's ancestors inside its window (a
    // tab sheet's parent is its page control), or nullptr.
    Control* Parent() const;
    // The form the control is on (GetParentForm); a form is its own.
    Form* ParentForm() const;
    Application* application() const override;

    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    // The control's own flag; it shows only when its parents show too.
    bool Visible() const;
    virtual void SetVisible(bool visible);
    bool Showing() const;
    QString Hint() const;
    void SetHint(const QString& hint);
    QColor Color() const;
    void SetColor(const QColor& color);
    // The text colour (the font's colour) while the control is enabled; a
    // disabled control keeps the style's greyed text, so it looks disabled.
    void SetFontColor(const QColor& color);
    void SetCursor(TCursor cursor);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);

    // Focus. CanFocus: shown and enabled with every parent; SetFocus makes the
    // control its form's active control (running the exit and enter handlers).
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    // Takes part in Tab and Enter-as-Tab navigation.
    bool TabStop() const;
    void SetTabStop(bool tabStop);

    PopupMenu* GetPopupMenu() const;
    void SetPopupMenu(PopupMenu* menu);

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

    // Fires OnClick (a nested call inside a handler lets errors travel back).
    virtual void Click();
    // Focus arrives / leaves. DoExit may raise: a data-aware control writes its
    // pending text into its field before OnExit runs.
    virtual void DoEnter();
    virtual void DoExit();
    // Esc: a control holding a change that cannot be written (a half-typed
    // date, a number out of range) drops it and shows its value again, so Esc
    // can still leave the record. True when it dropped one.
    virtual bool CancelInvalidChange() { return false; }

protected:
    // Mouse clicks and double clicks on `w` (the widget or an inner part) fire
    // OnClick / OnDblClick; right clicks open the pop-up menu.
    enum class Clicks { Fire, Ignore };
    void watchMouse(QWidget* w, Clicks clicks = Clicks::Fire);
    // Whether a change notified now comes from code (a setter) or the user.
    Origin changeOrigin() const { return settingDepth_ > 0 ? Origin::Code : Origin::EventLoop; }
    // Runs the reaction to a Qt signal: a change made by the user is handled
    // like an event (its errors stop here); one made by code lets them travel.
    void react(Origin origin, const std::function<void()>& body);
    struct Setting {
        explicit Setting(Control* c) : c_(c) { ++c_->settingDepth_; }
        ~Setting() { --c_->settingDepth_; }
        Control* c_;
    };

private:
    friend class ControlEvents;
    QWidget* self_;
    QPointer<QObject> popup_;
    int settingDepth_ = 0;
};

// The control a widget belongs to: the widget itself or its nearest ancestor
// that is a control, within its window.
Control* controlOf(QWidget* w);

}  // namespace vcl
