// PDF output and the raw printer sinks: the file sink, the capture sink and
// the print queue through a stand-in `lp` on PATH.
#include "dotmatrix/RDprint.h"
#include "dotmatrix/Pdf.h"
#include "dotmatrix/Render.h"
#include "dotmatrix/Sinks.h"
#include "rtl/Exception.h"
#include "tests/support/Arquivos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace dm;

namespace {

using teste::leArquivo;
using teste::gravaPrograma;

// PATH with a folder in front for the duration of a test.
struct PathComPasta {
    // The member initialiser runs before the constructor body, so this holds the PATH from before
    // the change. The destructor writes the same bytes back, and that also happens when an ASSERT
    // leaves the test early.
    QByteArray anterior = qgetenv("PATH");
    // The folder goes first so that a program there is found before the system's own. The old
    // entries stay behind it because the scripts still need tools such as cat.
    explicit PathComPasta(const QString& pasta) { qputenv("PATH", pasta.toLocal8Bit() + ":" + anterior); }
    ~PathComPasta() { qputenv("PATH", anterior); }
};

}  // namespace

TEST(RelatorioPdf, PagesBecomePdfPagesWithTheirTexts)
{
    QTemporaryDir pasta;
    TRDprint r(44, 136, TLPP::Seis, TTamanhoFonte::S17cpp);
    r.Abrir();
    r.ImpF(16, 8, u"CARNE BOVINA CONGELADA"_s, comp17);
    r.ImpF(50, 64, u"Campo Grande - MS"_s, comp17);
    r.Novapagina();
    r.ImpF(16, 8, u"SEGUNDA PAGINA"_s, comp17);
    const QString arquivo = pasta.filePath(u"certificado.pdf"_s);
    escrevePdf(r, arquivo);
    ASSERT_TRUE(leArquivo(arquivo).startsWith("%PDF"));
    // The listing includes hidden entries and must equal exactly one name, so a temporary file
    // left beside the PDF would fail here too.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
                QStringList{u"certificado.pdf"_s});
    // The last argument "-" sends the extracted text to standard output, and -layout keeps the
    // texts roughly where they stand on the page.
    QProcess texto;
    texto.start(u"pdftotext"_s, {u"-layout"_s, arquivo, u"-"_s});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(u"CARNE BOVINA CONGELADA"_s)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"Campo Grande - MS"_s));
    // pdftotext ends each page with a form feed, the last one included, so the count is the number
    // of pages and not one less.
    EXPECT_EQ(saida.count(u'\f'), 2);   // two pages
}

// A form printed past the report's 136 columns (the year at 151 to 154):
// the text and the PDF hold it whole, as the printer bytes do.
TEST(RelatorioPdf, TextPastTheLastColumnRendersWhole)
{
    QTemporaryDir pasta;
    TRDprint r(44, 136, TLPP::Seis, TTamanhoFonte::S17cpp);
    r.Abrir();
    r.ImpF(12, 8, u"CARNE BOVINA CONGELADA"_s, comp17);
    r.ImpF(12, 131, u"CAIXAS PAPELAO"_s, comp17);   // 131 to 144
    r.ImpF(50, 151, u"2026"_s, comp17);             // refused: the page has 136 columns
    r.ImpF(50, 120, u"MARCO DE DOIS MIL E VINTE E SEIS"_s, comp17);   // 120 to 151
    r.ImpF(51, 8, QString(147, u'*'), comp17);       // 8 to 154
    r.ImpF(52, 135, u"ATE-A-COLUNA-154"_s, comp17);   // 135 to 150
    const QStringList linhas = paginasTexto(r)[0];
    EXPECT_EQ(linhas[11].mid(130), u"CAIXAS PAPELAO"_s);
    EXPECT_EQ(linhas[49].mid(119), u"MARCO DE DOIS MIL E VINTE E SEIS"_s);
    // Seven blanks put the first asterisk on column 8, and 7 + 147 = 154 is the full length of the
    // line.
    EXPECT_EQ(linhas[50], QString(7, u' ') + QString(147, u'*'));
    EXPECT_EQ(linhas[51].mid(134), u"ATE-A-COLUNA-154"_s);
    // The rule looks at where a text starts, not where it ends. Columns 120, 131 and 135 pass
    // though their texts run beyond 136, and 151 alone is reported. A refused text is logged and
    // the report goes on.
    EXPECT_EQ(r.Erros(), QStringList{u"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 50, Coluna 151"_s});
    EXPECT_TRUE(bytesImpressora(r).contains("MARCO DE DOIS MIL E VINTE E SEIS"));

    const QString arquivo = pasta.filePath(u"largo.pdf"_s);
    escrevePdf(r, arquivo);
    QProcess texto;
    texto.start(u"pdftotext"_s, {u"-layout"_s, arquivo, u"-"_s});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(u"CAIXAS PAPELAO"_s)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"MARCO DE DOIS MIL E VINTE E SEIS"_s)) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"ATE-A-COLUNA-154"_s)) << saida.toStdString();
    // The 147 asterisks must come back as one unbroken run. A renderer that cut or wrapped the
    // line at column 136 would leave a shorter one.
    EXPECT_TRUE(saida.contains(QString(147, u'*'))) << saida.toStdString();
}

TEST(Sinks, FileAndCaptureSinksKeepTheExactBytes)
{
    QTemporaryDir pasta;
    // Ten bytes: ESC, @, five letters, CR, LF and FF. Control bytes are included so that a
    // translated line end or a text conversion on the way would show as a difference.
    const QByteArray bytes("\x1b@linha\r\n\f", 10);
    FileSink arquivo(pasta.filePath(u"impressora.prn"_s));
    arquivo.submit(bytes, u"Certificado"_s);
    EXPECT_EQ(leArquivo(arquivo.caminho()), bytes);
    CaptureSink captura;
    captura.submit(bytes, u"Guia"_s);
    ASSERT_EQ(captura.trabalhos.size(), 1u);
    EXPECT_EQ(captura.trabalhos[0].bytes, bytes);
    EXPECT_EQ(captura.trabalhos[0].titulo, u"Guia"_s);
    // The constructor stands outside the EXPECT_THROW, so building a sink for a missing folder
    // must succeed. The error comes at submit, which does not create the folders.
    FileSink semPasta(pasta.filePath(u"nao/existe/x.prn"_s));
    EXPECT_THROW(semPasta.submit(bytes, {}), rtl::EInOutError);
}

TEST(Sinks, LpGetsAnArgumentVectorAndTheBytes)
{
    QTemporaryDir pasta;
    // Both the argument list and the copy of the data, named args.txt.dados, land in the temporary
    // folder.
    const QString registro = pasta.filePath(u"args.txt"_s);
    // The stand-in lp writes one argument a line and copies the file it got.
    ASSERT_TRUE(gravaPrograma(pasta.filePath(u"lp"_s),
                              u"for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                              "for a in \"$@\"; do f=\"$a\"; done\ncat \"$f\" > '%1.dados'\n"_s.arg(registro).toUtf8()));
    // Declared after pasta, so PATH is restored before the folder is removed. It must be in place
    // before submit, because this LpSink is given no program path.
    PathComPasta path(pasta.path());
    const QByteArray bytes("ESC\x1b\r\n\f", 7);
    // A queue name a shell would have taken apart reaches lp as one argument.
    LpSink lp(u"matricial; touch x"_s);
    lp.submit(bytes, u"Certificado 12"_s);
    // SkipEmptyParts drops the empty piece after the last newline. The script appends to its list,
    // so a second run of lp would raise the count above the 7 expected next.
    const QStringList args = QString::fromUtf8(leArquivo(registro)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 7);
    // Six arguments are fixed: raw output, the queue and the title, each value separate from its
    // option. The seventh is the spool file, whose name changes, so it is checked by its form
    // only.
    EXPECT_EQ(args.mid(0, 6), (QStringList{u"-o"_s, u"raw"_s, u"-d"_s,
                                           u"matricial; touch x"_s, u"-t"_s,
                                           u"Certificado 12"_s}));
    EXPECT_TRUE(args[6].startsWith(u'/'));
    // The bytes are compared through the copy made while lp was running, since the spool file
    // itself no longer exists once submit returns.
    EXPECT_EQ(leArquivo(registro + u".dados"_s), bytes);
    EXPECT_FALSE(QFile::exists(args[6]));   // the spool file is gone after the job
    // Had a shell read the queue name, the part after the semicolon would have created x in the
    // current folder.
    EXPECT_FALSE(QFile::exists(u"x"_s));
}

TEST(Sinks, LpFailureIsReportedWithItsOutput)
{
    QTemporaryDir pasta;
    // The complaint goes to standard error and the exit code is 1. Both must reach the message,
    // and the newline that echo adds must not, as the expected text ends with the full stop.
    ASSERT_TRUE(gravaPrograma(pasta.filePath(u"lp"_s), "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n"));
    PathComPasta path(pasta.path());
    LpSink lp(u"inexistente"_s);
    try {
        lp.submit("x", u"Guia"_s);
        FAIL() << "a failed spool must raise";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.message(), u"A impressão na fila inexistente falhou (lp terminou com código 1): "
                                              "lp: The printer or class does not exist."_s);
    }
    // Here the program is given by its full path and PATH plays no part. A program that cannot be
    // started raises the same type as a job that failed, so callers need a single handler.
    LpSink semPrograma(u"fila"_s, pasta.filePath(u"nao-existe"_s));
    EXPECT_THROW(semPrograma.submit("x", {}), rtl::EInOutError);
    EXPECT_THROW(LpSink(QString()).submit("x", {}), rtl::EInOutError);
    EXPECT_THROW(LpSink(u"-h"_s).submit("x", {}), rtl::EInOutError);
}

TEST(Sinks, QueueIsAUserSetting)
{
    QTemporaryDir pasta;
    const QByteArray anterior = qgetenv("XDG_CONFIG_HOME");
    // The settings are looked up under this folder, so the test neither reads nor depends on the
    // configuration of the user who runs it.
    qputenv("XDG_CONFIG_HOME", pasta.path().toLocal8Bit());
    // Checked before the file exists: with no setting the result is an empty name, not an error.
    EXPECT_EQ(filaImpressoraConfigurada(), QString());
    // QFile does not create missing folders, so open would fail without this.
    QDir().mkpath(pasta.filePath(u"Veltrana"_s));
    QFile conf(pasta.filePath(u"Veltrana/Patches.conf"_s));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Impressao]\nFilaMatricial=epson_lx300\n");
    // Closing flushes the buffered text to disk. The lookup that follows opens the file on its own
    // and could otherwise find it empty.
    conf.close();
    EXPECT_EQ(filaImpressoraConfigurada(), u"epson_lx300"_s);
    qputenv("XDG_CONFIG_HOME", anterior);
}
