// erp-host: the stand-in for the ERP's main program.
//
//   erp-host [window] [--db FILE]                       window mode: load a library, call its exports
//   erp-host run LIBRARY EXPORT [--modal] [--payment N] [--file F] [--db FILE]   one export, headless
//   erp-host run tradepatch EXPORT --certificate P1[,P2] [--out FILE.txt|.pdf] ...  one certificate or guide
//   erp-host run cashpatch SLIP|DUPLICATE [--first N] [--load R --invoices N1,N2] [--titles T1,T2] [--out FILE|--printer]
//   erp-host sql [--db FILE] "STATEMENT"                one statement on the database
//   erp-host demo --db FILE --out DIR                   demo database and a headless tour
//
// Without a display (no DISPLAY nor WAYLAND_DISPLAY, QT_QPA_PLATFORM unset)
// Qt runs on the offscreen platform.

#include "Certificado.h"
#include "HostLibrary.h"
#include "JanelaCertificado.h"
#include "JanelaReceber.h"
#include "Receber.h"
#include "Retorno.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Database.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "vcl/Application.h"
#include "rtl/DateTime.h"
#include "vcl/Translations.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace {

const QString kDefaultDb = QStringLiteral("out/demo.db");

void out(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }
void err(const QString& text) { std::fputs(text.toUtf8().constData(), stderr); }

int usage()
{
    err(QStringLiteral("uso: erp-host [window] [--db ARQUIVO]\n"
                       "     erp-host run BIBLIOTECA EXPORTACAO [--modal] [--payment N] [--file RETORNO] [--db ARQUIVO]\n"
                       "     erp-host sql [--db ARQUIVO] \"COMANDO\"\n"
                       "     erp-host demo --db ARQUIVO --out PASTA\n"));
    return 2;
}

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QString cellText(const rtl::Variant& v)
{
    switch (v.type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null:
        return {};
    case rtl::VarType::Date:
        return rtl::ToQDateTime(v.toDateTime()).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case rtl::VarType::ByteArray:
        return QStringLiteral("(blob, %1 bytes)").arg(v.toBytes().size());
    default: {
        QString s = v.toString();
        s.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return s;
    }
    }
}

// Rows as an aligned table: column names, a rule, then the rows; numbers to
// the right. `hide` names columns whose values are shown as "***".
QString formatTable(db::Cursor& cursor, const std::function<bool(const std::vector<rtl::Variant>&, int)>& hide = {})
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
            if (hide && !text.isEmpty() && hide(row, int(c)))
                text = QStringLiteral("***");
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
                s += QStringLiteral("  ");
            s += numeric[c] ? cells[int(c)].rightJustified(width[c]) : cells[int(c)].leftJustified(width[c]);
        }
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
    text += QStringLiteral("(%1 %2)\n").arg(rows.size()).arg(rows.size() == 1 ? "linha" : "linhas");
    return text;
}

bool isQuery(const QString& sql)
{
    static const QRegularExpression query(
        QStringLiteral(R"(^(\s|--[^\n]*\n|/\*.*?\*/)*(SELECT|WITH)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return query.match(sql).hasMatch();
}

// Opens the database; a new file gets the schema, the demo data and, when the
// role password setting is present, the role's digest.
std::shared_ptr<db::Connection> openOrCreate(const QString& path, const db::ConnectParams& extra = {})
{
    const QFileInfo info(path);
    const bool fresh = !info.exists() || info.size() == 0;
    if (fresh && !info.absoluteDir().exists())
        QDir().mkpath(info.absolutePath());
    auto conn = hostdb::openDatabase(path, extra);
    if (fresh) {
        hostdb::loadDemoData(*conn);
        const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
        if (!secret.isEmpty())
            hostdb::setRoleSecret(*conn, secret);
    }
    // The host's own session speaks Brazilian: numbers, dates, month names.
    db::BindList none;
    conn->execute(QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"), none);
    return conn;
}

// ---------------------------------------------------------------- libraries

const QString kHostUser = QStringLiteral("DEMO");
const QString kHostCompany = QStringLiteral("1");

// The host's session as the libraries receive it: its user, its company.
std::shared_ptr<db::Connection> openHostSession(const QString& path)
{
    auto conn = openOrCreate(path, {{QStringLiteral("USER NAME"), kHostUser}});
    db::BindList company{db::BindValue{QStringLiteral("empresa"), kHostCompany.toDouble()}};
    conn->execute(QStringLiteral("BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"), company);
    return conn;
}

// The connection parameters the host leaves for DBSync.
void writeHandOver(db::Connection& conn, const QString& path)
{
    hostdb::writeSessionHandOver(conn, {{QStringLiteral("SERVER NAME"), QFileInfo(path).absoluteFilePath()},
                                        {QStringLiteral("USER NAME"), kHostUser},
                                        {QStringLiteral("PASSWORD"), QString()},
                                        {QStringLiteral("DEFAULT COMPANY"), kHostCompany},
                                        {QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
}

// One export call in the host's transaction: committed when the export
// returns, rolled back when it raises. Returns the error's message, empty on success.
QString callInTransaction(db::Connection& conn, const std::function<void()>& call)
{
    const bool own = !conn.inTransaction();
    if (own) conn.startTransaction();
    std::exception_ptr error;
    try {
        call();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        if (own && conn.inTransaction()) conn.commit();
        return {};
    }
    const QString message = erphost::errorMessage(error);
    error = nullptr;
    if (own && conn.inTransaction()) conn.rollback();
    return message.isEmpty() ? QStringLiteral("Erro sem mensagem.") : message;
}

QString callExport(erphost::HostLibrary& lib, const QString& name, db::Connection& conn, bool modal = false)
{
    return callInTransaction(conn, [&] { lib.call(name, &conn, modal); });
}

// A payment-file writer on payment N: the host opens its send-payment window
// on the payment and hands the window (by reference) and its password dialog
// to the writer. Headless, a file name the writer would have to ask for again
// is not chosen: the run is cancelled.
QString callPaymentWriter(erphost::HostLibrary& lib, const QString& name, const std::shared_ptr<db::Connection>& conn,
                          int payment)
{
    db::Session session;
    db::Database database(&session, QStringLiteral("HOST"));
    database.adopt(conn);
    vcl::Application app(QStringLiteral("erp-host"));
    auto* janela = new TF_Enviar_Pagamento_Banco(&app, database);
    auto* senha = new TF_Enviar_Pagamento_Banco_Senha(&app, database);
    senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
    if (!janela->AbrePagamento(payment))
        return QStringLiteral("Pagamento %1 não encontrado.").arg(payment);
    TF_Enviar_Pagamento_Banco* variavel = janela;
    return callInTransaction(*conn, [&] { lib.callPaymentWriter(name, &variavel, senha); });
}

int runExport(const QStringList& args)
{
    if (args.contains(QStringLiteral("--certificate")) ||
        std::any_of(args.begin(), args.end(), [](const QString& a) { return certificado::ImprimeEmJanelaAvulsa(a); }))
        return erphost::runCertificate(args, openHostSession);
    if (erphost::ehDocumentoReceber(args))
        return erphost::runReceber(args, openHostSession);
    QString path = kDefaultDb;
    bool modal = false;
    int payment = 0;
    QString returnFile;
    QStringList names;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == QLatin1String("--payment") && i + 1 < args.size())
            payment = args[++i].toInt();
        else if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            returnFile = args[++i];
        else if (args[i] == QLatin1String("--modal"))
            modal = true;
        else if (args[i].startsWith(QLatin1String("--")))
            return usage();
        else
            names << args[i];
    }
    if (names.size() != 2)
        return usage();
    const QString library = names[0];
    const QString name = names[1];
    if (modal && offscreen()) {
        err(QStringLiteral("erp-host: --modal precisa de um display (não há DISPLAY nem WAYLAND_DISPLAY).\n"));
        return 2;
    }

    auto conn = openHostSession(path);
    erphost::HostLibrary lib;
    lib.load(library);
    if (!lib.exports().contains(name)) {
        err(QStringLiteral("erp-host: %1 não exporta %2.\n").arg(QFileInfo(lib.path()).fileName(), name));
        return 1;
    }
    int status = 0;
    auto step = [&](const QString& export_, bool modalFlag) {
        if (erphost::exportKind(export_) == erphost::ExportKind::ReturnReader && !returnFile.isEmpty()) {
            const erphost::ResultadoRetorno r = erphost::leRetorno(lib, export_, conn, returnFile);
            for (const QString& linha : r.linhas) out(linha + u'\n');
            out(QStringLiteral("%1 | nTipoRetorno %2 | Processa Retorno %3\n")
                    .arg(r.legenda).arg(r.tipoRetorno).arg(r.processa ? QStringLiteral("habilitado") : QStringLiteral("desabilitado")));
            if (r.erro.isEmpty()) {
                out(QStringLiteral("%1: ok\n").arg(export_));
                return true;
            }
            err(QStringLiteral("erp-host: %1: %2\n").arg(export_, r.erro));
            status = 1;
            return false;
        }
        const QString error = erphost::exportKind(export_) == erphost::ExportKind::PaymentWriter && payment > 0
                                  ? callPaymentWriter(lib, export_, conn, payment)
                                  : callExport(lib, export_, *conn, modalFlag);
        if (error.isEmpty()) {
            out(QStringLiteral("%1: ok\n").arg(export_));
            return true;
        }
        err(QStringLiteral("erp-host: %1: %2\n").arg(export_, error));
        status = 1;
        return false;
    };
    writeHandOver(*conn, path);
    if (step(QStringLiteral("DBSync"), false) && name != QLatin1String("DBSync") && name != QLatin1String("LibExit")) {
        if (step(name, modal) && erphost::exportKind(name) == erphost::ExportKind::Window && !modal && !offscreen()) {
            // A modeless window lives until the user closes it.
            QApplication::exec();
        }
    }
    step(QStringLiteral("LibExit"), false);
    lib.unload();
    return status;
}

// The window mode: pick a library, load it, call its exports one by one.
class HostWindow : public QWidget {
public:
    explicit HostWindow(QString path) : path_(std::move(path))
    {
        setWindowTitle(QStringLiteral("erp-host"));
        conn_ = openHostSession(path_);
        auto* box = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        libraries_ = new QComboBox(this);
        for (const QString& l : {QStringLiteral("tradepatch"), QStringLiteral("cashpatch")})
            if (QFileInfo::exists(erphost::libraryPath(l))) libraries_->addItem(l);
        load_ = new QPushButton(QStringLiteral("Carregar"), this);
        unload_ = new QPushButton(QStringLiteral("Descarregar"), this);
        top->addWidget(new QLabel(QStringLiteral("Biblioteca:"), this));
        top->addWidget(libraries_, 1);
        top->addWidget(load_);
        top->addWidget(unload_);
        box->addLayout(top);
        exports_ = new QListWidget(this);
        box->addWidget(exports_, 1);
        auto* bottom = new QHBoxLayout;
        modal_ = new QCheckBox(QStringLiteral("Modal"), this);
        modal_->setChecked(true);
        call_ = new QPushButton(QStringLiteral("Chamar"), this);
        bottom->addWidget(modal_);
        bottom->addStretch(1);
        bottom->addWidget(call_);
        box->addLayout(bottom);
        status_ = new QLabel(QStringLiteral("Banco: %1").arg(QFileInfo(path_).absoluteFilePath()), this);
        box->addWidget(status_);
        resize(520, 480);

        connect(load_, &QPushButton::clicked, this, [this] { loadLibrary(); });
        connect(unload_, &QPushButton::clicked, this, [this] { unloadLibrary(); });
        connect(call_, &QPushButton::clicked, this, [this] { callSelected(); });
        connect(exports_, &QListWidget::itemDoubleClicked, this, [this] { callSelected(); });
        refresh();
    }

    ~HostWindow() override { unloadLibrary(); }

private:
    void refresh()
    {
        load_->setEnabled(!lib_.loaded() && libraries_->count() > 0);
        unload_->setEnabled(lib_.loaded());
        call_->setEnabled(lib_.loaded());
        libraries_->setEnabled(!lib_.loaded());
    }

    void fail(const QString& what, const QString& message)
    {
        status_->setText(QStringLiteral("%1: erro").arg(what));
        QMessageBox::critical(this, QStringLiteral("erp-host"), message);
    }

    void loadLibrary()
    {
        try {
            lib_.load(libraries_->currentText());
            exports_->clear();
            exports_->addItems(lib_.exports());
            exitCalled_ = false;
            status_->setText(QStringLiteral("%1 carregada: %2 exportações").arg(libraries_->currentText()).arg(exports_->count()));
        } catch (...) {
            fail(libraries_->currentText(), erphost::errorMessage(std::current_exception()));
        }
        refresh();
    }

    void unloadLibrary()
    {
        if (!lib_.loaded()) return;
        // The host's order ends with LibExit before the unload.
        if (!exitCalled_) callExport(lib_, QStringLiteral("LibExit"), *conn_);
        lib_.unload();
        exports_->clear();
        status_->setText(QStringLiteral("Biblioteca descarregada."));
        refresh();
    }

    void callSelected()
    {
        QListWidgetItem* item = exports_->currentItem();
        if (!item || !lib_.loaded()) return;
        const QString name = item->text();
        if (erphost::exportKind(name) == erphost::ExportKind::Certificate) {
            erphost::JanelaCertificado(lib_, conn_, name, this).exec();
            return;
        }
        if (erphost::exportKind(name) == erphost::ExportKind::Slip || erphost::exportKind(name) == erphost::ExportKind::Duplicate) {
            erphost::JanelaReceber(lib_, conn_, name, this).exec();
            return;
        }
        if (erphost::exportKind(name) == erphost::ExportKind::ReturnReader) {
            erphost::abreJanelaRetorno(lib_, conn_, name);
            return;
        }
        if (name == QLatin1String("DBSync")) writeHandOver(*conn_, path_);
        const QString error = callExport(lib_, name, *conn_, modal_->isChecked());
        if (!error.isEmpty()) {
            fail(name, error);
            return;
        }
        if (name == QLatin1String("LibExit")) exitCalled_ = true;
        status_->setText(QStringLiteral("%1: ok").arg(name));
    }

    QString path_;
    std::shared_ptr<db::Connection> conn_;
    erphost::HostLibrary lib_;
    bool exitCalled_ = false;
    QComboBox* libraries_;
    QPushButton* load_;
    QPushButton* unload_;
    QListWidget* exports_;
    QCheckBox* modal_;
    QPushButton* call_;
    QLabel* status_;
};

int runWindow(const QStringList& args)
{
    QString path = kDefaultDb;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            path = args[++i];
        else
            return usage();
    }
    if (offscreen()) {
        err(QStringLiteral("erp-host: o modo janela precisa de um display; sem display use "
                           "erp-host run BIBLIOTECA EXPORTACAO.\n"));
        usage();
        return 2;
    }
    HostWindow window(path);
    window.show();
    return QApplication::exec();
}

int runSql(const QStringList& args)
{
    QString path = kDefaultDb;
    QString sql;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            path = args[++i];
        else if (sql.isEmpty())
            sql = args[i];
        else
            return usage();
    }
    if (sql.trimmed().isEmpty())
        return usage();

    auto conn = openOrCreate(path);
    db::BindList none;
    if (isQuery(sql)) {
        auto cursor = conn->openCursor(sql, none);
        out(formatTable(*cursor));
    } else {
        const int64_t n = conn->execute(sql, none);
        out(QStringLiteral("%1 %2\n").arg(n).arg(n == 1 ? "linha afetada" : "linhas afetadas"));
    }
    return 0;
}

// The headless tour: what the system's own routines send, and what comes back.
class Tour {
public:
    Tour(db::Connection& conn, QString transcriptPath) : conn_(conn), transcriptPath_(std::move(transcriptPath)) {}

    void say(const QString& text)
    {
        out(text);
        transcript_ += text;
    }

    void query(const QString& title, const QString& sql, const db::BindList& params = {},
               const std::function<bool(const std::vector<rtl::Variant>&, int)>& hide = {})
    {
        say(QStringLiteral("\n== %1\n%2\n").arg(title, sql));
        auto cursor = conn_.openCursor(sql, params);
        say(formatTable(*cursor, hide));
    }

    void execute(const QString& title, const QString& sql, db::BindList params = {})
    {
        say(QStringLiteral("\n== %1\n%2\n").arg(title, sql));
        conn_.execute(sql, params);
        say(QStringLiteral("ok\n"));
    }

    void save() const
    {
        QFile f(transcriptPath_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(transcript_.toUtf8());
    }

private:
    db::Connection& conn_;
    QString transcriptPath_;
    QString transcript_;
};

// What the libraries' frame tells about DBSync (counts, never values).
QStringList* g_frameMessages = nullptr;

void captureFrameMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_frameMessages && context.category && qstrcmp(context.category, "erp.frame") == 0) {
        g_frameMessages->append(message);
        return;
    }
    qt_message_output(type, context, message);
}

// Load, DBSync, LibExit, unload: what the library took is shown, never a value.
bool tourLibrary(Tour& tour, db::Connection& conn)
{
    tour.say(QStringLiteral("\n== Biblioteca tradepatch\n"));
    erphost::HostLibrary lib;
    try {
        lib.load(QStringLiteral("tradepatch"));
    } catch (...) {
        const QString message = erphost::errorMessage(std::current_exception());
        tour.say(message + QLatin1Char('\n'));
        err(QStringLiteral("erp-host: %1\n").arg(message));
        return false;
    }
    tour.say(QStringLiteral("carregada: %1\nexportações: %2\n")
                 .arg(QFileInfo(lib.path()).fileName(), lib.exports().join(QStringLiteral(", "))));

    QStringList messages;
    g_frameMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureFrameMessages);
    const QString error = callExport(lib, QStringLiteral("DBSync"), conn);
    qInstallMessageHandler(previous);
    g_frameMessages = nullptr;
    if (!error.isEmpty()) {
        tour.say(QStringLiteral("DBSync: %1\n").arg(error));
        err(QStringLiteral("erp-host: DBSync: %1\n").arg(error));
        return false;
    }
    tour.say(QStringLiteral("DBSync: ok\n"));
    for (const QString& m : messages)
        tour.say(m + QLatin1Char('\n'));
    tour.query(QStringLiteral("Parâmetros que ficaram após DBSync"),
               QStringLiteral("select count(*) LINHAS from ZORPA.ZORPA_SESSION where name like '*BDE*%'"));

    const QString exitError = callExport(lib, QStringLiteral("LibExit"), conn);
    tour.say(exitError.isEmpty() ? QStringLiteral("\nLibExit: ok\n") : QStringLiteral("\nLibExit: %1\n").arg(exitError));
    lib.unload();
    tour.say(QStringLiteral("tradepatch descarregada\n"));
    return exitError.isEmpty();
}

// The payment files of the demo payments, each by the writer its bank's row
// names, as the host sends them; the files go to DIR/remessas.
bool tourPayments(Tour& tour, const std::shared_ptr<db::Connection>& conn, const QString& path,
                  const QString& outDir)
{
    tour.say(QStringLiteral("\n== Biblioteca cashpatch: arquivos de pagamento\n"));
    QDir folder(QDir(outDir).absoluteFilePath(QStringLiteral("remessas")));
    folder.removeRecursively();
    QDir().mkpath(folder.absolutePath());
    tour.execute(QStringLiteral("Pasta das remessas"),
                 QStringLiteral("UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"),
                 {db::BindValue{QStringLiteral("pasta"), folder.absolutePath()}});

    erphost::HostLibrary lib;
    try {
        lib.load(QStringLiteral("cashpatch"));
    } catch (...) {
        const QString message = erphost::errorMessage(std::current_exception());
        tour.say(message + QLatin1Char('\n'));
        err(QStringLiteral("erp-host: %1\n").arg(message));
        return false;
    }
    tour.say(QStringLiteral("carregada: %1\n").arg(QFileInfo(lib.path()).fileName()));
    writeHandOver(*conn, path);
    QString error = callExport(lib, QStringLiteral("DBSync"), *conn);
    if (!error.isEmpty()) {
        tour.say(QStringLiteral("DBSync: %1\n").arg(error));
        return false;
    }

    struct Pagamento { int numero; QString banco; QString exportacao; };
    std::vector<Pagamento> pagamentos;
    db::BindList none;
    auto cursor = conn->openCursor(QStringLiteral(
        "select p.sequencial_pagamento, p.codigo_banco, b.remessa_pagamento_eletronico "
        "from zorpa_fin.v_pagamento_eletronico p, zorpa_fin.banco b "
        "where b.codigo_banco = p.codigo_banco order by 1"), none);
    std::vector<rtl::Variant> row;
    while (cursor->next(row))
        pagamentos.push_back({row[0].toInt(), row[1].toString(), row[2].toString()});
    cursor.reset();

    bool ok = true;
    for (const Pagamento& p : pagamentos) {
        // One database keeps one layout per bank: Bradesco's 500-column
        // payment is sent with the bank switched to that layout for its run.
        const bool pagFor500 = p.numero == 48 && p.banco == QLatin1String("237");
        QString exportacao = p.exportacao;
        if (pagFor500) {
            exportacao = QStringLiteral("ex_gera_pagamento_eletronico_bradesco");
            db::BindList layout{db::BindValue{QStringLiteral("e"), exportacao}};
            conn->execute(QStringLiteral("UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500', "
                                         "REMESSA_PAGAMENTO_ELETRONICO = :e WHERE CODIGO_BANCO = 237"), layout);
        }
        error = callPaymentWriter(lib, exportacao, conn, p.numero);
        if (pagFor500) {
            db::BindList back{db::BindValue{QStringLiteral("e"), p.exportacao}};
            conn->execute(QStringLiteral("UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240', "
                                         "REMESSA_PAGAMENTO_ELETRONICO = :e WHERE CODIGO_BANCO = 237"), back);
        }
        tour.say(QStringLiteral("pagamento %1 (banco %2, %3): %4\n")
                     .arg(p.numero).arg(p.banco, exportacao, error.isEmpty() ? QStringLiteral("ok") : error));
        if (!error.isEmpty()) {
            err(QStringLiteral("erp-host: pagamento %1: %2\n").arg(p.numero).arg(error));
            ok = false;
        }
    }

    // Only a file that passed the re-read check carries its final name.
    tour.say(QStringLiteral("\nArquivos gerados em %1 (cada um conferido pela releitura):\n").arg(folder.absolutePath()));
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(f.absoluteFilePath());
        int lines = 0;
        if (file.open(QIODevice::ReadOnly)) lines = int(file.readAll().count("\r\n"));
        tour.say(QStringLiteral("  %1  %2 linhas\n").arg(f.fileName(), -16).arg(lines));
    }
    tour.query(QStringLiteral("Pagamentos registrados como enviados"),
               QStringLiteral("select sequencial_pagamento, situacao, nome_arquivo from zorpa_fin.pagamento_eletronico "
                              "where nome_arquivo is not null order by 1"));

    error = callExport(lib, QStringLiteral("LibExit"), *conn);
    lib.unload();
    tour.say(QStringLiteral("cashpatch descarregada\n"));
    return ok && error.isEmpty();
}

int runDemo(const QStringList& args)
{
    QString path;
    QString outDir;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            path = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            outDir = args[i + 1];
        else
            return usage();
    }
    if (path.isEmpty() || outDir.isEmpty() || args.size() % 2 != 0)
        return usage();
    QDir().mkpath(outDir);

    const db::ConnectParams user = {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")}};
    auto conn = openOrCreate(path, user);
    Tour tour(*conn, QDir(outDir).filePath(QStringLiteral("erp-host-demo.txt")));
    tour.say(QStringLiteral("Banco de demonstração: %1\n").arg(QFileInfo(path).absoluteFilePath()));

    tour.execute(QStringLiteral("Sessão: parâmetros NLS"), QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"));
    tour.execute(QStringLiteral("Sessão: empresa 1"), QStringLiteral("BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"),
                 {db::BindValue{QStringLiteral("empresa"), 1.0}});
    tour.query(QStringLiteral("Usuário e empresa da sessão"),
               QStringLiteral("select user \"USER\", ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"));
    tour.query(QStringLiteral("Nome da empresa"),
               QStringLiteral("select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
               {db::BindValue{QStringLiteral("empresa"), 1.0}});
    tour.query(QStringLiteral("Matriz da filial 2"),
               QStringLiteral(" select codigo_empresa from ( \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.filial \n"
                              "                    where codigo_empresa_filial = :codigo_empresa \n"
                              "      union all \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.empresa \n"
                              "                    where codigo_empresa = :codigo_empresa \n"
                              " ) where rownum = 1 "),
               {db::BindValue{QStringLiteral("codigo_empresa"), 2.0}});
    tour.query(QStringLiteral("Entidade 102 ativa?"),
               QStringLiteral(" select ativa \n   from zorpa_ven.entidade \n  where id_entidade = :id_entidade "),
               {db::BindValue{QStringLiteral("id_entidade"), 102.0}});
    tour.query(QStringLiteral("Permissões do usuário"),
               QStringLiteral("SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, "
                              "NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
                              "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"));
    tour.query(QStringLiteral("Tradução de erro"),
               QStringLiteral("select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"),
               {db::BindValue{QStringLiteral("1"), QStringLiteral("ORA-20001: Moeda não localizada")}});

    // The hand-over as the host writes it before DBSync; the password is
    // never shown.
    hostdb::writeSessionHandOver(*conn, {{QStringLiteral("SERVER NAME"), QFileInfo(path).absoluteFilePath()},
                                         {QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
                                         {QStringLiteral("PASSWORD"), QString()},
                                         {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")},
                                         {QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
    tour.query(QStringLiteral("Parâmetros deixados para DBSync"),
               QStringLiteral("select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value"), {},
               [](const std::vector<rtl::Variant>& row, int column) {
                   return column == 1 && row[0].toString().contains(QLatin1String("PASSWORD"));
               });

    tour.query(QStringLiteral("Próximo número de notificação"),
               QStringLiteral("SELECT ZORPA.SQ_NOTIFICACAO.NEXTVAL SEQUENCIAL FROM DUAL"));
    tour.query(QStringLiteral("Relógio do servidor"), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));

    // The password goes into the statement text, so only a plain word is sent.
    const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainWord.match(secret).hasMatch()) {
        tour.say(QStringLiteral("\n== Role ZORPA_USER\nERP_ROLE_PASSWORD ausente ou inválida: verificação da role não demonstrada.\n"));
    } else {
        db::BindList none;
        conn->execute(QStringLiteral("SET ROLE ZORPA_USER IDENTIFIED BY ") + secret, none);
        tour.say(QStringLiteral("\n== Role ZORPA_USER\nSET ROLE ZORPA_USER IDENTIFIED BY ***\nok\n"));
    }

    // The library tour: the host's order with tradepatch, headless.
    if (!tourLibrary(tour, *conn))
        return 1;
    if (!tourPayments(tour, conn, path, outDir))
        return 1;
    if (!erphost::tourCertificados(conn, path, outDir, [&](const QString& t) { tour.say(t); }))
        return 1;
    tour.query(QStringLiteral("Lotes marcados com o documento que os acompanha"),
               QStringLiteral("select id_lote_entrada, codigo_sif, tipo_documento, numero_documento from zorpa_pcp.lote_entrada "
                              "where numero_documento is not null order by 1"));

    tour.say(QStringLiteral("\nDemonstração concluída.\n"));
    tour.save();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the windows live on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The libraries' windows need the graphical application before they load.
    QApplication app(argc, argv);
    vcl::LoadQtTranslations(app);
    // Nobody at a screen: the libraries write their messages to the error
    // stream and refuse modal windows instead of waiting forever.
    if (offscreen())
        qputenv("ERP_HEADLESS", "1");
    QStringList args = app.arguments().mid(1);
    QString command = QStringLiteral("window");
    if (!args.isEmpty() && !args.first().startsWith(QLatin1String("--")))
        command = args.takeFirst();
    try {
        if (command == QLatin1String("sql"))
            return runSql(args);
        if (command == QLatin1String("demo"))
            return runDemo(args);
        if (command == QLatin1String("run"))
            return runExport(args);
        if (command == QLatin1String("window"))
            return runWindow(args);
        return usage();
    } catch (const rtl::Exception& e) {
        err(e.message() + QLatin1Char('\n'));
    } catch (const std::exception& e) {
        err(QString::fromUtf8(e.what()) + QLatin1Char('\n'));
    }
    return 1;
}
