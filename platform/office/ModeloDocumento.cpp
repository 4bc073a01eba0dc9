/*
 * Fills <<column>> markers in .docx and .odt models, and can also extract a model's plain text.
 * PreencheModelo works on a copy: it walks the zip entries that hold text, passes each through
 * preenchePeca and renames the copy over the model at the end. Within a part, paragrafos lists the
 * paragraphs, juntaTextos gathers their text nodes into runs that read as continuous text, and
 * substitui replaces markers even when formatting has split them over several nodes. Zip closes
 * the archive handle on every error path, and size limits apply to the file, each part and the
 * total read.
 */
#include "office/ModeloDocumento.h"

#include "rtl/Exception.h"
#include "soap/Values.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace office {

namespace {

const char* const kNsWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kNsTexto = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Builds the exception without throwing it, so callers write throw themselves. Only the file name
// appears in the message, not its folder.
rtl::Exception naoLegivel(const QString& arquivo, const QString& detalhe = {})
{
    QString m = u"O arquivo '%1' não é um modelo de documento legível (.docx ou .odt)."_s.arg(QFileInfo(arquivo).fileName());
    if (!detalhe.isEmpty())
        m += u" "_s + detalhe;
    return rtl::Exception(m);
}

// Compares the namespace address, not the prefix, because a document may bind any prefix to it.
bool nsIgual(const xmlNode* n, const char* ns)
{
    return n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0;
}

bool nome(const xmlNode* n, const char* ns, const char* local)
{
    return n->type == XML_ELEMENT_NODE && nsIgual(n, ns) && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

bool umDe(const xmlNode* n, const char* ns, std::initializer_list<const char*> locais)
{
    if (n->type != XML_ELEMENT_NODE || !nsIgual(n, ns))
        return false;
    for (const char* l : locais)
        if (std::strcmp(reinterpret_cast<const char*>(n->name), l) == 0)
            return true;
    return false;
}

// What an element inside a paragraph does to the running text.
enum class Papel { Texto, Entra, Ignora, Quebra };

// Entra elements are transparent, so a marker may run across them; Ignora elements are skipped
// with their content, such as deleted text, without interrupting a marker. Anything unlisted, like
// a tab or line break, is Quebra: "<<NO", tab, "ME>>" is not seen as one marker.
Papel papel(const xmlNode* n, Formato f)
{
    if (f == Formato::Docx) {
        if (nome(n, kNsWord, "t"))
            return Papel::Texto;
        if (umDe(n, kNsWord, {"r", "hyperlink", "smartTag", "sdt", "sdtContent", "ins", "fldSimple", "customXml",
                              "moveTo", "dir", "bdo"}))
            return Papel::Entra;
        if (umDe(n, kNsWord, {"rPr", "pPr", "proofErr", "bookmarkStart", "bookmarkEnd", "lastRenderedPageBreak",
                              "fldChar", "instrText", "delText", "del", "moveFrom", "commentRangeStart",
                              "commentRangeEnd", "permStart", "permEnd", "softHyphen"}))
            return Papel::Ignora;
        return Papel::Quebra;
    }
    if (umDe(n, kNsTexto, {"span", "a", "meta", "ruby", "ruby-base"}))
        return Papel::Entra;
    if (umDe(n, kNsTexto, {"bookmark", "bookmark-start", "bookmark-end", "reference-mark", "reference-mark-start",
                           "reference-mark-end", "soft-page-break", "change", "change-start", "change-end"}))
        return Papel::Ignora;
    return Papel::Quebra;
}

bool ehParagrafo(const xmlNode* n, Formato f)
{
    return f == Formato::Docx ? nome(n, kNsWord, "p") : umDe(n, kNsTexto, {"p", "h"});
}

// One text node of the tree with a working copy of its text; mudou marks the ones that must be
// written back. The node belongs to the document, which has to outlive this.
struct Peca {
    xmlNode* no;
    QString texto;
    bool mudou = false;
};
using Trecho = std::vector<Peca>;

// Appends to the last Trecho, so the caller must pass a vector that already has one. A Trecho can
// end up empty, for instance between two breaks.
void juntaTextos(xmlNode* pai, Formato f, bool dentroDeT, std::vector<Trecho>& trechos)
{
    for (xmlNode* n = pai->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            // In .docx only text inside a "t" element is real text, and the rest is layout white
            // space between tags. In .odt the text sits directly in the paragraph and its spans.
            if (f == Formato::Odt || dentroDeT) {
                const xmlChar* c = n->content;
                trechos.back().push_back({n, QString::fromUtf8(c ? reinterpret_cast<const char*>(c) : "")});
            }
            continue;
        }
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (ehParagrafo(n, f)) {  // a paragraph inside a frame or note: filled on its own
            trechos.emplace_back();
            continue;
        }
        switch (papel(n, f)) {
        case Papel::Texto:
            juntaTextos(n, f, true, trechos);
            break;
        case Papel::Entra:
            juntaTextos(n, f, dentroDeT, trechos);
            break;
        case Papel::Ignora:
            break;
        case Papel::Quebra:
            trechos.emplace_back();
            break;
        }
    }
}

// Lists paragraphs in document order and goes on into each one, so a paragraph nested in a text
// box is listed after the one that contains it. juntaTextos relies on this when it leaves nested
// paragraphs out.
void paragrafos(xmlNode* n, Formato f, std::vector<xmlNode*>& saida)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (ehParagrafo(n, f))
            saida.push_back(n);
        paragrafos(n->children, f, saida);
    }
}

// Replaces the markers in one run of pieces and returns how many. With NOME = Ana, the pieces
// "Caro <<NO" and "ME>>!" join to "Caro <<NOME>>!", the marker spans 5 to 13, and the pieces
// become "Caro Ana" and "!".
int substitui(Trecho& t, const Valores& valores)
{
    if (t.empty())
        return 0;
    auto junto = [&t] {
        QString s;
        for (const Peca& p : t)
            s += p.texto;
        return s;
    };
    QString s = junto();
    // Most text has no marker, so this avoids searching for every column.
    if (!s.contains(u"<<"_s))
        return 0;
    int total = 0;
    for (const auto& [coluna, valor] : valores) {
        const QString marca = u"<<"_s + coluna + u">>"_s;
        qsizetype de = 0;
        // Column names match without regard to case, so <<nome>> and <<NOME>> are the same marker.
        for (qsizetype pos; (pos = s.indexOf(marca, de, Qt::CaseInsensitive)) >= 0;) {
            const qsizetype fim = pos + marca.size();
            qsizetype inicio = 0;
            bool colocado = false;
            for (Peca& p : t) {
                // Position of this piece in the joined text, taken before the change: a is its
                // start, b is one past its end.
                const qsizetype a = inicio, b = inicio + p.texto.size();
                inicio = b;
                if (b <= pos || a >= fim)
                    continue;
                const qsizetype de0 = std::max(pos, a) - a, ate = std::min(fim, b) - a;
                QString novo = p.texto.left(de0);
                // The whole value goes into the first piece the marker touches and so takes that
                // piece's formatting; later pieces only lose their share of the marker.
                if (!colocado) {
                    novo += valor;
                    colocado = true;
                }
                novo += p.texto.mid(ate);
                p.texto = novo;
                p.mudou = true;
            }
            s = junto();
            // The search resumes after the inserted value, so a value that contains its own marker
            // cannot loop forever.
            de = pos + valor.size();
            ++total;
        }
    }
    return total;
}

// The same caps as the SOAP reader's, for every XML part of a model: no
// DTD or entity expansion, at most kXmlElementMaxAttributes attributes on an
// element, a part of at most kMaxBytesParte once unpacked, all parts of a
// model together at most kMaxBytesModelo unpacked, and a model file of at
// most kMaxBytesArquivo.
constexpr zip_uint64_t kMaxBytesParte = 16u << 20;
// Counts only the parts that are actually read, not images or other entries in the zip.
constexpr zip_uint64_t kMaxBytesModelo = 64u << 20;
constexpr qint64 kMaxBytesArquivo = 64 << 20;

// ref owns the parsed tree and doc is a plain pointer into it, valid only while ref lives.
struct Documento {
    soap::XmlDocRef ref;
    xmlDoc* doc = nullptr;
};

Documento leXml(const QByteArray& xml, const QString& arquivo, const char* parte)
{
    Documento d;
    try {
        // The parser's invalid_argument becomes the same exception as other unreadable models,
        // naming the part at fault.
        d.ref = soap::parseXmlDocument(std::string_view(xml.constData(), size_t(xml.size())), kMaxBytesParte,
                                       soap::kXmlElementMaxAttributes);
    } catch (const std::invalid_argument& e) {
        throw naoLegivel(arquivo, u"Parte %1: %2."_s.arg(QString::fromUtf8(parte), QString::fromUtf8(e.what())));
    }
    d.doc = d.ref.get();
    return d;
}

// Fills one XML part; returns the new bytes, or nothing when untouched.
QByteArray preenchePeca(const QByteArray& xml, Formato f, const Valores& valores, const QString& arquivo,
                        const char* parte, int& total)
{
    Documento d = leXml(xml, arquivo, parte);
    std::vector<xmlNode*> ps;
    paragrafos(xmlDocGetRootElement(d.doc), f, ps);
    // total runs on across parts, so the earlier value is needed to tell whether this part
    // changed.
    int antes = total;
    for (xmlNode* p : ps) {
        std::vector<Trecho> trechos(1);
        juntaTextos(p, f, false, trechos);
        for (Trecho& t : trechos) {
            total += substitui(t, valores);
            for (Peca& peca : t) {
                if (!peca.mudou)
                    continue;
                const QByteArray u = peca.texto.toUtf8();
                // The target is a text node, so the value is stored literally and characters such
                // as & and < are escaped when the tree is written out.
                xmlNodeSetContentLen(peca.no, reinterpret_cast<const xmlChar*>(u.constData()), static_cast<int>(u.size()));
                // Word drops blanks at the ends of a "t" element unless xml:space="preserve" is
                // set, which would glue a filled value to its neighbour.
                if (f == Formato::Docx && peca.no->parent
                    && (peca.texto.startsWith(u' ') || peca.texto.endsWith(u' ')))
                    xmlNodeSetSpacePreserve(peca.no->parent, 1);
            }
        }
    }
    if (total == antes)
        return {};
    xmlChar* mem = nullptr;
    int tamanho = 0;
    xmlDocDumpMemoryEnc(d.doc, &mem, &tamanho, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(mem), tamanho);
    xmlFree(mem);
    return r;
}

// Discards the archive without writing changes unless z has been cleared after a successful close.
struct Zip {
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
};

// `lidos` counts what the model's parts unpacked so far.
QByteArray leEntrada(zip_t* z, zip_uint64_t i, const QString& arquivo, zip_uint64_t& lidos)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // The unpacked size must be known, as the limits and the buffer depend on it.
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw naoLegivel(arquivo);
    // Tested before anything is allocated or unpacked. A part over the limit stops at the first
    // comparison, so the sum in the second stays small and cannot overflow.
    if (st.size > kMaxBytesParte || lidos + st.size > kMaxBytesModelo)
        throw naoLegivel(arquivo, u"Parte %1 grande demais descompactada (%2 bytes)."_s
                                      .arg(QString::fromUtf8(st.name ? st.name : "")).arg(st.size));
    lidos += st.size;
    QByteArray dados(static_cast<qsizetype>(st.size), '\0');
    zip_file_t* e = zip_fopen_index(z, i, 0);
    if (!e)
        throw naoLegivel(arquivo);
    const zip_int64_t n = zip_fread(e, dados.data(), st.size);
    zip_fclose(e);
    // A count that differs from the announced size means a damaged entry.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        throw naoLegivel(arquivo);
    return dados;
}

// Tells the type by the main part inside the zip, so the file's extension does not matter.
Formato formato(zip_t* z, const QString& arquivo)
{
    if (zip_name_locate(z, "word/document.xml", 0) >= 0)
        return Formato::Docx;
    if (zip_name_locate(z, "content.xml", 0) >= 0)
        return Formato::Odt;
    throw naoLegivel(arquivo);
}

bool pecaDoTexto(Formato f, const QString& nomeEntrada)
{
    static const QRegularExpression docx(u"^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"_s);
    if (f == Formato::Docx)
        return docx.match(nomeEntrada).hasMatch();
    return nomeEntrada == u"content.xml"_s || nomeEntrada == u"styles.xml"_s;
}

zip_t* abre(const QString& arquivo, int flags)
{
    // Neither caller's flags include creation, so a missing file, whose size reads as 0, fails at
    // zip_open and is not created.
    if (QFileInfo(arquivo).size() > kMaxBytesArquivo)
        throw naoLegivel(arquivo, u"Arquivo grande demais (%1 bytes)."_s.arg(QFileInfo(arquivo).size()));
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), flags, &erro);
    if (!z)
        throw naoLegivel(arquivo);
    return z;
}

}  // namespace

Formato FormatoDoModelo(const QString& arquivo)
{
    Zip z{abre(arquivo, ZIP_RDONLY)};
    return formato(z.z, arquivo);
}

int PreencheModelo(const QString& arquivo, const Valores& valores)
{
    // Worked on a copy beside the file, which replaces it only when whole.
    const QString copia = arquivo + u".preenchendo"_s;
    // A copy left by an interrupted run has to go first, since QFile::copy does not overwrite.
    QFile::remove(copia);
    if (!QFile::copy(arquivo, copia))
        throw rtl::Exception(u"Não foi possível copiar o modelo '%1'."_s.arg(QFileInfo(arquivo).fileName()));
    // Declared before the archive handle, so on an error the handle is discarded first and the
    // copy removed after. Once the rename has succeeded, nothing is left under that name.
    struct Limpa {
        QString c;
        ~Limpa() { QFile::remove(c); }
    } limpa{copia};
    // The copy takes over the model's permissions, and a read-only model would otherwise give a
    // read-only copy.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);

    Zip z{abre(copia, 0)};
    const Formato f = formato(z.z, arquivo);
    int total = 0;
    zip_uint64_t lidos = 0;
    const zip_int64_t n = zip_get_num_entries(z.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nomeEntrada = zip_get_name(z.z, static_cast<zip_uint64_t>(i), 0);
        if (!nomeEntrada || !pecaDoTexto(f, QString::fromUtf8(nomeEntrada)))
            continue;
        const QByteArray novo = preenchePeca(leEntrada(z.z, static_cast<zip_uint64_t>(i), arquivo, lidos), f, valores,
                                             arquivo, nomeEntrada, total);
        // Entries without a replaced marker keep their original bytes.
        if (novo.isEmpty())
            continue;
        // The last argument below tells libzip to release the buffer with free, hence malloc.
        // libzip reads it only at zip_close, so a local array would be gone by then.
        void* buf = std::malloc(static_cast<size_t>(novo.size()));
        std::memcpy(buf, novo.constData(), static_cast<size_t>(novo.size()));
        zip_source_t* src = zip_source_buffer(z.z, buf, static_cast<zip_uint64_t>(novo.size()), 1);
        if (!src) {
            std::free(buf);
            throw naoLegivel(arquivo);
        }
        // On success the archive takes over the source; on failure it remains ours and must be
        // freed here.
        if (zip_file_replace(z.z, static_cast<zip_uint64_t>(i), src, 0) != 0) {
            zip_source_free(src);
            throw naoLegivel(arquivo);
        }
    }
    // All replacements are written at this point. If it fails, the handle is still valid, which
    // lets the message be read and the destructor discard it.
    if (zip_close(z.z) != 0)
        throw rtl::Exception(u"Não foi possível gravar o documento '%1': %2"_s.arg(QFileInfo(arquivo).fileName(),
                                                                                 QString::fromUtf8(zip_strerror(z.z))));
    // A successful close has already freed the handle, so the destructor must not see it again.
    z.z = nullptr;
    // std::rename replaces the existing model in one step, where QFile::rename would refuse an
    // existing target.
    if (std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(arquivo).constData()) != 0)
        throw rtl::Exception(u"Não foi possível gravar o documento '%1'."_s.arg(QFileInfo(arquivo).fileName()));
    return total;
}

// Reads only the main part, without headers, footers or notes, and gives one line per paragraph.
// Tabs and breaks leave no trace: "A", tab, "B" comes out as "AB".
QString TextoDoModelo(const QString& arquivo)
{
    Zip z{abre(arquivo, ZIP_RDONLY)};
    const Formato f = formato(z.z, arquivo);
    const char* corpo = f == Formato::Docx ? "word/document.xml" : "content.xml";
    // The entry is certain to be found, since formato has just recognised the type by this same
    // name.
    const zip_int64_t i = zip_name_locate(z.z, corpo, 0);
    zip_uint64_t lidos = 0;
    const QByteArray xml = leEntrada(z.z, static_cast<zip_uint64_t>(i), arquivo, lidos);
    Documento d = leXml(xml, arquivo, corpo);
    std::vector<xmlNode*> ps;
    paragrafos(xmlDocGetRootElement(d.doc), f, ps);
    QStringList linhas;
    for (xmlNode* p : ps) {
        std::vector<Trecho> trechos(1);
        juntaTextos(p, f, false, trechos);
        QString l;
        for (const Trecho& t : trechos)
            for (const Peca& peca : t)
                l += peca.texto;
        linhas << l;
    }
    return linhas.join(u'\n');
}

}  // namespace office
