#pragma once
// One record of a fixed-width remittance file, built field by field in the
// order of the layout's table. Every field is introduced by the position
// the layout gives it (at), and the builder checks, as it writes, that the
// position follows from the widths written so far: a transcription slip in
// a layout is an error, not a shifted file. The widths are the layout's;
// a value longer than its field is written whole (the fillers never cut
// unless the layout says "first n"), so the record then grows and the
// re-read check rejects its line.

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace pagfor {

// A layout that does not add up: a programming error in a writer.
class ErroLeiaute : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A counter of the layout (record sequence, record or batch count) that no
// longer fits its field: the file cannot be written in this layout.
class EstouroContador : public std::runtime_error {
public:
    EstouroContador(int64_t valor, int largura);
    int64_t valor;
    int largura;
};

// While it lives, the records of this thread report each value that their
// field cannot carry (an amount wider than its field, a null date), so that
// a payment written once without a file is refused before its file exists.
class ChecagemCampos {
public:
    explicit ChecagemCampos(std::function<void(const QString&)> aviso);
    ~ChecagemCampos();
    ChecagemCampos(const ChecagemCampos&) = delete;
    ChecagemCampos& operator=(const ChecagemCampos&) = delete;

private:
    std::function<void(const QString&)> aviso_;
    ChecagemCampos* anterior_;
    friend void AvisaCampo(const QString&);
};

// Reports a value its field cannot carry to the live ChecagemCampos, if any.
void AvisaCampo(const QString& mensagem);
// "O valor 1.234,56 não cabe nas n posições do campo!"
QString ValorNaoCabe(rtl::Currency valor, int largura);

class Registro {
public:
    explicit Registro(int largura) : largura_(largura) { texto_.reserve(largura + 8); }

    // The next field starts at `posicao` (1-based) of the layout.
    Registro& at(int posicao);

    // Picture 9: zero-filled on the left, never cut.
    Registro& num(const QString& valor, int largura);
    // Picture 9, "first n": cut to the width, then zero-filled.
    Registro& numPrim(const QString& valor, int largura);
    // Picture 9, digits only, first n (CNPJ, CPF and the like).
    Registro& digitos(const QString& valor, int largura);
    // Picture X: blank-filled on the right, never cut.
    Registro& alfa(const QString& valor, int largura);
    // Picture X, "first n".
    Registro& alfaPrim(const QString& valor, int largura);
    // Picture X, a name, first n (see CampoNome).
    Registro& nome(const QString& valor, int largura);
    // Picture X, a name cleaned first, first n (see CampoNomeLimpo).
    Registro& nomeLimpo(const QString& valor, int largura);
    // Picture 9, an amount in cents.
    Registro& valor(rtl::Currency valor, int largura);
    // Picture 9, DDMMYYYY.
    Registro& data(rtl::TDateTime data);
    // Picture 9, HHNNSS.
    Registro& hora(rtl::TDateTime hora);
    // "1" for a person ("F"), "2" otherwise.
    Registro& tipoPessoa(const QString& tipo);
    Registro& brancos(int largura);
    Registro& zeros(int largura);
    // Picture 9, a counter of the layout; raises EstouroContador when it
    // does not fit.
    Registro& contador(int64_t valor, int largura);
    // Written exactly; its width is its length.
    Registro& lit(const QString& constante);
    // A field already formatted to the layout's width (or longer).
    Registro& campo(const QString& formatado, int largura);

    // The record; checks that the layout reached its full width.
    QString texto() const;
    int largura() const { return largura_; }

private:
    Registro& escreve(const QString& formatado, int largura);
    void abre() const;
    Registro& fecha(int largura);
    void preenche(char16_t c, qsizetype n);
    Registro& zerosEValor(QStringView v, int largura);
    Registro& valorEBrancos(QStringView v, int largura);
    void avisa(const QString& mensagem) const;

    QString texto_;
    int largura_;
    int posicao_ = 1;          // the layout's position of the next field
    int marcada_ = 0;          // position named by at(), 0 when none pending
};

}  // namespace pagfor
