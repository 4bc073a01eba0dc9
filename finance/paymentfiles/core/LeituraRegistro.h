#pragma once
// The reading side of fixed-width bank records: a field is read by its first
// and last position (1-based, both included), as the banks' manuals give
// them. A field that the record's layout cannot hold is a fault of the
// column map and is refused; a line shorter than its layout (a truncated
// file) reads nothing where it ends, so that the value's own conversion
// tells the user what is wrong. The file's lines come from the file seam
// (SistemaArquivos.h), which ends a line at CR LF, LF or a lone CR.

#include <QByteArray>
#include <QString>

namespace pagfor {

// A field of a record kind by its name and its first and last position, as
// the bank's manual lists it ("OCORRENCIAS", 231, 240).
struct CampoRegistro {
    const char* nome;
    int de;
    int ate;
};

class RegistroLido {
public:
    // `largura`: the record width of the layout (240 for CNAB 240, 400, 500...).
    RegistroLido(const QByteArray& linha, int largura) : linha_(linha), largura_(largura) {}

    // The field as it stands in the file (Windows-1252).
    QString campo(int de, int ate) const;
    // The field without blanks at both ends.
    QString aparado(int de, int ate) const;
    QString campo(const CampoRegistro& c) const;
    QString aparado(const CampoRegistro& c) const;
    // One position.
    QString coluna(int posicao) const { return campo(posicao, posicao); }

    int largura() const { return largura_; }
    const QByteArray& bytes() const { return linha_; }

private:
    QByteArray linha_;
    int largura_;
};

}  // namespace pagfor
