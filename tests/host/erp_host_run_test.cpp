// erp-host with a library: one export headless, a payment sent by the real
// program (once, also from two processes at a time; never when the lock is
// taken), the window mode without a display, and the demo's library tour.

#include "hostdb/HostDb.h"
#include "tests/support/ErpHost.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using teste::Saida;

// Hands back the exit code, stdout and stderr of one erp-host run. State passes from one run to
// the next through the files named in the arguments, mainly the --db file.
Saida roda(const QStringList& args) { return teste::rodaErpHost(args); }

}  // namespace

// The rows run in order against one database path, which does not exist before the first run. Exit
// code 0 means the export ran, 1 that the library or the export failed, and 2 that the requested
// mode could not start, here for want of a display.
TEST(ErpHostRun, OneExportHeadless)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(u"host.db"_s);
    // out is compared as a whole, so a row that leaves it empty also demands that nothing reached
    // stdout.
    struct Caso {
        QStringList args;
        int codigo;
        QString out;
        QString err;   // contained in stderr
    };
    // DBSync comes first and LibExit last whichever export is named, and naming one of those two
    // does not run it twice: asking for LibExit still prints just two lines. An unknown export
    // leaves stdout empty, so it has to be refused before DBSync reports anything.
    const Caso casos[] = {
        {{"run", "tradepatch", "DBSync", "--db", db}, 0, "DBSync: ok\nLibExit: ok\n", "DBSync: 5 parâmetro(s)"},
        {{"run", "tradepatch", "LibExit", "--db", db}, 0, "DBSync: ok\nLibExit: ok\n", {}},
        {{"run", "tradepatch", "Ex_F_Inexistente", "--db", db}, 1, {}, "não exporta Ex_F_Inexistente"},
        {{"run", "tradepatch", "Ex_F_OrdemVendaExportacao", "--db", db}, 0,
         "DBSync: ok\nEx_F_OrdemVendaExportacao: ok\nLibExit: ok\n", {}},
        {{"run", "biblioteca_inexistente", "DBSync", "--db", db}, 1, {}, "Não foi possível carregar"},
        {{"run", "tradepatch", "DBSync", "--modal", "--db", db}, 2, {}, "--modal precisa de um display"},
        {{"window", "--db", db}, 2, {}, "o modo janela precisa de um display"},
        {{"--db", db}, 2, {}, "o modo janela precisa de um display"},
    };
    for (const Caso& c : casos) {
        // Puts the command line into the failure message; without it a failing row could not be
        // told from the others.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = roda(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.err.toStdString();
        EXPECT_EQ(s.out, c.out);
        // An empty err means stderr is not checked, not that it has to be empty.
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(s.err.contains(c.err)) << s.err.toStdString();
        }
    }
}

// Compares long pieces of the tour's stdout exactly, so a change in wording, in line order or in
// the library's list of exports shows up here.
TEST(ErpHostRun, DemoToursTheLibraryWithoutShowingValues)
{
    QTemporaryDir dir;
    const QString out = QDir(dir.path()).filePath(u"out"_s);
    // The out folder is not created here, and the database is placed inside it, so the program has
    // to make the folder before it opens the file.
    const Saida s = roda({"demo", "--db", QDir(out).filePath(u"demo.db"_s), "--out", out});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The export names are one contiguous match in case-sensitive order: DBSync, Ex_F_ and LibExit
    // sort before ex_Impressao, which sorts before ex_impressao. An export added to the library
    // has to be inserted at its sorted place. The last line gives the number of connection
    // parameters and the language, not the parameters' values.
    EXPECT_TRUE(s.out.contains(u"== Biblioteca tradepatch\ncarregada: libtradepatch.so\n"
                                              "exportações: DBSync, Ex_F_OrdemPagamento, "
                                              "Ex_F_OrdemVendaExportacao, LibExit, "
                                              "ex_ImpressaoCertificadoSanitarioKestavoDravane, "
                                              "ex_ImpressaoGuiaTransitoBervan, "
                                              "ex_ImpressaoGuiaTransitoKestavoDravane, "
                                              "ex_ImpressaoGuiaTransitoPelvora, "
                                              "ex_impressao_certificado_sanitario_avulso_quorvia, "
                                              "ex_impressao_certificado_sanitario_fenwara, "
                                              "ex_impressao_certificado_sanitario_gravona, "
                                              "ex_impressao_certificado_sanitario_ismaro, "
                                              "ex_impressao_certificado_sanitario_juvessa, "
                                              "ex_impressao_certificado_sanitario_kestavo, "
                                              "ex_impressao_certificado_sanitario_kestavo_evoria, "
                                              "ex_impressao_certificado_sanitario_kestavo_folvesa, "
                                              "ex_impressao_certificado_sanitario_lintara, "
                                              "ex_impressao_certificado_sanitario_lintaranorte, "
                                              "ex_impressao_certificado_sanitario_morvilo, "
                                              "ex_impressao_certificado_sanitario_morvilo_para, "
                                              "ex_impressao_certificado_sanitario_nastova, "
                                              "ex_impressao_certificado_sanitario_orlanda, "
                                              "ex_impressao_certificado_sanitario_pelvora, "
                                              "ex_impressao_certificado_sanitario_quorvia, "
                                              "ex_impressao_certificado_sanitario_zelmar_alimentos, "
                                              "ex_impressao_guia_transito_avulso_quorvia, "
                                              "ex_impressao_guia_transito_bervan_gelmora, "
                                              "ex_impressao_guia_transito_calpena, "
                                              "ex_impressao_guia_transito_dravane, "
                                              "ex_impressao_guia_transito_drumela, "
                                              "ex_impressao_guia_transito_fenwara, "
                                              "ex_impressao_guia_transito_gravona, "
                                              "ex_impressao_guia_transito_kestavo, "
                                              "ex_impressao_guia_transito_kestavo_evoria, "
                                              "ex_impressao_guia_transito_lintara, "
                                              "ex_impressao_guia_transito_lintaranorte, "
                                              "ex_impressao_guia_transito_morvilo, "
                                              "ex_impressao_guia_transito_morvilo_para, "
                                              "ex_impressao_guia_transito_nastova, "
                                              "ex_impressao_guia_transito_quorviabeef, "
                                              "ex_impressao_guia_transito_tessaro, "
                                              "ex_impressao_guia_transito_zelmar_alimentos\n"
                                              "DBSync: ok\n"
                                              "DBSync: 5 parâmetro(s) de conexão recebido(s); idioma 1\n"_s))
        << s.out.toStdString();
    // The query returns one row holding 0, right-aligned under the six-character heading, which is
    // why the footer says one line. LibExit has to report before the library is unloaded.
    EXPECT_TRUE(s.out.contains(u"LINHAS\n------\n     0\n(1 linha)\n\nLibExit: ok\ntradepatch descarregada\n"_s));
    // Certificates and guides of the three families, as text and as PDF.
    for (const char* nome : {"certificado_kestavo_501", "guia_kestavo_502", "guia_calpena_503", "certificado_lintaranorte_501_502",
                             "guia_quorvia_503", "guia_bervan_504"})
        for (const char* extensao : {".txt", ".pdf"})
            EXPECT_TRUE(QFile::exists(QDir(out).filePath(u"certificados/"_s + QLatin1String(nome) + QLatin1String(extensao))))
                << nome << extensao;
}

// A fresh demo writes one return per reader beside its remittances, made
// from them: each reader finds its rows on the demo database and shows the
// bank's text of each row's code; the slips and duplicates are left as text.
TEST(ErpHostRun, DemoReturnsShowTheirRowsAndOccurrencesAndDocumentsAreText)
{
    // A single demo run fills the database and the folders; the later runs in this test read what
    // it left behind, so the test stops if that run fails.
    QTemporaryDir dir;
    const QString out = QDir(dir.path()).filePath(u"out"_s);
    const QString db = QDir(out).filePath(u"demo.db"_s);
    const Saida demo = roda({"demo", "--db", db, "--out", out});
    ASSERT_EQ(demo.codigo, 0) << demo.err.toStdString();
    const QDir remessas(QDir(out).filePath(u"remessas"_s));
    // Sorting by name keeps the order of the traces the same from run to run.
    const QStringList retornos = remessas.entryList({u"retorno_*.ret"_s}, QDir::Files, QDir::Name);
    // A return file added to or dropped from the demo changes this count. The check does not stop
    // the test, so the files that do exist are still read below.
    EXPECT_EQ(retornos.size(), 10) << retornos.join(u' ').toStdString();
    for (const QString& arquivo : retornos) {
        SCOPED_TRACE(arquivo.toStdString());
        // The reader's name is derived from the file name: mid(8) drops "retorno_" and chopped(4)
        // drops ".ret", so retorno_itau.ret is read by ex_processar_retorno_itau. A demo file
        // named otherwise would ask for an export that does not exist.
        const QString leitor = u"ex_processar_retorno_"_s + arquivo.mid(8).chopped(4);
        // Reads against the demo's own database, because the rows can be found only where the
        // matching payments were sent.
        const Saida s = roda({"run", "cashpatch", leitor, "--file", remessas.filePath(arquivo), "--db", db});
        EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
        const QStringList linhas = s.out.split(u'\n');
        // Counts as a data row a line that begins with a digit and has a column separator. The
        // heading begins with ID and the messages have no leading number with a bar, so neither is
        // counted.
        const auto ehLinha = [](const QString& l) { return !l.isEmpty() && l[0].isDigit() && l.contains(u'|'); };
        // Three is a lower bound, so a demo return may gain rows without a change here.
        EXPECT_GE(std::count_if(linhas.begin(), linhas.end(), ehLinha), 3) << s.out.toStdString();
        EXPECT_TRUE(s.out.contains(u"Processa Retorno habilitado\n"_s)) << s.out.toStdString();
        EXPECT_FALSE(s.out.contains(u"Nenhum registro"_s));
        // Unibanco's paid records carry no occurrence code.
        if (leitor != u"ex_processar_retorno_unibanco") {
            EXPECT_TRUE(s.out.contains(u"\nOcorrências da linha 1: "_s)) << s.out.toStdString();
        }
    }
    // The demo's own transcript has to show an occurrence too, which checks the tour itself and
    // not just the separate reader runs.
    EXPECT_TRUE(demo.out.contains(u"\nOcorrências da linha 11: 00 - Pagamento efetuado\n"_s));

    const QDir receber(QDir(out).filePath(u"receber"_s));
    const QStringList documentos = receber.entryList(QDir::Files, QDir::Name);
    // The documents are counted exactly and then required to exceed 500 bytes, which catches a
    // file that was created but left empty or nearly so.
    EXPECT_EQ(documentos.size(), 7) << documentos.join(u' ').toStdString();
    for (const QString& d : documentos) EXPECT_GT(QFileInfo(receber.filePath(d)).size(), 500) << d.toStdString();
    // Shown, not printed: the demo's titles stay unnumbered and unprinted.
    const Saida titulos = roda({"sql", "--db", db, "select count(*) from zorpa_fin.titulo_receber "
                                                  "where situacao = 'I' or situacao_duplicata = 'I'"});
    // The leading newline and the seven spaces right-align 0 under the eight characters of
    // count(*). They are part of the match so that a count such as 10 does not pass.
    EXPECT_TRUE(titulos.out.contains(u"\n       0\n"_s)) << titulos.out.toStdString();
}

// Covers three outcomes of a reader: a valid file with no matching payments succeeds, while a file
// of the wrong kind and a missing file both exit with 1.
TEST(ErpHostRun, ReadsOneReturnFileHeadless)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath(u"host.db"_s);
    // ERP_SOURCE_DIR has to expand to a string literal, since it is joined to the path at compile
    // time. The samples are therefore read from the source tree, whatever the working directory.
    const QString amostras = QStringLiteral(ERP_SOURCE_DIR "/tests/finance/returns/amostras/");
    // The demo's items do not carry the sample's numbers: the reading ends
    // with no rows, and says so.
    Saida s = roda({"run", "cashpatch", "ex_processar_retorno_cnab240", "--file", amostras + "cnab240.ret", "--db", db});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // The heading has to follow DBSync directly, so it is printed even when no row matches.
    EXPECT_TRUE(s.out.startsWith(u"DBSync: ok\nID|SITUACAO|NUMERO_TITULO|CGC|FORNECEDOR|"_s)) << s.out.toStdString();
    // The match runs from the last heading to LibExit without a gap, which proves that no row was
    // printed between heading and message. All 12 records are reported as read, and the export
    // still counts as ok.
    EXPECT_TRUE(s.out.contains(u"|AGENDAMENTO\nNenhum registro do arquivo corresponde a um pagamento enviado: "
                               "12 registro(s) lido(s), nenhum localizado.\n"
                               "Confirmação de Pagamentos | nTipoRetorno 0 | Processa Retorno habilitado\n"
                                              "ex_processar_retorno_cnab240: ok\nLibExit: ok\n"_s))
        << s.out.toStdString();

    // A remittance offered as a return is refused and the run fails.
    s = roda({"run", "cashpatch", "ex_processar_retorno_santander", "--file", amostras + "santander_remessa.rem", "--db", db});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(u"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"_s))
        << s.err.toStdString();

    // Without a file the reader has nothing to read.
    s = roda({"run", "cashpatch", "ex_processar_retorno_itau", "--db", db});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(u"precisa de um arquivo de retorno (--file ARQUIVO)"_s)) << s.err.toStdString();
}

namespace {

// A demo database whose payment files go to `folder`.
QString bancoComPasta(const QTemporaryDir& dir, const QString& folder)
{
    const QString db = QDir(dir.path()).filePath(u"host.db"_s);
    // The folder is made here because the tests list it directly, and one of them expects it to be
    // there and empty.
    QDir().mkpath(folder);
    // The sql command creates the missing database with its schema and demo data before it runs
    // the statement, so this one run both builds the file and redirects the payment files.
    const Saida s = roda({"sql", "--db", db,
                          u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '%1'"_s
                              .arg(folder)});
    // A function that returns a value cannot use ASSERT, so a failure here is recorded and the
    // calling test carries on.
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    return db;
}

// Hidden files are listed as well, so a temporary file left under a dotted name would also spoil
// the counts and the emptiness check.
QStringList arquivos(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// The steps build on one another: the refusal needs the first send, and the resend needs the
// refusal to have left a single file.
TEST(ErpHostRun, APaymentIsSentOnceAndWhatIsNotSentExitsNonZero)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"remessas"_s);
    const QString db = bancoComPasta(dir, folder);
    // The list ends with --payment, so whatever is appended first becomes the payment's number.
    const QStringList itau{"run", "cashpatch", "ex_gera_pagamento_eletronico_itau", "--db", db, "--payment"};

    const Saida first = roda(itau + QStringList{"42"});
    ASSERT_EQ(first.codigo, 0) << first.err.toStdString();
    // Has to stop the test on an empty folder, because constFirst below needs at least one entry.
    ASSERT_EQ(arquivos(folder).size(), 1);
    const QString file = arquivos(folder).constFirst();
    // The path is printed between the export's ok and LibExit, and it is the full path in the
    // configured folder.
    EXPECT_EQ(first.out, u"DBSync: ok\nex_gera_pagamento_eletronico_itau: ok\narquivo: %1\nLibExit: ok\n"_s
                             .arg(QDir(folder).filePath(file)));

    // The same command again is refused with exit code 1, yet LibExit still runs; the export's ok
    // line is missing from stdout.
    const Saida again = roda(itau + QStringList{"42"});
    EXPECT_EQ(again.codigo, 1);
    EXPECT_EQ(again.out, u"DBSync: ok\nLibExit: ok\n"_s);
    // The message names the earlier file without its extension, hence completeBaseName.
    EXPECT_TRUE(again.err.contains(u"O pagamento 42 já foi enviado ao banco no arquivo %1. "
                                                  "Para enviá-lo de novo, use --reenviar."_s
                                       .arg(QFileInfo(file).completeBaseName())))
        << again.err.toStdString();
    // The refusal must leave the folder as it was.
    EXPECT_EQ(arquivos(folder).size(), 1);

    // A deliberate resend adds a second file beside the first, so the new file needs a name of its
    // own and must not overwrite the old one.
    const Saida resent = roda(itau + QStringList{"42", "--reenviar"});
    EXPECT_EQ(resent.codigo, 0) << resent.err.toStdString();
    EXPECT_EQ(arquivos(folder).size(), 2);

    // Nothing to write is no success either.
    const Saida inserted = roda({"sql", "--db", db,
                                 "INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
                                 "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, DATA_PAGAMENTO, SITUACAO) "
                                 "VALUES (60, 6001, 1, 50, TO_DATE('17/03/2025', 'DD/MM/YYYY'), 'A')"});
    ASSERT_EQ(inserted.codigo, 0) << inserted.err.toStdString();
    // Payment 60 was inserted without items, so the export finds the payment but has nothing to
    // put in a file.
    const Saida empty = roda({"run", "cashpatch", "ex_gera_pagamento_eletronico_citibank", "--db", db, "--payment", "60"});
    EXPECT_EQ(empty.codigo, 1);
    EXPECT_TRUE(empty.err.contains(u"O pagamento 60 não tem itens: nenhum arquivo foi gerado."_s))
        << empty.err.toStdString();

    struct Caso {
        QStringList args;
        int codigo;
        QString err;
    };
    // 999 is a well-formed number that has to be looked up, so it fails with 1. The number x and
    // the unknown option are errors in the command line and end with 2.
    const Caso casos[] = {
        {itau + QStringList{"999"}, 1, "Pagamento 999 não encontrado."},
        {itau + QStringList{"x"}, 2, "--payment espera o número de um pagamento"},
        {{"run", "cashpatch", "ex_gera_pagamento_eletronico_itau", "--db", db, "--desconhecida"}, 2, "opção desconhecida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = roda(c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_TRUE(s.err.contains(c.err)) << s.err.toStdString();
    }
}

// Both processes ask for the same payment without --reenviar, so one has to win and the other has
// to be refused.
TEST(ErpHostRun, TwoProcessesSendingOnePaymentMakeOneFile)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"remessas"_s);
    // The database is built before either process starts, so they compete for the payment and not
    // for creating the file.
    const QString db = bancoComPasta(dir, folder);
    QProcess a;
    QProcess b;
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other and test nothing new.
    for (QProcess* p : {&a, &b}) {
        p->setProcessEnvironment(teste::ambienteSemTela());
        p->start(teste::programaErpHost(),
                 {"run", "cashpatch", "ex_gera_pagamento_eletronico_itau", "--db", db, "--payment", "42"});
    }
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    // Which process wins is open, so the sum is checked: one 0 and one 1 give 1, two successes
    // give 0 and two refusals give 2.
    EXPECT_EQ(a.exitCode() + b.exitCode(), 1) << a.readAllStandardError().toStdString() << b.readAllStandardError().toStdString();
    EXPECT_EQ(arquivos(folder).size(), 1) << arquivos(folder).join(' ').toStdString();
}

// The lock is held from inside the test process while erp-host runs as another process on the same
// file.
TEST(ErpHostRun, ASendThatCannotTakeTheLockWritesNoFile)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(u"remessas"_s);
    const QString db = bancoComPasta(dir, folder);
    // Another user's session is writing (sending another payment).
    auto other = hostdb::openDatabase(db);
    other->startTransaction();
    db::BindList none;
    // Setting the number to itself changes no data but makes the open transaction a writer. It
    // touches payment 1 and still blocks payment 42, since SQLite locks the database and not
    // single rows.
    other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = NUMERO_PAGAMENTO "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 1"_s, none);
    const QStringList args{"run", "cashpatch", "ex_gera_pagamento_eletronico_itau", "--db", db, "--payment", "42"};
    const Saida locked = roda(args);
    EXPECT_EQ(locked.codigo, 1);
    EXPECT_TRUE(locked.err.contains(u"O pagamento 42 não pôde ser reservado para o envio"_s))
        << locked.err.toStdString();
    // The reservation has to come before any writing, so not even a hidden partial file may
    // remain.
    EXPECT_TRUE(arquivos(folder).isEmpty()) << arquivos(folder).join(' ').toStdString();
    // Ends the other session's write lock. The same command must then succeed without --reenviar,
    // which shows that the failed attempt did not mark payment 42 as sent.
    other->rollback();

    const Saida sent = roda(args);
    EXPECT_EQ(sent.codigo, 0) << sent.err.toStdString();
    EXPECT_EQ(arquivos(folder).size(), 1);
}
