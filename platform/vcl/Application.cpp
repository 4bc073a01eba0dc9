/*
 * Runs event handlers so that their errors end in a message rather than in the event loop, and
 * routes messages through replaceable services. RunHandler counts the running handlers in depth_,
 * passes an escaping error to HandleException and, once the count is back to zero, lets
 * handlerFinished check the forms queued by deferModalCheck. A modal run must pair enterModalLevel
 * with leaveModalLevel, because both the error routing and the queue depend on that count.
 */
#include "vcl/Application.h"

#include "rtl/Exception.h"
#include "vcl/Form.h"

#include <QCoreApplication>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace vcl {

namespace {

QString messageOf(const std::exception& e)
{
    if (auto* re = dynamic_cast<const rtl::Exception*>(&e)) return re->message();
    return QString::fromUtf8(e.what());
}

// A message box of the application's own, its default button the one the
// message dialog focuses.
DialogRequest request(DialogKind kind, const QString& text, const QString& caption, TMsgDlgType type,
                      TMsgDlgButtons buttons)
{
    DialogRequest r;
    r.kind = kind;
    r.text = text;
    r.caption = caption;
    r.type = type;
    r.buttons = buttons;
    r.defaultResult = defaultResultFor(buttons);
    return r;
}

}  // namespace

Application::Application(const QString& title)
    : Component(nullptr, u"Application"_s),
      Title(title.isEmpty() ? QCoreApplication::applicationName() : title),
      dialogs_(std::make_shared<QtDialogService>()),
      modalRunner_(std::make_shared<EventLoopModalRunner>()),
      clipboard_(std::make_shared<QtClipboard>()),
      shell_(std::make_shared<DesktopShell>()),
      cursor_(std::make_shared<QtCursor>()),
      events_(std::make_shared<QtEventPump>())
{
}

Application::~Application()
{
    // Owned forms may still show messages or use the seams while they go.
    DestroyComponents();
}

void Application::HandleException(Component* sender, const std::exception& e)
{
    // Tested before OnException, so a custom handler is not called for a silent abort.
    if (dynamic_cast<const rtl::EAbort*>(&e)) return;
    if (OnException) {
        try {
            // The copy keeps the callable alive if the handler assigns OnException while it runs.
            const auto handler = OnException;
            handler(sender, e);
            return;
        } catch (const rtl::EAbort&) {
            return;
        } catch (const std::exception& inner) {
            // The handler itself failed: the user still sees the original error.
            qWarning("vcl: the exception handler failed: %s", inner.what());
        } catch (...) {
            qWarning("vcl: the exception handler failed");
        }
    }
    ShowException(e);
}

void Application::ShowException(const std::exception& e)
{
    QString msg = messageOf(e);
    // As the original: a message that does not end in punctuation gets a full stop.
    if (!msg.isEmpty() && msg.back() > QChar(u'.')) msg += u'.';
    DialogRequest r = request(DialogKind::Exception, msg, Title, mtError, mbOK);
    r.flags = MB_OK | MB_ICONSTOP;
    // Nothing may escape here: RunHandler reports errors from inside its catch blocks, and a throw
    // would skip its depth decrement as well as reach the event loop.
    try {
        dialogs().Execute(r);
    } catch (...) {
        qWarning("vcl: could not show the error: %s", qPrintable(msg));
    }
}

void Application::ProcessMessages()
{
    events().ProcessEvents();
}

int Application::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return dialogs().Execute(messageBoxRequest(text, caption, flags));
}

int Application::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    DialogRequest r =
        request(DialogKind::MessageDlg, text, type == mtCustom ? Title : messageDlgCaption(type), type, buttons);
    r.helpContext = helpContext;
    return dialogs().Execute(r);
}

void Application::ShowMessage(const QString& text)
{
    dialogs().Execute(request(DialogKind::ShowMessage, text, Title, mtCustom, mbOK));
}

int Application::enterModalLevel()
{
    // With the count at zero, a handler inside the modal loop is outermost again, so it reports
    // its own errors and its end triggers the pending checks. From depth 2, an inner handler goes
    // 0, 1, 0, and leaveModalLevel then puts the 2 back.
    const int saved = depth_;
    depth_ = 0;
    return saved;
}

void Application::leaveModalLevel(int saved)
{
    depth_ = saved;
}

void Application::deferModalCheck(Form* form)
{
    // A form is queued once, however often its result is set during the handler.
    for (const auto& p : pendingModalChecks_)
        if (p == form) return;
    pendingModalChecks_.emplace_back(form);
}

void Application::handlerFinished()
{
    if (pendingModalChecks_.empty()) return;
    // The list is taken out first because checkModalEnd may lead to another deferModalCheck, which
    // would otherwise grow the vector being iterated.
    const auto pending = std::move(pendingModalChecks_);
    pendingModalChecks_.clear();
    for (const auto& p : pending)
        if (auto* f = dynamic_cast<Form*>(p.data())) f->checkModalEnd();
}

void Application::runNested(const std::function<void()>& body)
{
    ++depth_;
    try {
        body();
    } catch (...) {
        // The count is restored before the error travels on; pending checks stay queued until a
        // later handler finishes at depth zero.
        --depth_;
        throw;
    }
    --depth_;
    if (depth_ == 0) handlerFinished();
}

// Returns true when body completes and false when its error was absorbed here. The exception is a
// nested call from code, whose error is thrown to the caller instead.
bool RunHandler(Component* sender, const std::function<void()>& body, Origin origin)
{
    Application* app = sender ? sender->application() : nullptr;
    if (!app) {
        // Nobody to report to: never let it reach the event loop.
        try {
            body();
            return true;
        } catch (const rtl::EAbort&) {
        } catch (const std::exception& e) {
            qWarning("vcl: error in an event handler of a component without application: %s", e.what());
        } catch (...) {
            qWarning("vcl: unknown error in an event handler of a component without application");
        }
        return false;
    }
    // At depth zero a call from code has no handler above it to take the error, so it falls
    // through and is reported like an event.
    if (origin == Origin::Code && app->depth_ > 0) {
        // A call made by a running handler: the error goes back to it.
        app->runNested(body);
        return true;
    }
    bool ok = true;
    ++app->depth_;
    try {
        body();
    } catch (const rtl::EAbort&) {
        ok = false;
    } catch (const std::exception& e) {
        ok = false;
        app->HandleException(sender, e);
    } catch (...) {
        ok = false;
        app->HandleException(sender, rtl::Exception(u"Erro desconhecido"_s));
    }
    // Lowered only after the error has been reported, so a modal result set meanwhile at this
    // level still waits for the check below.
    --app->depth_;
    if (app->depth_ == 0) app->handlerFinished();
    return ok;
}

void RunNested(Component* sender, const std::function<void()>& body)
{
    // Unlike RunHandler, errors reach the caller with or without an application; only the depth
    // count is lost without one.
    Application* app = sender ? sender->application() : nullptr;
    if (app)
        app->runNested(body);
    else
        body();
}

}  // namespace vcl
