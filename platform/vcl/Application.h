#pragma once
// The application object of one library (or of the host): it owns the
// library's singletons, holds the exception handler every event handler's
// error reaches, shows messages and runs modal windows through its seams.
// Nothing here is process-wide: each library creates its own.

#include "vcl/Component.h"
#include "vcl/Dialogs.h"
#include "vcl/Services.h"

#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class Form;

class Application : public Component {
public:
    explicit Application(const QString& title = {});
    ~Application() override;
    const char* ClassName() const override { return "TApplication"; }
    Application* application() const override { return const_cast<Application*>(this); }

    QString Title;

    // Receives every error that escapes an event handler, except the silent
    // abort. Without it the message is shown through the dialog service.
    std::function<void(Component* Sender, const std::exception& E)> OnException;
    void HandleException(Component* sender, const std::exception& e);
    // The default presentation: the message with an error icon.
    void ShowException(const std::exception& e);

    void ProcessMessages();

    // Messages, all through the dialog service.
    int MessageBox(const QString& text, const QString& caption, unsigned flags = MB_OK);
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
    void ShowMessage(const QString& text);

    // Creates a form owned by this application and runs its OnCreate.
    template <class T, class... Args>
    T* CreateForm(Args&&... args);

    // ---- seams
    DialogService& dialogs() const { return *dialogs_; }
    void setDialogs(std::shared_ptr<DialogService> s) { dialogs_ = std::move(s); }
    ModalRunner& modalRunner() const { return *modalRunner_; }
    void setModalRunner(std::shared_ptr<ModalRunner> r) { modalRunner_ = std::move(r); }
    ClipboardService& clipboard() const { return *clipboard_; }
    void setClipboard(std::shared_ptr<ClipboardService> c) { clipboard_ = std::move(c); }
    ShellService& shell() const { return *shell_; }
    void setShell(std::shared_ptr<ShellService> s) { shell_ = std::move(s); }
    const std::shared_ptr<CursorService>& cursor() const { return cursor_; }
    void setCursor(std::shared_ptr<CursorService> c) { cursor_ = std::move(c); }
    EventPump& events() const { return *events_; }
    void setEvents(std::shared_ptr<EventPump> e) { events_ = std::move(e); }

    // ---- handler bookkeeping (used by RunHandler and Form)
    int handlerDepth() const { return depth_; }
    // A modal run starts a fresh level, as a nested message loop does.
    int enterModalLevel();
    void leaveModalLevel(int saved);
    // A modal result set inside a handler takes effect when the outermost
    // handler returns.
    void deferModalCheck(Form* form);
    // Runs code that is part of a running handler's work (OnShow inside
    // ShowModal): its errors travel to the caller, nested calls inside it too.
    void runNested(const std::function<void()>& body);

private:
    friend bool RunHandler(Component*, const std::function<void()>&, Origin);
    void handlerFinished();

    std::shared_ptr<DialogService> dialogs_;
    std::shared_ptr<ModalRunner> modalRunner_;
    std::shared_ptr<ClipboardService> clipboard_;
    std::shared_ptr<ShellService> shell_;
    std::shared_ptr<CursorService> cursor_;
    std::shared_ptr<EventPump> events_;
    int depth_ = 0;
    std::vector<QPointer<QObject>> pendingModalChecks_;
};

}  // namespace vcl

#include "vcl/Form.h"

template <class T, class... Args>
T* vcl::Application::CreateForm(Args&&... args)
{
    T* form = new T(this, std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}
