// erp-host printing a certificate or a transit guide headless: the pages to a
// file or to the dot-matrix queue, and the lot marks kept only when the
// pages reached their place.

#include "db/Connection.h"
#include "hostdb/HostDb.h"
#include "tests/support/Arquivos.h"
#include "tests/support/ErpHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using teste::Saida;

// Runs the erp-host program as a separate process and judges it by exit code, output, written
// pages and the lot marks in its database. A test gets a temporary directory of its own for the
// database, the configuration and a replacement print queue. Runs of the same test share that
// database, so the marks add up from one run to the next. A queue has to be set up with fila
// before the run that prints to it, since both use the same env.
class CertificadoRun : public ::testing::Test {
protected:
    // Declared first because db and env are built from its path, and members are initialised in
    // the order of their declaration.
    QTemporaryDir dir;
    QString db = dir.filePath(u"host.db"_s);
    QProcessEnvironment env = teste::ambienteSemTela(dir.filePath(u"config"_s));

    // The list is taken by value, so adding --db leaves the caller's arguments as they were and
    // they can be used for another run.
    Saida roda(QStringList args) { return teste::rodaErpHost(args << u"--db"_s << db, env); }

    int lotesMarcados()
    {
        // Opens the file anew for each count, after roda has returned, and so sees what the
        // program really stored.
        auto conn = hostdb::openDatabase(db);
        db::BindList nenhum;
        auto c = conn->openCursor(u"SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO IS NOT NULL"_s, nenhum);
        std::vector<rtl::Variant> linha;
        // -1 stands for a query without a row and matches no expected count.
        return c->next(linha) ? linha[0].toInt() : -1;
    }

    static QByteArray le(const QString& arquivo) { return teste::leArquivo(arquivo); }

    // The script is the shell text that runs in place of the real print command.
    void fila(const QString& nome, const QByteArray& script) { teste::filaMatricial(env, dir.path(), nome, script); }
};

}  // namespace

TEST_F(CertificadoRun, CertificateToTextAndPdf)
{
    // Without a destination the pages are only shown: nothing is marked.
    Saida previa = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_kestavo"_s,
                         u"--certificate"_s, u"501"_s});
    ASSERT_EQ(previa.codigo, 0) << previa.err.toStdString();
    EXPECT_TRUE(previa.out.contains(u"       CARNE BOVINA CONGELADA - ACEM"_s));
    // Counted before the other runs, as the proof that showing the pages alone stores no mark.
    EXPECT_EQ(lotesMarcados(), 0);

    const QString texto = dir.filePath(u"certificado.txt"_s);
    Saida s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_kestavo"_s,
                    u"--certificate"_s, u"501"_s, u"--number"_s, u"9101"_s,
                    u"--out"_s, texto});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // With a file as the destination, standard output holds this one line and none of the pages.
    EXPECT_EQ(s.out, u"ex_impressao_certificado_sanitario_kestavo: ok\n"_s);
    // The host's form holds the year at column 150.
    EXPECT_FALSE(s.err.contains(u"aviso do relatório"_s)) << s.err.toStdString();
    const QStringList linhas = QString::fromUtf8(le(texto)).split(u'\n');
    // Guards the fixed indexes below, the highest of which is 49.
    ASSERT_GT(linhas.size(), 50);
    EXPECT_TRUE(linhas[15].startsWith(u"       CARNE BOVINA CONGELADA - ACEM"_s)) << linhas[15].toStdString();
    EXPECT_EQ(linhas[49].mid(63).trimmed(),
              u"Campo Grande - MS       05            Março                              2025"_s);
    // The four lots belong to order 501.
    EXPECT_EQ(lotesMarcados(), 4);

    const QString pdf = dir.filePath(u"guia.pdf"_s);
    // The ending of the file name selects the format: .pdf here, plain text for the .txt above.
    s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_guia_transito_calpena"_s,
              u"--certificate"_s, u"503"_s, u"--out"_s, pdf});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(le(pdf).startsWith("%PDF"));
    // Order 503 adds one lot to the four already marked.
    EXPECT_EQ(lotesMarcados(), 5);
}

TEST_F(CertificadoRun, QueueGetsPrinterBytesAndAFailedSpoolKeepsNoMark)
{
    // The loop leaves the last argument in f, which is the file to print, and copies it next to
    // the script. That is why the bytes are read from the bin directory afterwards.
    fila(u"matricial"_s, "for a in \"$@\"; do f=\"$a\"; done\ncat \"$f\" > \"$(dirname \"$0\")/recebido.prn\"\n");
    Saida s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_guia_transito_kestavo"_s,
                    u"--certificate"_s, u"502"_s, u"--printer"_s});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QByteArray bytes = le(dir.filePath(u"bin/recebido.prn"_s));
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow:
    // written together, the 2 would become part of the escape.
    EXPECT_TRUE(bytes.startsWith("\x1b@\x1b" "2"));
    EXPECT_TRUE(bytes.contains("CARNE BOVINA CONGELADA - ACEM"));
    EXPECT_EQ(bytes.count('\f'), 2);   // two pages
    EXPECT_EQ(lotesMarcados(), 1);

    // Replaces the working queue of the same name with one that writes an error and ends with code
    // 1.
    fila(u"matricial"_s, "echo 'lp: Unable to connect to server' >&2\nexit 1\n");
    s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_kestavo"_s,
              u"--certificate"_s, u"501"_s, u"--printer"_s});
    EXPECT_EQ(s.codigo, 1);
    // The message has to carry the queue's name, the exit code of lp and the text lp wrote to its
    // error output.
    EXPECT_TRUE(s.err.contains(u"A impressão na fila matricial falhou (lp terminou com código 1): "
                                              "lp: Unable to connect to server"_s))
        << s.err.toStdString();
    EXPECT_EQ(lotesMarcados(), 1);   // the certificate's marks were rolled back
}

TEST_F(CertificadoRun, RefusedRuns)
{
    struct Caso {
        QStringList args;
        // A command line that is not understood, or an export that prints no documents, ends with
        // 2. An unknown order, a missing queue or a missing list of orders ends with 1.
        int codigo;
        QString err;
    };
    const QString cert = u"ex_impressao_certificado_sanitario_kestavo"_s;
    const Caso casos[] = {
        {{"run", "tradepatch", cert, "--certificate", "999"}, 1, "pedido 999 não encontrado"},
        {{"run", "tradepatch", cert, "--certificate", "abc"}, 2, "uso: erp-host run tradepatch"},
        {{"run", "tradepatch", "DBSync", "--certificate", "501"}, 2, "DBSync não imprime certificados nem guias"},
        {{"run", "tradepatch", cert, "--certificate", "501", "--printer"}, 1, "Nenhuma fila de impressão matricial configurada"},
        {{"run", "tradepatch", cert}, 1, "precisa dos pedidos do certificado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Saida s = roda(c.args);
        EXPECT_EQ(s.codigo, c.codigo);
        // Looks for a part of the message, so the usage text may go on after the words given in
        // the table.
        EXPECT_TRUE(s.err.contains(c.err)) << s.err.toStdString();
    }
    // One count after the loop is enough, because a mark left by any of the runs would still be
    // there.
    EXPECT_EQ(lotesMarcados(), 0);
}

// Family B prints on the window's second report (RDprint1 for the Morvilo
// certificate), the stand-alone documents on the stand-alone window; no
// family-B document marks lots.
TEST_F(CertificadoRun, FamiliaBNoRelatorioDaRotina)
{
    // Both certificates and guides are covered, and the text has to be found in the file whichever
    // report the routine prints on.
    for (const char* exportacao : {"ex_impressao_certificado_sanitario_lintaranorte", "ex_impressao_guia_transito_drumela",
                                   "ex_impressao_certificado_sanitario_morvilo"}) {
        SCOPED_TRACE(exportacao);
        const QString texto = dir.filePath(u"b.txt"_s);
        // Several orders go in one argument, separated by a comma. The file is the same in each
        // pass, so from the second pass on --overwrite is needed.
        Saida s = roda({u"run"_s, u"tradepatch"_s, QString::fromLatin1(exportacao), u"--certificate"_s,
                        u"501,502"_s, u"--out"_s, texto, u"--overwrite"_s});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        EXPECT_FALSE(s.err.contains(u"aviso do relatório"_s)) << s.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(le(texto)).contains(u"CARNE BOVINA CONGELADA - ACEM"_s));
    }
    EXPECT_EQ(lotesMarcados(), 0);

    // Needs no order and gets no destination, so the pages come on standard output, followed by
    // the closing line.
    Saida s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_guia_transito_avulso_quorvia"_s});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(u"MIUDOS BOVINOS CONGELADOS"_s)) << s.out.toStdString();
    EXPECT_TRUE(s.out.endsWith(u"ex_impressao_guia_transito_avulso_quorvia: ok\n"_s));
}

// The document's own values reach the window the routine reads: series,
// copies, degrees, hour of sealing and the observation, typed or from a file.
TEST_F(CertificadoRun, DocumentValuesFromTheCommandLine)
{
    const QString texto = dir.filePath(u"lintaranorte.txt"_s);
    Saida s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_lintaranorte"_s,
                    u"--certificate"_s, u"501"_s, u"--out"_s, texto, u"--series"_s, u"B-7"_s,
                    u"--copies"_s, u"3"_s, u"--degrees"_s, u"-18"_s, u"--degrees-unit"_s, u"GRAUS C"_s,
                    u"--seal-time"_s, u"06:30"_s, u"--observation"_s, u"LACRE CONFERIDO NA SAIDA"_s});
    // The checks below read fixed columns, so they hold only for a run that printed normally.
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QStringList linhas = QString::fromUtf8(le(texto)).split(u'\n');
    ASSERT_GT(linhas.size(), 34);
    EXPECT_EQ(linhas[23].mid(51, 3), u"B-7"_s) << linhas[23].toStdString();
    // The number and its unit are joined with a blank. The leading minus of -18 has to be taken as
    // part of the value and not as the start of an option.
    EXPECT_EQ(linhas[23].mid(115), u"-18 GRAUS C"_s) << linhas[23].toStdString();
    // Typed as 06:30, printed with the seconds added.
    EXPECT_EQ(linhas[29].mid(29, 8), u"06:30:00"_s) << linhas[29].toStdString();
    // The number of copies is filled up to two digits: 3 becomes 03.
    EXPECT_EQ(linhas[30].mid(60), u"03"_s) << linhas[30].toStdString();
    EXPECT_TRUE(QString::fromUtf8(le(texto)).contains(u"        LACRE CONFERIDO NA SAIDA\n"_s));

    // The observation from a file, its line breaks as blanks.
    const QString obs = dir.filePath(u"obs.txt"_s);
    QFile f(obs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CARGA LACRADA\nNA PLATAFORMA 3");
    // Closed before the run, so that the text is on disk when the other process reads it.
    f.close();
    s = roda({u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_lintaranorte"_s,
              u"--certificate"_s, u"501"_s, u"--observation-file"_s, obs});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // One line break in the file comes out as two blanks. No --out is given, so the pages are read
    // from standard output.
    EXPECT_TRUE(s.out.contains(u"CARGA LACRADA  NA PLATAFORMA 3"_s)) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(u"0 GRAUS"_s));   // the window's defaults when none is given

    struct Caso {
        QStringList args;
        int codigo;
        QString err;
    };
    // The run is otherwise valid, so the refusal comes from the option in the case. An impossible
    // hour, a number in words, --overwrite without a file and two sources for the observation are
    // errors of use and give 2; a file that cannot be read gives 1.
    const Caso casos[] = {
        {{u"--seal-time"_s, u"25:99"_s}, 2, u"hora do lacre inválida: 25:99"_s},
        {{u"--copies"_s, u"tres"_s}, 2, u"uso: erp-host run tradepatch"_s},
        {{u"--overwrite"_s}, 2, u"uso: erp-host run tradepatch"_s},
        {{u"--observation"_s, u"A"_s, u"--observation-file"_s, obs}, 2, u"uso: erp-host run tradepatch"_s},
        {{u"--observation-file"_s, dir.filePath(u"nao-ha.txt"_s)}, 1, u"não foi possível ler a observação"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Saida r = roda(QStringList{u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_lintaranorte"_s,
                                         u"--certificate"_s, u"501"_s} + c.args);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
}

// The Nastova guide's second form: twelve product lines from line 16 and the
// date line at 49.
TEST_F(CertificadoRun, AlternativeLayoutOfTheNastovaGuide)
{
    // Without --out, so the pages can be read straight from standard output.
    const QStringList base = {u"run"_s, u"tradepatch"_s, u"ex_impressao_guia_transito_nastova"_s,
                              u"--certificate"_s, u"501"_s};
    for (bool alternativo : {false, true}) {
        SCOPED_TRACE(alternativo);
        const Saida s = roda(alternativo ? base + QStringList{u"--alternative-layout"_s} : base);
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        const QStringList linhas = s.out.split(u'\n');
        ASSERT_GT(linhas.size(), 49);
        const int primeira = alternativo ? 15 : 14;
        EXPECT_TRUE(linhas[primeira].startsWith(u"       CARNE BOVINA CONGELADA"_s)) << linhas[primeira].toStdString();
        // The line above has to be blank, otherwise the product found would not be the first of
        // the list.
        EXPECT_TRUE(linhas[primeira - 1].trimmed().isEmpty());
        EXPECT_EQ(linhas[48].trimmed().isEmpty(), !alternativo) << linhas[48].toStdString();
    }
}

// Printing again to the same file asks first: headless, only with --overwrite;
// a refused run prints nothing and marks no lot.
TEST_F(CertificadoRun, AnExistingFileIsReplacedOnlyWhenAskedTo)
{
    const QString texto = dir.filePath(u"guia.txt"_s);
    const QStringList args = {u"run"_s, u"tradepatch"_s, u"ex_impressao_guia_transito_kestavo"_s,
                              u"--certificate"_s, u"502"_s, u"--out"_s, texto};
    ASSERT_EQ(roda(args).codigo, 0);
    // Kept to show later that the refused run left the file as it was, byte for byte.
    const QByteArray primeiro = le(texto);
    EXPECT_EQ(lotesMarcados(), 1);

    // The certificate of order 501 to the same file: it would mark four lots.
    const QStringList outro = {u"run"_s, u"tradepatch"_s, u"ex_impressao_certificado_sanitario_kestavo"_s,
                               u"--certificate"_s, u"501"_s, u"--out"_s, texto};
    // Another document on purpose: had the run gone through, both the content of the file and the
    // number of marks would differ.
    Saida s = roda(outro);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(u"O arquivo "_s + texto + u" já existe e não foi substituído. Use --overwrite"_s))
        << s.err.toStdString();
    EXPECT_EQ(le(texto), primeiro);
    EXPECT_EQ(lotesMarcados(), 1);

    s = roda(outro + QStringList{u"--overwrite"_s});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(le(texto).contains("CARNE BOVINA CONGELADA - ACEM"));
    EXPECT_NE(le(texto), primeiro);
    // The one lot of order 502 and the four of order 501, which are marked only now that the pages
    // were written.
    EXPECT_EQ(lotesMarcados(), 5);
}

// The printer file of a family-A and a family-B document opens with the form
// length of its page: 66 lines at six lines per inch.
TEST_F(CertificadoRun, PrinterFileStartsWithTheFormLength)
{
    // The literal is split so that the hexadecimal escapes do not take in the 2 and the C that
    // follow them. It holds seven bytes, and the last, hexadecimal 42, is 66, the number of lines.
    const QByteArray inicio("\x1b@\x1b" "2\x1b" "C\x42", 7);
    for (const char* exportacao : {"ex_impressao_guia_transito_kestavo", "ex_impressao_certificado_sanitario_lintaranorte"}) {
        SCOPED_TRACE(exportacao);
        // The ending .prn asks for the bytes meant for the printer, where .txt gives plain text.
        const QString prn = dir.filePath(QString::fromLatin1(exportacao) + u".prn"_s);
        const Saida s = roda({u"run"_s, u"tradepatch"_s, QString::fromLatin1(exportacao), u"--certificate"_s,
                              u"502"_s, u"--out"_s, prn});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        const QByteArray bytes = le(prn);
        // Compared as hexadecimal text, because a difference in control characters could not be
        // read in the failure message.
        EXPECT_EQ(bytes.left(inicio.size()).toHex(' '), inicio.toHex(' '));
        // The last line is closed before the form feed, so the file ends by ejecting its last
        // page.
        EXPECT_TRUE(bytes.endsWith("\r\n\f")) << bytes.right(8).toHex(' ').toStdString();
    }
}
