/*
 * Connects the application's service interfaces to Qt: nested modal loops, clipboard, desktop
 * opening, override cursors and event processing. Only WaitCursor holds state, the service it
 * pushed its cursor on. Qt keeps the overrides in one application-wide stack, so a Push needs its
 * own Pop.
 */
#include "vcl/Services.h"

#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Form.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vcl {

Qt::CursorShape cursorShape(TCursor c)
{
    switch (c) {
    case crDefault:
    case crArrow: return Qt::ArrowCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crSQLWait: return Qt::BusyCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

void EventLoopModalRunner::Run(Form& form)
{
    // quit() before exec() has no effect, so a run that has already ended must not enter the loop.
    if (form.ModalEnded()) return;
    if (headlessRun())
        throw rtl::Exception(u"Execução sem tela: a janela \"%1\" não pode ser mostrada."_s.arg(form.Caption()));
    QEventLoop loop;
    QPointer<Form> guard(&form);
    form.onModalEnded = [&loop] { loop.quit(); };
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    // The callback refers to the local loop, so it is cleared before the loop goes; guard is null
    // if the form was destroyed meanwhile.
    if (guard) guard->onModalEnded = nullptr;
}

void QtClipboard::SetText(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}

QString QtClipboard::Text() const
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

bool DesktopShell::Open(const QString& target, const QString& verb)
{
    // Only opening is offered by the desktop; other verbs fail.
    if (verb.compare(u"open"_s, Qt::CaseInsensitive) != 0) return false;
    // An existing path wins over reading the text as a URL, and is made absolute first.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                               : QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void QtCursor::Push(TCursor cursor)
{
    QGuiApplication::setOverrideCursor(QCursor(cursorShape(cursor)));
}

void QtCursor::Pop()
{
    QGuiApplication::restoreOverrideCursor();
}

void QtEventPump::ProcessEvents()
{
    QCoreApplication::processEvents();
}

// Holding its own share makes the destructor pop the same service, even if the application was
// given another since.
WaitCursor::WaitCursor(Application& app, TCursor cursor) : cursor_(app.cursor())
{
    cursor_->Push(cursor);
}

WaitCursor::~WaitCursor()
{
    cursor_->Pop();
}

}  // namespace vcl
