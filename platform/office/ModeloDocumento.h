#pragma once
// Filling a word-processor model: every "<<NAME>>" placeholder (letters
// compared without regard to case, as a word processor's find does) takes the
// text given for NAME, in the order the values are given. A placeholder may
// be split across formatting runs: the text of a paragraph is read whole and
// the replacement lands in the run where the placeholder starts, so the
// first character's formatting carries it. Body, headers, footers and notes
// are filled. A placeholder no value names is left as it stands.
//
// Office Open XML (.docx) and OpenDocument text (.odt) are read; the kind is
// told by the archive's content, not by the file name.

#include <QList>
#include <QPair>
#include <QString>

namespace office {

using Valores = QList<QPair<QString, QString>>;

enum class Formato { Docx, Odt };

// Fills the file in place (written under a temporary name, then renamed).
// Raises rtl::Exception naming the file when it is not a model we can read.
// Returns how many placeholders were replaced.
int PreencheModelo(const QString& arquivo, const Valores& valores);

Formato FormatoDoModelo(const QString& arquivo);

// The plain text of every paragraph of the model's body, one line each (for
// checks and previews).
QString TextoDoModelo(const QString& arquivo);

}  // namespace office
