#pragma once
// The re-read check of a remittance file just written: line widths, the
// headers, the trailer, the record counts and the value total, judged by
// the layout the payment's bank and layout setting name. Each problem is
// told at once through the caller's Avisos; the file is not changed.

#include "finance/paymentfiles/Avisos.h"
#include "rtl/Decimal.h"

#include <QString>

namespace pagfor {

class ArquivoEntrada;

enum class ClasseLeiaute { Cnab240, Colunas500, Colunas320, Colunas600, Outras };

// The width every line must have (0: every line fails) and the class whose
// header, trailer and count rules apply. Bank 745 outside "CNAB 240"
// measures only its "PAY" (600) and "TRL" (100) lines: largura is then -1.
struct LeiauteRemessa {
    int largura = 0;
    ClasseLeiaute classe = ClasseLeiaute::Outras;
};
LeiauteRemessa leiauteRemessa(int codigoBanco, const QString& leiautePagfor);

// What the writer counted while it wrote the file.
struct ContagensRemessa {
    int codigoBanco = 0;
    QString leiautePagfor;
    int qtdeDetalhes = 0;
    double qtdeRegistros = 0;
    double qtdeRegistrosControle = 0;
    rtl::Decimal valorTotalGerado;
    rtl::Decimal valorTotalPagar;
};

// Reads the file once, line by line; false when any problem was told.
bool ConfereArquivoRemessa(ArquivoEntrada& arquivo, const ContagensRemessa& contagens, Avisos& avisos);

}  // namespace pagfor
