/*
 * Replaces the desktop in tests: scripted answers and drivers serve dialogs and modal forms, while
 * shell and event-pump calls are recorded. installTestSeams puts one set into the application and
 * returns the same objects, so a test can script them first and inspect them later. A modal run
 * activates its form before the driver starts, so that focus works there.
 */
#include "vcl/Testing.h"

#include "vcl/Form.h"

#include "rtl/Exception.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace vcl::testing {

int ScriptedDialogs::Execute(const DialogRequest& request)
{
    // Recorded first, so a rule already finds the request in shown().
    shown_.push_back(request);
    if (!answers_.empty()) {
        const int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    if (rule) return rule(request);
    return request.defaultResult;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList l;
    for (const DialogRequest& r : shown_) l << r.text;
    return l;
}

void ScriptedModalRunner::Run(Form& form)
{
    shown_ << form.Name();
    Driver driver;
    if (!queue_.empty()) {
        // Taken off the queue before it runs, so a modal form opened by this driver gets the next
        // one.
        driver = std::move(queue_.front());
        queue_.pop_front();
    } else if (auto it = byName_.find(form.Name().toUpper()); it != byName_.end()) {
        driver = it->second;
    } else {
        driver = fallback;
    }
    activate(&form);
    if (!driver) {
        form.Close();
        return;
    }
    // Copied because the driver may destroy the form before its error is recorded.
    const QString name = form.Name();
    try {
        driver(form);
    } catch (const rtl::EAbort&) {
        throw;   // a silent abort is a window's own answer, not a broken driver
    } catch (const std::exception& e) {
        driverErrors_ << name + u": "_s + QString::fromUtf8(e.what());
        throw;
    } catch (...) {
        driverErrors_ << name + u": erro desconhecido"_s;
        throw;
    }
}

bool ShellRecorder::Open(const QString& target, const QString& verb)
{
    calls_.push_back({target, verb});
    return result;
}

void CountingEventPump::ProcessEvents()
{
    ++calls;
    QCoreApplication::processEvents();
}

Seams installTestSeams(Application& app)
{
    Seams s{std::make_shared<ScriptedDialogs>(),   std::make_shared<ScriptedModalRunner>(),
            std::make_shared<MemoryClipboard>(),   std::make_shared<ShellRecorder>(),
            std::make_shared<CursorRecorder>(),    std::make_shared<CountingEventPump>()};
    app.setDialogs(s.dialogs);
    app.setModalRunner(s.modal);
    app.setClipboard(s.clipboard);
    app.setShell(s.shell);
    app.setCursor(s.cursor);
    app.setEvents(s.events);
    return s;
}

bool activate(QWidget* window)
{
    if (!window->isVisible()) window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Activation may arrive only through events, so they are processed for up to about 2 seconds;
    // the final check decides the result.
    const QDeadlineTimer deadline(2000);
    while (!window->isActiveWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return window->isActiveWindow();
}

}  // namespace vcl::testing
