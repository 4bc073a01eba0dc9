#pragma once
// The seams between the windows and the desktop: modal runs, clipboard,
// shell-open, the screen cursor and event processing. Each is an interface
// with a production implementation here and a test one in Testing.h; the
// application object holds one of each.

#include "vcl/Events.h"

#include <QString>
#include <memory>

namespace vcl {

using namespace Qt::StringLiterals;

class Application;
class Form;

// Runs a form modally. The form is already shown; Run returns when the
// form's modal run has ended (Form::ModalEnded) or cannot go on.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual void Run(Form& form) = 0;
};

// Production: a nested event loop.
class EventLoopModalRunner : public ModalRunner {
public:
    void Run(Form& form) override;
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
};

class QtClipboard : public ClipboardService {
public:
    void SetText(const QString& text) override;
    QString Text() const override;
};

// Opens a document or address with the desktop's program for it.
class ShellService {
public:
    virtual ~ShellService() = default;
    // target: a file path or a URL; verb as the original's ("open", "print").
    // False when nothing could open it.
    virtual bool Open(const QString& target, const QString& verb = u"open"_s) = 0;
};

class DesktopShell : public ShellService {
public:
    bool Open(const QString& target, const QString& verb) override;
};

// The screen cursor as a stack of overrides.
class CursorService {
public:
    virtual ~CursorService() = default;
    virtual void Push(TCursor cursor) = 0;
    virtual void Pop() = 0;
};

class QtCursor : public CursorService {
public:
    void Push(TCursor cursor) override;
    void Pop() override;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void ProcessEvents() = 0;
};

class QtEventPump : public EventPump {
public:
    void ProcessEvents() override;
};

// Shows a cursor (the SQL-wait one by default) while in scope; restored on
// every way out, errors included.
class WaitCursor {
public:
    explicit WaitCursor(Application& app, TCursor cursor = crSQLWait);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    std::shared_ptr<CursorService> cursor_;
};

}  // namespace vcl
