#pragma once
// Renderers of a dot-matrix report's pages (the open report's or the last
// one closed), with the report's current geometry.

#include "dotmatrix/RDprint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dm {

// Each page as lines of TamanhoQteColunas characters (trailing blanks
// dropped): max(TamanhoQteLinhas, the highest line printed) lines. Texts go
// one character per column of the default pitch and are cut at the right
// edge; a later print over an earlier one wins.
std::vector<QStringList> paginasTexto(const TRDprint& relatorio);
// The pages one after the other, each line ended by "\n", pages separated by
// a form feed line.
QString textoPaginas(const TRDprint& relatorio);

// A PDF of the pages in a monospace font: columns at the default pitch,
// lines at the report's lines per inch, each text at its flags' pitch.
// Written under a temporary name and renamed; raises rtl::EInOutError.
void escrevePdf(const TRDprint& relatorio, const QString& caminho);

// The bytes a 9/24-pin printer in ESC/P mode takes: reset, line spacing of
// the report's lines per inch, per line the texts at absolute horizontal
// positions with their pitch and attributes, CR LF line ends, a form feed per
// page. Texts in Windows-1252 ("?" where a character has no code).
QByteArray bytesImpressora(const TRDprint& relatorio);

// Writes text to `caminho` whole (temporary name, then rename).
void gravaArquivo(const QString& caminho, const QByteArray& conteudo);

}  // namespace dm
