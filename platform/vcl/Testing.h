#pragma once
// The test implementations of the seams: a scripted dialog responder that
// records every message, a modal runner that hands each modal form to a
// driver callback, an in-memory clipboard, a shell-open recorder, a cursor
// recorder and a counting event pump. Every test uses these same ones.

#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Services.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vcl::testing {

// Records every message and answers from a queue, then from a rule, then
// with the dialog's default button (OK, else Yes, else the first).
class ScriptedDialogs : public DialogService {
public:
    int Execute(const DialogRequest& request) override;

    // The next message gets this answer (a modal result: mrYes, mrNo, mrOk...).
    void answer(int result) { answers_.push_back(result); }
    // Answers the messages the queue does not cover.
    std::function<int(const DialogRequest&)> rule;

    const std::vector<DialogRequest>& shown() const { return shown_; }
    QStringList texts() const;
    const DialogRequest& last() const { return shown_.back(); }
    int count() const { return int(shown_.size()); }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    std::vector<DialogRequest> shown_;
    std::deque<int> answers_;
};

// Hands each form shown modally to a driver: the driver queued next, else the
// driver registered for the form's name, else the fallback, else the form is
// closed (mrCancel). The form is shown and active while its driver runs; the
// run ends when the driver returns, with whatever modal result the form has.
class ScriptedModalRunner : public ModalRunner {
public:
    using Driver = std::function<void(Form&)>;
    void Run(Form& form) override;

    void push(Driver driver) { queue_.push_back(std::move(driver)); }
    void on(const QString& formName, Driver driver) { byName_[formName.toUpper()] = std::move(driver); }
    Driver fallback;

    // Names of the forms run, in order.
    const QStringList& shown() const { return shown_; }
    // Errors that escaped a driver ("form: message"). They still travel on to
    // the caller of ShowModal, whose handler may show and swallow them, so a
    // fixture looks here to fail a test whose driver stopped half-way.
    const QStringList& driverErrors() const { return driverErrors_; }
    void clearDriverErrors() { driverErrors_.clear(); }

private:
    std::deque<Driver> queue_;
    std::map<QString, Driver> byName_;
    QStringList shown_;
    QStringList driverErrors_;
};

class MemoryClipboard : public ClipboardService {
public:
    void SetText(const QString& text) override { text_ = text; }
    QString Text() const override { return text_; }

private:
    QString text_;
};

class ShellRecorder : public ShellService {
public:
    struct Call { QString target; QString verb; };
    bool Open(const QString& target, const QString& verb) override;
    const std::vector<Call>& calls() const { return calls_; }
    bool result = true;

private:
    std::vector<Call> calls_;
};

class CursorRecorder : public CursorService {
public:
    void Push(TCursor cursor) override { stack_.push_back(cursor); history_.push_back(cursor); }
    void Pop() override { if (!stack_.empty()) stack_.pop_back(); }
    // The cursor shown now (crDefault without overrides).
    TCursor current() const { return stack_.empty() ? crDefault : stack_.back(); }
    int depth() const { return int(stack_.size()); }
    const std::vector<TCursor>& history() const { return history_; }

private:
    std::vector<TCursor> stack_;
    std::vector<TCursor> history_;
};

// Processes Qt's pending events like production and counts the calls.
class CountingEventPump : public EventPump {
public:
    void ProcessEvents() override;
    int calls = 0;
};

// The test seams installed on one application.
struct Seams {
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::shared_ptr<ScriptedModalRunner> modal;
    std::shared_ptr<MemoryClipboard> clipboard;
    std::shared_ptr<ShellRecorder> shell;
    std::shared_ptr<CursorRecorder> cursor;
    std::shared_ptr<CountingEventPump> events;
};
Seams installTestSeams(Application& app);

// Shows a form and makes it the active window so the focus works as with a
// user (offscreen included). False when the window could not be activated.
bool activate(QWidget* window);

}  // namespace vcl::testing
