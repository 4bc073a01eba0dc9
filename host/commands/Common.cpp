/*
 * Gives the commands their common ground: text on the standard streams, argument parsing, opening
 * of databases and sessions, calls to library exports, the wait for their windows, and query
 * results as text tables. A session is opened through openOrCreate, which fills a new database
 * first, and then receives its company. Exports go through callExport, which either wraps them in
 * one transaction or lets them manage their own. Failures of a called export come back as text,
 * and an empty text means success.
 */
#include "commands/Common.h"

#include "HostLibrary.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Database.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "vcl/Application.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace erphost {

// Written whole by their length: a NUL that a field holds does not end the text.
void out(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}
void err(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

int usage()
{
    err(u"uso: erp-host [window] [--db ARQUIVO]\n"
                       "     erp-host run BIBLIOTECA EXPORTACAO [--modal] [--payment N [--reenviar]] [--file RETORNO] [--db ARQUIVO]\n"
                       "     erp-host sql [--db ARQUIVO] \"COMANDO\"\n"
                       "     erp-host demo --db ARQUIVO --out PASTA\n"
                       "     erp-host compras [--db ARQUIVO]\n"_s);
    // The exit code of a wrong call, so that a command can end by returning usage() itself.
    return 2;
}

bool parseArguments(QCommandLineParser& parser, const QStringList& args)
{
    // With this mode "-db" is read as "--db" and not as the two short options "-d" and "-b".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser skips the first item as the program's name, which `args` does not carry. parse()
    // only reports failure, where process() would end the program.
    if (parser.parse(QStringList{u"erp-host"_s} + args)) return true;
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        err(u"erp-host: opção desconhecida: %1\n"_s.arg(unknown.join(u", "_s)));
    else
        err(u"erp-host: falta o valor de uma opção.\n"_s);
    return false;
}

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

std::shared_ptr<db::Connection> openOrCreate(const QString& path, const db::ConnectParams& extra)
{
    // A missing folder is created with its parents, but only for a file: the name of a server
    // database is no path on this disk.
    const QFileInfo info(path);
    if (!hostdb::isServerDatabase(path) && (!info.exists() || info.size() == 0) && !info.absoluteDir().exists())
        QDir().mkpath(info.absolutePath());
    bool fresh = false;
    auto conn = hostdb::openDatabase(path, extra, &fresh);
    // Demo data and the role secret go only into a database that openDatabase reports as new; one
    // that already existed keeps its content, whatever the environment variable holds now.
    if (fresh) {
        hostdb::loadDemoData(*conn);
        const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
        if (!secret.isEmpty())
            hostdb::setRoleSecret(*conn, secret);
    }
    // The host's own session speaks Brazilian: numbers, dates, month names.
    db::BindList none;
    conn->execute(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s, none);
    return conn;
}

namespace {

const QString kHostUser = u"DEMO"_s;
// Kept as text because the hand-over writes it so; the session's call converts it to a number.
const QString kHostCompany = u"1"_s;

QString cellText(const rtl::Variant& v)
{
    switch (v.type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null:
        return {};
    case rtl::VarType::Date:
        return rtl::ToQDateTime(v.toDateTime()).toString(u"dd/MM/yyyy hh:mm:ss"_s);
    case rtl::VarType::ByteArray:
        return u"(blob, %1 bytes)"_s.arg(v.toBytes().size());
    default: {
        QString s = v.toString();
        // The pair is replaced before the lone line feed, or a carriage return would stay in the
        // cell; a value of two lines thus prints as one, with a visible \n.
        s.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return s;
    }
    }
}

}  // namespace

std::shared_ptr<HostSession> openHostSession(const QString& path)
{
    auto session = std::make_shared<HostSession>(openOrCreate(path, {{u"USER NAME"_s, kHostUser}}));
    session->setBanco(hostdb::serverName(path));
    db::BindList company{db::BindValue{u"empresa"_s, kHostCompany.toDouble()}};
    session->execute(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s, company);
    return session;
}

// User and company are the constants openHostSession uses, so the hand-over names the same ones as
// the host's session.
void writeHandOver(db::Connection& conn, const QString& path)
{
    hostdb::writeSessionHandOver(conn, {{u"SERVER NAME"_s, hostdb::serverName(path)},
                                        {u"USER NAME"_s, kHostUser},
                                        {u"PASSWORD"_s, QString()},
                                        {u"DEFAULT COMPANY"_s, kHostCompany},
                                        {u"LANGUAGE"_s, u"1"_s}});
}

QString callInTransaction(db::Connection& conn, const std::function<void()>& call)
{
    // Only a transaction started here is ended here. Inside a caller's transaction, an error is
    // returned as text and the commit or rollback is left to that caller.
    const bool own = !conn.inTransaction();
    if (own) conn.startTransaction();
    std::exception_ptr error;
    try {
        call();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        // Asked again because the call may have ended the transaction itself.
        if (own && conn.inTransaction()) conn.commit();
        return {};
    }
    const QString message = errorMessage(error);
    error = nullptr;
    if (own && conn.inTransaction()) conn.rollback();
    // The fallback text keeps a failure without a message from being taken for success.
    return message.isEmpty() ? u"Erro sem mensagem."_s : message;
}

QString callExport(HostLibrary& lib, const QString& name, db::Connection& conn, bool modal)
{
    const ExportKind kind = exportKind(name);
    if (kind != ExportKind::Window && kind != ExportKind::DBSync && kind != ExportKind::LibExit)
        return callInTransaction(conn, [&] { lib.call(name, &conn, modal); });
    // A window saves each unit of work in its own transaction as the user
    // works: nothing of the host's may hold it open until the window closes.
    // DBSync and LibExit write nothing another session shares.
    if (conn.inTransaction())
        return u"Há uma transação pendente nesta sessão; conclua-a antes de abrir a janela."_s;
    QString message;
    try {
        lib.call(name, &conn, modal);
    } catch (...) {
        message = errorMessage(std::current_exception());
        if (message.isEmpty()) message = u"Erro sem mensagem."_s;
    }
    // This runs whether the call succeeded or failed; when it failed, its own message is kept and
    // the rollback adds none.
    if (conn.inTransaction()) {
        // Work a window left unfinished is not saved behind the user's back.
        conn.rollback();
        if (message.isEmpty())
            message = u"%1 deixou uma transação aberta; o que não foi gravado foi desfeito."_s.arg(name);
    }
    return message;
}

namespace {

bool janelaVisivel()
{
    // Tooltips, popups and other window types do not count, so one of them left visible does not
    // keep the program waiting.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if ((tipo == Qt::Window || tipo == Qt::Dialog) && w->isVisible()) return true;
    }
    return false;
}

// Ends the loop once no window is left on the screen: a library's window
// that its "Sair" hides is as finished as one the title bar closed.
class FimDasJanelas : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, hence the widget
    // test before the cast. The check waits for the next turn of the loop because a Close event
    // arrives while its window is still visible and may yet be refused; a window opened in the
    // meantime also keeps the loop going. Returning false lets each event go on to its target.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Hide || e->type() == QEvent::Close) && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, this, [] {
                if (!janelaVisivel()) QCoreApplication::quit();
            });
        return false;
    }
};

}  // namespace

void runWhileWindowsShown()
{
    // With nothing on the screen no Hide or Close would come to end the loop, so it is not
    // started.
    if (!janelaVisivel()) return;
    FimDasJanelas fim;
    qApp->installEventFilter(&fim);
    QApplication::exec();
    qApp->removeEventFilter(&fim);
}

SendResult sendPaymentHeadless(HostLibrary& lib, HostSession& session, int payment, const QString& writer,
                               bool resend)
{
    db::Session dbSession;
    db::Database database(&dbSession, u"HOST"_s);
    // The empty deleter lends the session to the database without giving it away: the caller still
    // owns it and must keep it alive during the call.
    database.adopt(std::shared_ptr<db::Connection>(&session, [](db::Connection*) {}));
    vcl::Application app(u"erp-host"_s);
    auto* janela = new TF_Enviar_Pagamento_Banco(&app, database);
    auto* senha = new TF_Enviar_Pagamento_Banco_Senha(&app, database);
    // Nobody can answer a file dialog on the offscreen platform, so it reports a cancelled choice
    // at once.
    if (offscreen()) senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
    PaymentSender sender(session, lib);
    // The question about sending again is answered yes only on request; otherwise an AlreadySent
    // result gains the hint about the option.
    if (resend) sender.confirmResend = [](int, const QString&) { return true; };
    SendResult result = sender.send(*janela, *senha, payment, writer);
    if (result.outcome == SendOutcome::AlreadySent)
        result.message += u" Para enviá-lo de novo, use --reenviar."_s;
    return result;
}

// Reads the whole cursor before writing, since the widths depend on every row. With columns ID and
// NOME and the rows 7, Ana and 12, Bo, the widths are 2 and 4, and the 7 is padded to " 7" to line
// up under the 12.
QString formatTable(db::Cursor& cursor, const HideCell& hide)
{
    const auto& columns = cursor.columns();
    std::vector<QStringList> rows;
    std::vector<bool> numeric(columns.size(), false);
    std::vector<qsizetype> width(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c)
        width[c] = columns[c].name.size();

    std::vector<rtl::Variant> row;
    while (cursor.next(row)) {
        QStringList cells;
        for (size_t c = 0; c < columns.size(); ++c) {
            const rtl::Variant& v = c < row.size() ? row[c] : rtl::Variant::null();
            QString text = cellText(v);
            // The callback gets the raw row, so it can judge a cell by its neighbours. Empty cells
            // stay empty, and the width is taken from the mask, which keeps the hidden value's
            // length from showing.
            if (hide && !text.isEmpty() && hide(row, int(c)))
                text = u"***"_s;
            // One numeric value is enough to align the whole column to the right, its header
            // included.
            if (v.isNumeric())
                numeric[c] = true;
            width[c] = std::max(width[c], text.size());
            cells << text;
        }
        rows.push_back(cells);
    }

    auto line = [&](const QStringList& cells) {
        QString s;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                s += u"  "_s;
            s += numeric[c] ? cells[int(c)].rightJustified(width[c]) : cells[int(c)].leftJustified(width[c]);
        }
        // Padding after the last filled cell is dropped, so lines may differ in length.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s + QLatin1Char('\n');
    };

    QStringList header;
    QStringList rule;
    for (size_t c = 0; c < columns.size(); ++c) {
        header << columns[c].name;
        rule << QString(width[c], QLatin1Char('-'));
    }
    QString text = line(header) + line(rule);
    for (const auto& cells : rows)
        text += line(cells);
    text += u"(%1 %2)\n"_s.arg(rows.size()).arg(rows.size() == 1 ? "linha" : "linhas");
    return text;
}

}  // namespace erphost
