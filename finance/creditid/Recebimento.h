#pragma once
// The receipt of a title settled against a credit: the gross amount is the
// open value, fine and interest of an overdue title go into the additions,
// the percentage discount (up to its date) and the rebate into the
// discounts, and an adjustment makes the net equal the title's updated value.

#include "finance/creditid/Dinheiro.h"

#include <optional>

namespace creditid {

// A title's figures at the identification date, in the credit's currency.
struct ValoresTitulo {
    double aberto = 0;
    double multa = 0;
    double mora = 0;
    double atualizado = 0;
    double descontoPercentual = 0;   // of the open value
    double abatimento = 0;
    int diasAtraso = 0;
    std::optional<double> dataDesconto;   // day number; missing counts as passed
};

// Switches of the company's financial parameters (1 = on).
struct ChavesParametros {
    bool multa1 = false, mora1 = false, multa2 = false, mora2 = false;
    bool descontoAte1 = false, abatimento1 = false, descontoAte2 = false, abatimento2 = false;
};

struct Recebimento {
    Centavos bruto = 0, liquido = 0;
    Centavos acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
};

// `dataCredito`: the credit's date (day number). Every slot is whole cents
// and liquido = bruto + acrescimos - descontos = the updated value.
Recebimento calculaRecebimento(const ValoresTitulo& t, const ChavesParametros& p, double dataCredito);

}  // namespace creditid

namespace creditid {

// The title dialog's recalculation: with the gross option the net follows the
// slots, with the net option the gross does.
void atualizaValor(Recebimento& r, bool opcaoBruto);

// The suggestion beside the net: "Acréscimo Sugerido" or "Desconto Sugerido"
// and the difference between the open value and the net; both empty when
// they are equal or nothing is open.
struct Sugestao {
    QString rotulo;
    Centavos valor = 0;
};
Sugestao sugestao(Centavos aberto, Centavos liquido);

}  // namespace creditid
