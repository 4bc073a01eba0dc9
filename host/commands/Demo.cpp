// erp-host demo --db FILE --out DIR: the demo database and a headless tour of
// what the system's own routines send and what comes back, both libraries
// loaded and every demo payment sent by its bank's writer.

#include "Certificado.h"
#include "HostLibrary.h"
#include "Receber.h"
#include "Retorno.h"
#include "RetornoDemo.h"
#include "commands/Commands.h"
#include "commands/Common.h"
#include "hostdb/HostDb.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

// The headless tour: what the system's own routines send, and what comes back.
class Tour {
public:
    // Keeps a reference to the connection, so the connection must outlive the tour; demoCommand
    // holds it in a shared_ptr declared before the tour.
    Tour(db::Connection& conn, QString transcriptPath) : conn_(conn), transcriptPath_(std::move(transcriptPath)) {}

    // The text goes to the output at once and to the transcript in memory; the file is written by
    // save().
    void say(const QString& text)
    {
        out(text);
        transcript_ += text;
    }

    // The title and the SQL are said before the statement runs, so when it raises, the output
    // already ends with the statement that failed.
    void query(const QString& title, const QString& sql, const db::BindList& params = {},
               const HideCell& hide = {})
    {
        say(u"\n== %1\n%2\n"_s.arg(title, sql));
        auto cursor = conn_.openCursor(sql, params);
        say(formatTable(*cursor, hide));
    }

    // The bind list is taken by value, so the call works on a copy of its own. "ok" is said only
    // after the statement has returned without raising.
    void execute(const QString& title, const QString& sql, db::BindList params = {})
    {
        say(u"\n== %1\n%2\n"_s.arg(title, sql));
        conn_.execute(sql, params);
        say(u"ok\n"_s);
    }

    // Replaces the transcript of an earlier run with all that say() has gathered so far, as UTF-8
    // because the texts carry accents.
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

// A Qt message handler is a plain function with no argument for a context, so the list that
// collects the messages is reached through the global pointer. While that pointer is null, nothing
// is captured.
void captureFrameMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_frameMessages && context.category && qstrcmp(context.category, "erp.frame") == 0) {
        g_frameMessages->append(message);
        return;
    }
    // Other messages are printed as Qt's default handler would print them; they do not pass
    // through the handler that was installed before.
    qt_message_output(type, context, message);
}

// Load, DBSync, LibExit, unload: what the library took is shown, never a value.
bool tourLibrary(Tour& tour, db::Connection& conn)
{
    tour.say(u"\n== Biblioteca tradepatch\n"_s);
    HostLibrary lib;
    // A failed load arrives as an exception; here it becomes a text in the tour and on the error
    // stream, and a false result that makes demoCommand return 1.
    try {
        lib.load(u"tradepatch"_s);
    } catch (...) {
        const QString message = errorMessage(std::current_exception());
        tour.say(message + QLatin1Char('\n'));
        err(u"erp-host: %1\n"_s.arg(message));
        return false;
    }
    tour.say(u"carregada: %1\nexportações: %2\n"_s
                 .arg(QFileInfo(lib.path()).fileName(), lib.exports().join(u", "_s)));

    QStringList messages;
    // The list is a local, so the order matters: the pointer is set before the handler goes in and
    // cleared after the old one is back, so the handler does not meet a dangling pointer.
    g_frameMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureFrameMessages);
    // An error comes back as text, so the lines that put the old handler back run for a failed
    // DBSync too.
    const QString error = callExport(lib, u"DBSync"_s, conn);
    qInstallMessageHandler(previous);
    g_frameMessages = nullptr;
    if (!error.isEmpty()) {
        tour.say(u"DBSync: %1\n"_s.arg(error));
        err(u"erp-host: DBSync: %1\n"_s.arg(error));
        return false;
    }
    tour.say(u"DBSync: ok\n"_s);
    for (const QString& m : messages)
        tour.say(m + QLatin1Char('\n'));
    // In an Oracle LIKE the asterisks are plain characters and only % is a wildcard, so this
    // counts names that begin with *BDE*. Only the count is asked for, as one of these parameters
    // is the password.
    tour.query(u"Parâmetros que ficaram após DBSync"_s,
               u"select count(*) LINHAS from ZORPA.ZORPA_SESSION where name like '*BDE*%'"_s);

    // LibExit must run while the library is still loaded. Its error is told and decides the
    // result, but the unload follows in either case.
    const QString exitError = callExport(lib, u"LibExit"_s, conn);
    tour.say(exitError.isEmpty() ? u"\nLibExit: ok\n"_s : u"\nLibExit: %1\n"_s.arg(exitError));
    lib.unload();
    tour.say(u"tradepatch descarregada\n"_s);
    return exitError.isEmpty();
}

// The demo's payments with their bank's writer and reader exports.
struct PagamentoDemo {
    // The fields stand in the order of the columns in the select of pagamentosDemo, which fills
    // them by position; a change to one needs the same change to the other.
    int numero;
    QString banco;
    QString situacao;
    // The name without its extension: tourRetornos finds the file by adding ".*".
    QString arquivo;
    QString remessa;
    // May be empty; tourRetornos then makes no return for the payment.
    QString retorno;
};
std::vector<PagamentoDemo> pagamentosDemo(db::Connection& conn)
{
    std::vector<PagamentoDemo> r;
    db::BindList none;
    // The join leaves out a payment whose bank code has no row in banco. Sorting by the first
    // column gives the callers the payments by ascending number.
    auto cursor = conn.openCursor(u"select p.sequencial_pagamento, p.codigo_banco, p.situacao, p.nome_arquivo, "
        "b.remessa_pagamento_eletronico, b.retorno_pagamento_eletronico "
        "from zorpa_fin.v_pagamento_eletronico p, zorpa_fin.banco b "
        "where b.codigo_banco = p.codigo_banco order by 1"_s, none);
    std::vector<rtl::Variant> row;
    // The same row vector is handed to each fetch, so its values are converted into the struct's
    // own numbers and strings before the next one.
    while (cursor->next(row))
        r.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), row[3].toString(), row[4].toString(),
                     row[5].toString()});
    return r;
}

// One return per reader, made from the demo's own remittances, written
// beside them as retorno_<bank>.ret and read by the bank's reader as the
// host's return window does.
bool tourRetornos(Tour& tour, HostLibrary& lib, const std::shared_ptr<HostSession>& conn, const QDir& folder)
{
    tour.say(u"\n== Biblioteca cashpatch: retornos dos bancos\n"_s);
    struct Retorno { QString arquivo; QString leitor; };
    std::vector<Retorno> retornos;
    // The payments are read again here, after the sends, so the status and the file name are the
    // ones the sends left in the database.
    for (const PagamentoDemo& p : pagamentosDemo(*conn)) {
        // Bradesco's 500-column payment went out in that layout; its return too.
        const QString leitor = p.numero == 48 ? u"ex_processar_retorno_bradesco"_s : p.retorno;
        // Payments in another status, or with a bank that names no reader, are passed over without
        // an error.
        if (p.situacao == u"E" && !leitor.isEmpty()) retornos.push_back({p.arquivo, leitor});
    }

    bool ok = true;
    for (const Retorno& r : retornos) {
        // The extension is not known here, so the folder is searched by pattern and the first
        // match is taken. With no match the QFile below has an empty name, its open fails, and the
        // reader is reported as lacking its remittance.
        const QStringList remessas = folder.entryList({r.arquivo + u".*"_s}, QDir::Files);
        QFile remessa(remessas.isEmpty() ? QString() : folder.filePath(remessas.front()));
        // Drops the common prefix to get the file name: ex_processar_retorno_bradesco gives
        // "bradesco", and so retorno_bradesco.ret.
        const QString nome = r.leitor.mid(QStringLiteral("ex_processar_retorno_").size());
        const QString caminho = folder.filePath(u"retorno_%1.ret"_s.arg(nome));
        QFile arquivo(caminho);
        // The remittance is tried first, so when it cannot be opened no empty return file is
        // created. A failure skips this reader; the others still run.
        if (!remessa.open(QIODevice::ReadOnly) || !arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            tour.say(u"%1: remessa %2 não encontrada\n"_s.arg(r.leitor, r.arquivo));
            ok = false;
            continue;
        }
        arquivo.write(retornoDemonstracao(r.leitor, remessa.readAll()));
        // Closed before the reader opens the same path, so that no part of the text is still in
        // this object's buffer.
        arquivo.close();
        const ResultadoRetorno lido = leRetorno(lib, r.leitor, conn, caminho);
        tour.say(u"\n%1 (%2, da remessa %3): %4 linha(s)\n"_s
                     .arg(r.leitor, QFileInfo(caminho).fileName(), remessas.front())
                     .arg(lido.quantidade));
        for (const QString& linha : lido.linhas) tour.say(linha + u'\n');
        tour.say(u"%1 | nTipoRetorno %2 | Processa Retorno %3\n"_s
                     .arg(lido.legenda).arg(lido.tipoRetorno).arg(lido.processa ? u"habilitado"_s : u"desabilitado"_s));
        // A reader's error fails the tour's result but does not stop the loop, so one run shows
        // the state of all the readers.
        if (!lido.erro.isEmpty()) {
            tour.say(lido.erro + u'\n');
            err(u"erp-host: %1: %2\n"_s.arg(r.leitor, lido.erro));
            ok = false;
        }
    }
    return ok;
}

// Every slip and duplicate job on the demo's titles, as text under
// DIR/receber. Shown, not printed: nothing is numbered or marked, so the
// demo's titles stay as loaded.
bool tourReceber(Tour& tour, HostLibrary& lib, const std::shared_ptr<HostSession>& conn, const QString& outDir)
{
    tour.say(u"\n== Biblioteca cashpatch: boletos e duplicatas (visualização, nada é marcado)\n"_s);
    QDir folder(QDir(outDir).absoluteFilePath(u"receber"_s));
    // Emptied first, so that a text left by an earlier run cannot pass for a result of this one
    // when its job fails.
    folder.removeRecursively();
    QDir().mkpath(folder.absolutePath());
    // The slip jobs get the request with its default values; the two duplicate jobs name their
    // records, one by romaneio and notes, the other by titles.
    PedidoReceber boletos;
    PedidoReceber quorvia;
    quorvia.romaneio = 900;
    quorvia.notas = {611, 612};
    PedidoReceber drumela;
    drumela.titulos = {6101, 6102, 6103};
    const std::vector<std::pair<QString, PedidoReceber>> jobs = {
        {u"ex_imprime_boletos_nota_saida_banco_do_brasil"_s, boletos},
        {u"ex_imprime_boletos_nota_saida_bradesco"_s, boletos},
        {u"ex_imprime_boletos_nota_saida_credinosp"_s, boletos},
        {u"ex_imprime_boletos_nota_saida_real"_s, boletos},
        {u"ex_impressao_boleto_gravona"_s, boletos},
        {u"ex_impressao_duplicata_quorvia"_s, quorvia},
        {u"ex_impressao_duplicata_drumela"_s, drumela},
    };
    bool ok = true;
    for (const auto& [exportacao, pedido] : jobs) {
        const ResultadoCertificado r = imprimeReceber(lib, exportacao, conn, pedido, SaidaCertificado{});
        const QString caminho = folder.filePath(exportacao + u".txt"_s);
        QFile f(caminho);
        // The text is written only for a job without an error, so a failed job leaves no file, and
        // the line below shows its error in place of the path.
        if (r.erro.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(r.texto.toUtf8());
        tour.say(u"%1: %2\n"_s.arg(exportacao, r.erro.isEmpty() ? caminho : r.erro));
        // Warnings of the report are told but do not fail the job.
        for (const QString& aviso : r.avisos) tour.say(u"  aviso do relatório: %1\n"_s.arg(aviso));
        if (!r.erro.isEmpty()) {
            err(u"erp-host: %1: %2\n"_s.arg(exportacao, r.erro));
            ok = false;
        }
    }
    return ok;
}

// The payment files of the demo payments, each by the writer its bank's row
// names, as the host sends them; the files go to DIR/remessas.
bool tourPayments(Tour& tour, const std::shared_ptr<HostSession>& conn, const QString& path,
                  const QString& outDir)
{
    tour.say(u"\n== Biblioteca cashpatch: arquivos de pagamento\n"_s);
    QDir folder(QDir(outDir).absoluteFilePath(u"remessas"_s));
    // The folder starts empty because the listing below and the search in tourRetornos take
    // whatever files they find in it.
    folder.removeRecursively();
    QDir().mkpath(folder.absolutePath());
    // Has to come before the sends. The update has no WHERE, so each parameter row gets the
    // folder, as an absolute path that does not depend on the current directory.
    tour.execute(u"Pasta das remessas"_s,
                 u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"_s,
                 {db::BindValue{u"pasta"_s, folder.absolutePath()}});

    HostLibrary lib;
    try {
        lib.load(u"cashpatch"_s);
    } catch (...) {
        const QString message = errorMessage(std::current_exception());
        tour.say(message + QLatin1Char('\n'));
        err(u"erp-host: %1\n"_s.arg(message));
        return false;
    }
    tour.say(u"carregada: %1\n"_s.arg(QFileInfo(lib.path()).fileName()));
    // DBSync reads the parameters the host has left, so they are written again for this library
    // just before its call.
    writeHandOver(*conn, path);
    QString error = callExport(lib, u"DBSync"_s, *conn);
    if (!error.isEmpty()) {
        tour.say(u"DBSync: %1\n"_s.arg(error));
        return false;
    }

    bool ok = true;
    // The list is read once, before the first send. Switching the bank's row inside the loop
    // therefore does not change p.remessa, and the original writer can be put back from it.
    for (const PagamentoDemo& p : pagamentosDemo(*conn)) {
        // One database keeps one layout per bank: Bradesco's 500-column
        // payment is sent with the bank switched to that layout for its run.
        const bool pagFor500 = p.numero == 48 && p.banco == QLatin1String("237");
        QString exportacao = p.remessa;
        if (pagFor500) {
            exportacao = u"ex_gera_pagamento_eletronico_bradesco"_s;
            db::BindList layout{db::BindValue{u"e"_s, exportacao}};
            conn->execute(u"UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500', "
                                         "REMESSA_PAGAMENTO_ELETRONICO = :e WHERE CODIGO_BANCO = 237"_s, layout);
        }
        // The last argument is false: a payment that was already sent is not to be sent again. An
        // empty message means success.
        error = sendPaymentHeadless(lib, *conn, p.numero, exportacao, false).message;
        // Done before the result is looked at, so a send that reports an error also leaves the
        // bank with its usual layout and writer for the payments that follow.
        if (pagFor500) {
            db::BindList back{db::BindValue{u"e"_s, p.remessa}};
            conn->execute(u"UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240', "
                                         "REMESSA_PAGAMENTO_ELETRONICO = :e WHERE CODIGO_BANCO = 237"_s, back);
        }
        tour.say(u"pagamento %1 (banco %2, %3): %4\n"_s
                     .arg(p.numero).arg(p.banco, exportacao, error.isEmpty() ? u"ok"_s : error));
        if (!error.isEmpty()) {
            err(u"erp-host: pagamento %1: %2\n"_s.arg(p.numero).arg(error));
            ok = false;
        }
    }

    // Only a file that passed the re-read check carries its final name.
    tour.say(u"\nArquivos gerados em %1 (cada um conferido pela releitura):\n"_s.arg(folder.absolutePath()));
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(f.absoluteFilePath());
        int lines = 0;
        // Counts line ends, not lines: "A\r\nB\r\n" gives 2, and text after the last CRLF would
        // not count. A file that cannot be opened shows 0.
        if (file.open(QIODevice::ReadOnly)) lines = int(file.readAll().count("\r\n"));
        // The width of -16 pads the name on the right, so a name of 12 characters gets 4 spaces
        // and the line counts stand in one column.
        tour.say(u"  %1  %2 linhas\n"_s.arg(f.fileName(), -16).arg(lines));
    }
    tour.query(u"Pagamentos registrados como enviados"_s,
               u"select sequencial_pagamento, situacao, nome_arquivo from zorpa_fin.pagamento_eletronico "
                              "where nome_arquivo is not null order by 1"_s);

    // The call stands to the left of &&, so it runs even when a payment has failed; written the
    // other way round, the first failure would skip the returns and the slips.
    ok = tourRetornos(tour, lib, conn, folder) && ok;
    ok = tourReceber(tour, lib, conn, outDir) && ok;

    // Comes after the last use of the library. Its error is not told here, but it makes the result
    // false.
    error = callExport(lib, u"LibExit"_s, *conn);
    lib.unload();
    tour.say(u"cashpatch descarregada\n"_s);
    return ok && error.isEmpty();
}

}  // namespace

// Returns 2 for arguments that do not fit, 1 when one of the library stages fails and 0 after the
// full tour. The stages share one session, so what an early one sets, such as the company or the
// hand-over, holds for the later ones.
int demoCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption db(u"db"_s, QString(), u"ARQUIVO"_s);
    const QCommandLineOption outOption(u"out"_s, QString(), u"PASTA"_s);
    parser.addOptions({db, outOption});
    if (!parseArguments(parser, args) || !parser.positionalArguments().isEmpty()) return usage();
    const QString path = parser.value(db);
    const QString outDir = parser.value(outOption);
    if (path.isEmpty() || outDir.isEmpty())
        return usage();
    // Created now because the transcript and the stages' folders lie in it.
    QDir().mkpath(outDir);

    const db::ConnectParams user = {{u"USER NAME"_s, u"DEMO"_s}};
    auto conn = std::make_shared<HostSession>(openOrCreate(path, user));
    Tour tour(*conn, QDir(outDir).filePath(u"erp-host-demo.txt"_s));
    tour.say(u"Banco de demonstração: %1\n"_s.arg(hostdb::serverName(path)));

    tour.execute(u"Sessão: parâmetros NLS"_s, u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
    // Sets the company in the session's package state; the next query reads it back with
    // Get_Empresa.
    tour.execute(u"Sessão: empresa 1"_s, u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s,
                 {db::BindValue{u"empresa"_s, 1.0}});
    tour.query(u"Usuário e empresa da sessão"_s,
               u"select user \"USER\", ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"_s);
    tour.query(u"Nome da empresa"_s,
               u"select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"_s,
               {db::BindValue{u"empresa"_s, 1.0}});
    // The first half finds the company a branch belongs to, the second accepts a code that is
    // itself a company's, and rownum = 1 keeps one row if both match. The bind appears twice in
    // the text but is given once, by name.
    tour.query(u"Matriz da filial 2"_s,
               u" select codigo_empresa from ( \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.filial \n"
                              "                    where codigo_empresa_filial = :codigo_empresa \n"
                              "      union all \n"
                              "                   select codigo_empresa \n"
                              "                     from zorpa_fis.empresa \n"
                              "                    where codigo_empresa = :codigo_empresa \n"
                              " ) where rownum = 1 "_s,
               {db::BindValue{u"codigo_empresa"_s, 2.0}});
    tour.query(u"Entidade 102 ativa?"_s,
               u" select ativa \n   from zorpa_ven.entidade \n  where id_entidade = :id_entidade "_s,
               {db::BindValue{u"id_entidade"_s, 102.0}});
    tour.query(u"Permissões do usuário"_s,
               u"SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, "
                              "NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
                              "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"_s);
    tour.query(u"Tradução de erro"_s,
               u"select zorpa.pkg_erro.mensagem_erro(:1) mensagem from dual"_s,
               {db::BindValue{u"1"_s, u"ORA-20001: Moeda não localizada"_s}});

    // The hand-over as the host writes it before DBSync; the password is
    // never shown.
    hostdb::writeSessionHandOver(*conn, {{u"SERVER NAME"_s, hostdb::serverName(path)},
                                         {u"USER NAME"_s, u"DEMO"_s},
                                         {u"PASSWORD"_s, QString()},
                                         {u"DEFAULT COMPANY"_s, u"1"_s},
                                         {u"LANGUAGE"_s, u"1"_s}});
    // The function blanks the second column when the first holds a name with PASSWORD in it. This
    // relies on select * giving the name first and its value second.
    tour.query(u"Parâmetros deixados para DBSync"_s,
               u"select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value"_s, {},
               [](const std::vector<rtl::Variant>& row, int column) {
                   return column == 1 && row[0].toString().contains(QLatin1String("PASSWORD"));
               });

    // NEXTVAL takes a number from the sequence, so each run of the demo moves it on.
    tour.query(u"Próximo número de notificação"_s,
               u"SELECT ZORPA.SQ_NOTIFICACAO.NEXTVAL SEQUENCIAL FROM DUAL"_s);
    tour.query(u"Relógio do servidor"_s, u"SELECT SYSDATE \"Data\" FROM DUAL"_s);

    // The password goes into the statement text, so only a plain word is sent.
    const QString secret = qEnvironmentVariable("ERP_ROLE_PASSWORD");
    // Needs at least one character, so an unset variable, which reads as empty, skips the role
    // step. "abc_1" would pass, "a b" would not.
    static const QRegularExpression plainWord(u"^[A-Za-z0-9_]+$"_s);
    if (!plainWord.match(secret).hasMatch()) {
        tour.say(u"\n== Role ZORPA_USER\nERP_ROLE_PASSWORD ausente ou inválida: verificação da role não demonstrada.\n"_s);
    } else {
        db::BindList none;
        // Run on the connection and not through tour.execute, which would put the statement with
        // its password on the output and in the transcript.
        conn->execute(u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + secret, none);
        tour.say(u"\n== Role ZORPA_USER\nSET ROLE ZORPA_USER IDENTIFIED BY ***\nok\n"_s);
    }

    // The library tour: the host's order with tradepatch, headless.
    if (!tourLibrary(tour, *conn))
        return 1;
    if (!tourPayments(tour, conn, path, outDir))
        return 1;
    // The stage gets the tour's say as a callback, so its text lands in the same transcript.
    if (!tourCertificados(conn, path, outDir, [&](const QString& t) { tour.say(t); }))
        return 1;
    tour.query(u"Lotes marcados com o documento que os acompanha"_s,
               u"select id_lote_entrada, codigo_sif, tipo_documento, numero_documento from zorpa_pcp.lote_entrada "
                              "where numero_documento is not null order by 1"_s);

    tour.say(u"\nDemonstração concluída.\n"_s);
    // Reached only when all stages have succeeded, so the file on disk is the record of a complete
    // run.
    tour.save();
    return 0;
}

}  // namespace erphost
