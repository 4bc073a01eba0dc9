#pragma once
// The re-read check of a remittance file just written: line widths, the
// headers, the trailer, the record counts and the value total, judged by
// the layout the payment's bank and layout setting name. Each problem is
// shown at once and sets ErroRemessa; the file is not changed.

#include <QString>

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace pagfor {

struct ContextoRemessa;

enum class ClasseLeiaute { Cnab240, Colunas500, Colunas320, Colunas600, Outras };

// The width every line must have (0: every line fails) and the class whose
// header, trailer and count rules apply. Bank 745 outside "CNAB 240"
// measures only its "PAY" (600) and "TRL" (100) lines: largura is then -1.
struct LeiauteRemessa {
    int largura = 0;
    ClasseLeiaute classe = ClasseLeiaute::Outras;
};
LeiauteRemessa leiauteRemessa(int codigoBanco, const QString& leiautePagfor);

// Reads Estado().ArqRemessa back. Never clears ErroRemessa.
void ValidaArquivoRemessa(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco& janela,
                          TF_Enviar_Pagamento_Banco_Senha& senha);

}  // namespace pagfor
