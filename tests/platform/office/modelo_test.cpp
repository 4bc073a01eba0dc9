/*
 * Builds small Word and OpenDocument packages on disk with libzip, has office::PreencheModelo
 * replace <<NAME>> placeholders in them, and reads the results back. gravaZip writes a package
 * from name and data pairs, leZip pulls one part out again, and documentoWord and run supply the
 * WordprocessingML that goes in. Successful fills are checked by count, format, plain text and raw
 * XML, because the plain text alone would not show escaping or which run received the value.
 * Refused files go through recusadoSemMudar, which compares their bytes before and after. Each
 * test has its own temporary directory, so the tests share no files.
 */
#include "office/ModeloDocumento.h"

#include "rtl/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using Entradas = QList<QPair<QByteArray, QByteArray>>;

// Entries are added in list order, which lets a caller decide which one comes first in the
// package. The ASSERT macros need a void function and return only from here, so the calling test
// carries on after a failure.
void gravaZip(const QString& caminho, const Entradas& entradas)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    for (const auto& [nome, dados] : entradas) {
        // libzip reads the data when the archive is closed, after this iteration is over, so it
        // gets its own copy. The final argument 1 below hands the buffer to libzip, which releases
        // it with free(), hence malloc and not new.
        void* buf = std::malloc(size_t(dados.size()));
        std::memcpy(buf, dados.constData(), size_t(dados.size()));
        zip_source_t* src = zip_source_buffer(z, buf, zip_uint64_t(dados.size()), 1);
        const zip_int64_t i = zip_file_add(z, nome.constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        // OpenDocument wants its mimetype entry stored uncompressed, so that the type can be read
        // straight from the file's first bytes. Other entries keep libzip's default compression.
        if (nome == "mimetype")
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // The archive is written here, not in the loop, so this is where a disk or source error shows
    // up.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives the unpacked bytes of one part. An archive that does not open and a part that is absent
// both give an empty array, so a contains() check on the result fails instead of crashing.
QByteArray leZip(const QString& caminho, const char* nome)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    zip_stat_t st;
    QByteArray r;
    if (zip_stat(z, nome, 0, &st) == 0) {
        // st.size is the unpacked size, so a single read takes the whole part.
        r.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen(z, nome, 0);
        zip_fread(f, r.data(), st.size);
        zip_fclose(f);
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return r;
}

// Binds the w: prefix; a namespace-aware reader rejects a part whose root uses the prefix without
// it.
const QByteArray kW = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

QByteArray documentoWord(const QByteArray& corpo)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document )" + kW + "><w:body>" + corpo
        + "</w:body></w:document>";
}

// texto goes in as markup, unescaped. xml:space keeps the blanks at the ends of a run, which
// matter when a sentence is spread over several runs. negrito gives the run properties of its own,
// so that it differs from its neighbours.
QByteArray run(const QByteArray& texto, bool negrito = false)
{
    return "<w:r>" + QByteArray(negrito ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + texto
        + "</w:t></w:r>";
}

// Filling the file fails with a message naming it, and leaves it as it was.
void recusadoSemMudar(const QString& arquivo)
{
    QFile antes(arquivo);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray bytes = antes.readAll();
    // Closed before the fill, so that no handle of the test's is open on a file that may be
    // replaced.
    antes.close();
    try {
        office::PreencheModelo(arquivo, {{u"A"_s, u"b"_s}});
        // Reached only when nothing was thrown. It records the failure without leaving the
        // function, so the bytes are still compared below.
        ADD_FAILURE() << arquivo.toStdString();
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().contains(QFileInfo(arquivo).fileName())) << e.message().toStdString();
    }
    QFile depois(arquivo);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(arquivo + u".preenchendo"_s));
}

}  // namespace

TEST(ModeloDocumento, EveryPlaceholderOfAWordModelIsFilledEvenWhenSplitAcrossRuns)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"Fatura.docx"_s);
    // NUMERO_INVOICE three times: whole, split over three runs with other
    // formatting, and in lower case; OBSERVACAO is empty; a header carries one.
    const QByteArray corpo =
        "<w:p>" + run("Invoice &lt;&lt;NUMERO_INVOICE&gt;&gt; de ") + run("&lt;&lt;DATA&gt;&gt;") + "</w:p>"
        + "<w:p>" + run("Ref.: &lt;&lt;NUMERO_") + "<w:proofErr w:type=\"spellStart\"/>" + run("INVO", true)
        + run("ICE&gt;&gt; (cópia)") + "</w:p>"
        + "<w:p>" + run("&lt;&lt;numero_invoice&gt;&gt;|&lt;&lt;OBSERVACAO&gt;&gt;|&lt;&lt;SEM_COLUNA&gt;&gt;") + "</w:p>"
        + "<w:p>" + run("&lt;&lt;NUMERO") + "<w:r><w:tab/></w:r>" + run("_INVOICE&gt;&gt;") + "</w:p>";
    // The logo is 300 equal bytes and no real picture: it only has to come through the rewrite
    // unchanged, as a part that is not XML.
    gravaZip(arquivo, {{"[Content_Types].xml", "<Types/>"},
                       {"word/document.xml", documentoWord(corpo)},
                       {"word/header1.xml", R"(<w:hdr )" + kW + "><w:p>" + run("Exportador: &lt;&lt;EMPRESA&gt;&gt;") + "</w:p></w:hdr>"},
                       {"word/media/logo.png", QByteArray(300, '\x89')}});

    // The invoice number holds &, < and >, which must be escaped in the XML and come back plain in
    // the text.
    const int n = office::PreencheModelo(arquivo, {{u"NUMERO_INVOICE"_s, u"EXP-15/24 & Cia <A>"_s},
                                                   {u"DATA"_s, u"18/12/2026"_s},
                                                   {u"OBSERVACAO"_s, QString()},
                                                   {u"EMPRESA"_s, u"Frigorífico Exemplo"_s}});
    // Three NUMERO_INVOICE, one DATA, one OBSERVACAO and the header's EMPRESA make 6. A
    // placeholder filled with an empty value counts; SEM_COLUNA, which has no value, and the one
    // cut by a tab do not.
    EXPECT_EQ(n, 6);
    EXPECT_EQ(office::FormatoDoModelo(arquivo), office::Formato::Docx);
    // One line per paragraph of the body. The header's text is not part of it, so that part is
    // checked through leZip further down.
    EXPECT_EQ(office::TextoDoModelo(arquivo),
              u"Invoice EXP-15/24 & Cia <A> de 18/12/2026\n"
              u"Ref.: EXP-15/24 & Cia <A> (cópia)\n"
              u"EXP-15/24 & Cia <A>||<<SEM_COLUNA>>\n"
              u"<<NUMERO_INVOICE>>"_s);  // a tab between the halves is no placeholder
    const QByteArray xml = leZip(arquivo, "word/document.xml");
    EXPECT_TRUE(xml.contains("EXP-15/24 &amp; Cia &lt;A&gt;")) << xml.constData();
    // The split placeholder's text landed in its first run; the bold run is emptied, not removed.
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">Ref.: EXP-15/24 &amp; Cia &lt;A&gt;</w:t>"));
    EXPECT_TRUE(xml.contains("<w:b/></w:rPr><w:t xml:space=\"preserve\"></w:t>")) << xml.constData();
    EXPECT_TRUE(leZip(arquivo, "word/header1.xml").contains("Exportador: Frigorífico Exemplo"));
    EXPECT_EQ(leZip(arquivo, "word/media/logo.png"), QByteArray(300, '\x89'));
    EXPECT_FALSE(QFile::exists(arquivo + u".preenchendo"_s));
}

TEST(ModeloDocumento, AnOpenDocumentModelIsFilledAndStaysAnOpenDocument)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"Packing.odt"_s);
    const QByteArray ns = R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")";
    // The heading's placeholder is cut by a span into PE, SO_ and LIQUIDO and must still be found.
    // In the last paragraph a text:s element stands inside the brackets, which breaks the
    // placeholder as the tab does in Word.
    const QByteArray conteudo = R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )" + ns
        + R"(><office:body><office:text><text:p>Navio: &lt;&lt;NAVIO&gt;&gt;</text:p>)"
          R"(<text:h>Peso &lt;&lt;PE<text:span>SO_</text:span>LIQUIDO&gt;&gt; kg</text:h>)"
          R"(<text:p>&lt;&lt;NAVIO<text:s/>&gt;&gt;</text:p></office:text></office:body></office:document-content>)";
    gravaZip(arquivo, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                       {"content.xml", conteudo},
                       {"styles.xml", R"(<office:document-styles )" + ns + "><text:p>&lt;&lt;navio&gt;&gt;</text:p></office:document-styles>"}});

    // NAVIO in the first paragraph, PESO_LIQUIDO in the heading and the lower-case navio of
    // styles.xml make 3.
    EXPECT_EQ(office::PreencheModelo(arquivo, {{u"NAVIO"_s, u"MSC Aurora"_s}, {u"PESO_LIQUIDO"_s, u"25.000,00"_s}}), 3);
    EXPECT_EQ(office::FormatoDoModelo(arquivo), office::Formato::Odt);
    EXPECT_EQ(office::TextoDoModelo(arquivo), u"Navio: MSC Aurora\nPeso 25.000,00 kg\n<<NAVIO>>"_s);
    EXPECT_TRUE(leZip(arquivo, "styles.xml").contains("MSC Aurora"));
    EXPECT_EQ(leZip(arquivo, "mimetype"), "application/vnd.oasis.opendocument.text");
}

TEST(ModeloDocumento, AFileThatIsNoModelIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString texto = dir.filePath(u"modelo.docx"_s);
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e um zip");
    f.close();
    const QString semCorpo = dir.filePath(u"vazio.docx"_s);
    // A valid zip, but with neither word/document.xml nor content.xml in it.
    gravaZip(semCorpo, {{"outro.xml", "<a/>"}});
    const QString quebrado = dir.filePath(u"quebrado.docx"_s);
    gravaZip(quebrado, {{"word/document.xml", "<w:document"}});
    for (const QString& arquivo : {texto, semCorpo, quebrado}) recusadoSemMudar(arquivo);
}

// The SOAP reader's caps hold for every XML part of a model: an element with
// too many attributes, a part that unpacks too large, a DTD (entity
// expansion) are refused at once, naming the file, which is left as it was.
TEST(ModeloDocumento, XmlPartsBeyondTheReadersCapsAreRefused)
{
    QTemporaryDir dir;
    QByteArray atributos;
    // The names run from a0 to a299999 without repeating, since a duplicate attribute would be an
    // XML error in its own right.
    for (int i = 0; i < 300000; ++i) atributos += " a" + QByteArray::number(i) + "=\"1\"";
    // a stands for 10 characters, b for 100 and c for 1000, so the three references in the run
    // would expand to just 3000.
    const QByteArray risos = R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY a "aaaaaaaaaa">)"
                             R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>)"
                             "<w:document " + kW + "><w:body><w:p>" + run("&c;&c;&c;") + "</w:p></w:body></w:document>";
    struct Caso {
        const char* nome;
        Entradas entradas;
    };
    const Caso casos[] = {
        {"atributos.docx", {{"word/document.xml", documentoWord("<w:p" + atributos + ">" + run("<<A>>") + "</w:p>")}}},
        {"bomba.docx", {{"word/document.xml", documentoWord("<w:p>" + run("<<A>>") + "</w:p>" + QByteArray(20 << 20, ' '))}}},
        {"cabecalho.docx", {{"word/document.xml", documentoWord("<w:p>" + run("<<A>>") + "</w:p>")},
                            {"word/header1.xml", "<w:hdr " + kW + atributos + "/>"}}},
        {"entidades.docx", {{"word/document.xml", risos}}},
    };
    for (const Caso& c : casos) {
        // The checks sit in a shared helper, so the trace is what tells which case failed.
        SCOPED_TRACE(c.nome);
        const QString arquivo = dir.filePath(QString::fromLatin1(c.nome));
        gravaZip(arquivo, c.entradas);
        recusadoSemMudar(arquivo);
    }
}
