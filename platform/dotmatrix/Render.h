#pragma once
// Renderers of a dot-matrix report's pages (the open report's or the last
// one closed), with the report's current geometry. The PDF rendering, over
// Qt Gui, is apart in dotmatrix/Pdf.h (library dotmatrix_pdf).

#include "dotmatrix/RDprint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dm {

// The form the pages go on, in lines: TamanhoQteLinhas, or the lowest line
// printed on any page when a layout runs below it (the form then grows, in
// every rendering, rather than push that line onto the next form).
int linhasFormulario(const TRDprint& relatorio);

// Each page as lines (trailing blanks dropped): linhasFormulario lines. Texts go one character per column of the
// default pitch, whole even where they run on past TamanhoQteColunas (the
// printer gets them whole too); a later print over an earlier one wins.
std::vector<QStringList> paginasTexto(const TRDprint& relatorio);
// The pages one after the other, each line ended by "\n", pages separated by
// a form feed line.
QString textoPaginas(const TRDprint& relatorio);

// The bytes a 9/24-pin printer in ESC/P mode takes: reset, line spacing of
// the report's lines per inch, the form length (ESC C, linhasFormulario),
// then per line down to the page's last printed one the texts at absolute
// horizontal positions with their pitch and attributes, CR LF line ends (CR
// alone on the form's last line), a form feed per page. Texts in
// Windows-1252 ("?" where a character has no code).
QByteArray bytesImpressora(const TRDprint& relatorio);

// Writes text to `caminho` whole (temporary name, then rename).
void gravaArquivo(const QString& caminho, const QByteArray& conteudo);

}  // namespace dm
