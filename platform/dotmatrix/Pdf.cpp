/*
 * Draws the prints recorded in a report into a PDF, one character at a time. One page size, taken
 * from the widest text and the longest form, serves all pages; the pages are then walked in order
 * and their prints placed by line and column. The output grows in a temporary folder beside the
 * destination and takes its final name only after the writer is done.
 */
#include "dotmatrix/Pdf.h"

#include "dotmatrix/Render.h"
#include "rtl/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace dm {

namespace {

// The page's width in inches: the report's columns, or farther where a
// text runs on past them, each text at its own pitch.
double larguraPolegadas(const TRDprint& r)
{
    const double cpiPadrao = caracteresPorPolegada(r.FonteTamanhoPadrao);
    double largura = std::max(0, r.TamanhoQteColunas) / cpiPadrao;
    // A start column counts in the default pitch, the text after it in its own. At 10 cpi, 20
    // characters from column 71 span 7.0 to 9.0 inches, so an 80-column page grows from 8 to 9.
    for (const Pagina& p : r.Paginas())
        for (const Impressao& i : p.impressoes)
            largura = std::max(largura, (i.coluna - 1) / cpiPadrao +
                                            i.texto.size() / caracteresPorPolegada(i.fonte, r.FonteTamanhoPadrao));
    return largura;
}

}  // namespace

void escrevePdf(const TRDprint& r, const QString& caminho)
{
    const double cpiPadrao = caracteresPorPolegada(r.FonteTamanhoPadrao);
    const int lpp = linhasPorPolegada(r.TamanhoQteLPP);
    const double margem = 0.25;  // inches around the printable grid
    const int maiorAltura = linhasFormulario(r);
    // With 66 lines of 80 columns at 6 lpi and 10 cpi this gives 8.5 by 11.5 inches.
    const QSizeF polegadas(larguraPolegadas(r) + 2 * margem, double(maiorAltura) / lpp + 2 * margem);

    // The PDF is made beside the final name and renamed when complete.
    const QFileInfo destino(caminho);
    // Being under the destination's folder keeps the later rename on one file system. The folder
    // and any leftover in it are deleted when this object goes out of scope, also on an exception.
    QTemporaryDir pasta(destino.absolutePath() + u"/.pdf-XXXXXX"_s);
    if (!pasta.isValid())
        throw rtl::EInOutError(u"Não foi possível gravar o arquivo %1: pasta sem acesso"_s.arg(caminho));
    const QString temporario = pasta.filePath(destino.fileName());
    {
        // The painter is declared after the writer and so destroyed first; both must end with this
        // block, since that completes the file before it is renamed.
        QPdfWriter pdf(temporario);
        pdf.setResolution(720);
        pdf.setTitle(r.Titulo);
        pdf.setPageSize(QPageSize(polegadas, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter pintor(&pdf);
        if (!pintor.isActive())
            throw rtl::EInOutError(u"Não foi possível gravar o arquivo %1"_s.arg(caminho));
        const double dpi = pdf.resolution();
        QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fonte.setStyleHint(QFont::Monospace);
        bool primeira = true;
        for (const Pagina& p : r.Paginas()) {
            // The writer already starts on a first page, so a new one is needed only between
            // pages.
            if (!primeira) pdf.newPage();
            primeira = false;
            for (const Impressao& i : p.impressoes) {
                const double cpi = caracteresPorPolegada(i.fonte, r.FonteTamanhoPadrao);
                QFont f = fonte;
                f.setBold(i.fonte & negrito);
                f.setItalic(i.fonte & italico);
                f.setUnderline(i.fonte & sublinhado);
                // Glyph height about one line; the advance is set per character below.
                f.setPixelSize(std::max(1, int(dpi / lpp * 0.8)));
                pintor.setFont(f);
                const double passo = dpi / cpi;
                const double y = (margem + double(i.linha) / lpp) * dpi - dpi / lpp * 0.25;
                double x = (margem + (i.coluna - 1) / cpiPadrao) * dpi;
                for (const QChar c : i.texto) {
                    // Narrow the glyph to the pitch so condensed print stays in its cells.
                    pintor.save();
                    pintor.translate(x, y);
                    const double largura = pintor.fontMetrics().horizontalAdvance(c);
                    // Scaling comes after the translation, so it narrows the glyph without moving
                    // its origin. Narrower glyphs keep their shape.
                    if (largura > passo) pintor.scale(passo / largura, 1.0);
                    pintor.drawText(QPointF(0, 0), QString(c));
                    pintor.restore();
                    x += passo;
                }
            }
        }
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(caminho);
    if (!QFile::rename(temporario, caminho))
        throw rtl::EInOutError(u"Não foi possível gravar o arquivo %1"_s.arg(caminho));
}

}  // namespace dm
