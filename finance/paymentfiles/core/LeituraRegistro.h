#pragma once
// The reading side of fixed-width bank records: a field is read by its first
// and last position (1-based, both included), as the banks' manuals give
// them. A field that the record's layout cannot hold is a fault of the
// column map and is refused; a line shorter than its layout (a truncated
// file) reads blanks where it ends, so that the value's own conversion
// tells the user what is wrong.

#include <QByteArray>
#include <QList>
#include <QString>

namespace pagfor {

class RegistroLido {
public:
    // `largura`: the record width of the layout (240 for CNAB 240, 400, 500...).
    RegistroLido(const QByteArray& linha, int largura) : linha_(linha), largura_(largura) {}

    // The field as it stands in the file (Windows-1252).
    QString campo(int de, int ate) const;
    // The field without blanks at both ends.
    QString aparado(int de, int ate) const;
    // One position.
    QString coluna(int posicao) const { return campo(posicao, posicao); }

    int largura() const { return largura_; }
    const QByteArray& bytes() const { return linha_; }

private:
    QByteArray linha_;
    int largura_;
};

// A file's lines without their ends (CR LF, or a lone LF); a last line
// without an end counts, an empty file has none.
QList<QByteArray> linhasDoArquivo(const QByteArray& conteudo);

// The whole file; raises rtl::EInOutError when it cannot be read.
QByteArray leArquivo(const QString& caminho);

}  // namespace pagfor
