#pragma once
// Form: a top-level window with an owner, modal runs and modal results, close
// handling, key preview and menu shortcuts, and the active control.
//
// Keys: the form sees every key of its controls first. A key is offered, in
// order, to the pop-up menus of the focused control and its parents up to the
// form (an enabled item with that shortcut is clicked and the key ends there),
// then to OnKeyDown (the form's first when KeyPreview, then the control's), then
// as a character to OnKeyPress (likewise). Enter and Esc have no other meaning:
// no default button, no reject.
//
// A form created with new must have AfterConstruction() called once its
// constructor has run (Application::CreateForm and createForm do it).

#include "vcl/Control.h"
#include "vcl/Dialogs.h"

#include <QKeyCombination>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace vcl {

// The way tab order is walked.
enum class TabDirection { Forward, Backward };

enum TPosition { poDesigned, poDefault, poScreenCenter, poOwnerFormCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };

class Form : public QWidget, public Control {
public:
    explicit Form(Component* owner, const QString& name = {});
    ~Form() override;
    const char* ClassName() const override { return "TForm"; }

    // Runs OnCreate; call once after the most derived constructor.
    void AfterConstruction();

    QString Caption() const;
    void SetCaption(const QString& caption);
    TPosition Position = poDesigned;
    void SetBorderStyle(TBorderStyle style);
    bool KeyPreview = false;

    // ---- showing and closing
    // Shows the form, runs OnShow (its error travels to the caller), runs
    // OnActivate, and lets the application's modal runner run it until a modal
    // result closes it. Returns the modal result.
    int ShowModal();
    void Show();     // modeless; OnShow's error travels to the caller
    void Hide();
    // Modal: sets the modal result to mrCancel. Modeless: OnCloseQuery, then
    // OnClose with caHide (caFree releases the form, caNone keeps it).
    void Close();
    // Destroys the form once the current event has been handled.
    void Release();
    bool Modal() const { return modal_; }

    int ModalResult() const { return modalResult_; }
    // In a modal run a result other than mrNone ends the run (after OnCloseQuery
    // and OnClose agree) once the running handler returns.
    void SetModalResult(int result);
    bool ModalEnded() const { return modalEnded_; }
    // The modal runner's hook: called when the modal run has ended.
    std::function<void()> onModalEnded;

    // ---- focus
    // The focused control of the form (also while the window is inactive).
    Control* ActiveControl() const;
    // Moves the focus: the old control's exit (a data-aware edit writes its
    // pending text) and OnExit, then the new control's OnEnter. nullptr clears
    // the active control. An error in the exit leaves the focus where it was
    // and travels to the caller.
    void SetActiveControl(Control* control);
    // The next (or previous) control in tab order after `current` that can take
    // the focus, wrapping around; nullptr when there is none.
    Control* FindNextControl(Control* current, TabDirection direction = TabDirection::Forward) const;
    // Focuses the next control in tab order after the active one (the next-
    // dialog-control message of the original).
    void SelectNext(TabDirection direction = TabDirection::Forward);

    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnActivate;
    NotifyEvent OnDestroy;
    CloseEvent OnClose;
    CloseQueryEvent OnCloseQuery;

    bool CloseQuery();

    // Used by the application at the end of the outermost handler.
    void checkModalEnd();

protected:
    void BeforeDestruction() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class Application;
    // OnCloseQuery, then OnClose: the close action, caNone when refused.
    TCloseAction askClose();
    bool dispatchKey(QWidget* target, QKeyEvent* e);
    void showForm();
    void centre();
    QSize sizeToShow();
    void focusChanged(QWidget* old, QWidget* now);

    int modalResult_ = mrNone;
    bool modal_ = false;
    bool modalEnded_ = false;
    bool freeAfterModal_ = false;
    bool created_ = false;
    bool destroyRun_ = false;
    bool destroying_ = false;
    bool closing_ = false;   // inside OnCloseQuery/OnClose: a Close() there only records
    bool released_ = false;
    bool showingFromCode_ = false;
    QMetaObject::Connection focusConnection_;
    QPointer<QWidget> entered_;
    // Key events travel up the parents when ignored; these tell a propagated
    // event from a new one.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyTarget_;
    bool synthesizing_ = false;
};

// Creates a form with `new` and runs its OnCreate.
template <class T, class... Args>
T* createForm(Component* owner, Args&&... args)
{
    T* form = new T(owner, std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}

}  // namespace vcl
