// erp-host demo --db FILE --out DIR: the demo database and a headless tour of
// what the system's own routines send and what comes back, both libraries
// loaded and every demo payment sent by its bank's writer.

#include "Certificado.h"
#include "HostLibrary.h"
#include "commands/Commands.h"
#include "commands/Common.h"
#include "hostdb/HostDb.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace erphost {

namespace {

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
               const HideCell& hide = {})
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
    HostLibrary lib;
    try {
        lib.load(QStringLiteral("tradepatch"));
    } catch (...) {
        const QString message = errorMessage(std::current_exception());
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
bool tourPayments(Tour& tour, const std::shared_ptr<HostSession>& conn, const QString& path,
                  const QString& outDir)
{
    tour.say(QStringLiteral("\n== Biblioteca cashpatch: arquivos de pagamento\n"));
    QDir folder(QDir(outDir).absoluteFilePath(QStringLiteral("remessas")));
    folder.removeRecursively();
    QDir().mkpath(folder.absolutePath());
    tour.execute(QStringLiteral("Pasta das remessas"),
                 QStringLiteral("UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"),
                 {db::BindValue{QStringLiteral("pasta"), folder.absolutePath()}});

    HostLibrary lib;
    try {
        lib.load(QStringLiteral("cashpatch"));
    } catch (...) {
        const QString message = errorMessage(std::current_exception());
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
        error = sendPaymentHeadless(lib, *conn, p.numero, exportacao, false).message;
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

}  // namespace

int demoCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption outOption(QStringLiteral("out"), QString(), QStringLiteral("PASTA"));
    parser.addOptions({db, outOption});
    if (!parseArguments(parser, args) || !parser.positionalArguments().isEmpty()) return usage();
    const QString path = parser.value(db);
    const QString outDir = parser.value(outOption);
    if (path.isEmpty() || outDir.isEmpty())
        return usage();
    QDir().mkpath(outDir);

    const db::ConnectParams user = {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")}};
    auto conn = std::make_shared<HostSession>(openOrCreate(path, user));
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
    if (!tourCertificados(conn, path, outDir, [&](const QString& t) { tour.say(t); }))
        return 1;
    tour.query(QStringLiteral("Lotes marcados com o documento que os acompanha"),
               QStringLiteral("select id_lote_entrada, codigo_sif, tipo_documento, numero_documento from zorpa_pcp.lote_entrada "
                              "where numero_documento is not null order by 1"));

    tour.say(QStringLiteral("\nDemonstração concluída.\n"));
    tour.save();
    return 0;
}

}  // namespace erphost
