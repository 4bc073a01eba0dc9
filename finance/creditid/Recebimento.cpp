/*
 * Turns a title's open value, charges and discounts into the gross, the four slots and the net of
 * a receipt, in whole cents. calculaRecebimento fills the slots from the parameter switches and
 * lets slot 1 absorb any gap to the updated value. atualizaValor and sugestao work on figures that
 * already exist, and none of them keeps state.
 */
#include "finance/creditid/Recebimento.h"

#include "rtl/Decimal.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

Recebimento calculaRecebimento(const ValoresTitulo& t, const ChavesParametros& p, double dataCredito)
{
    const Centavos aberto = centavos(t.aberto);
    // Each slot sums its charges exactly, as the decimals they are, and is
    // rounded once, as a whole.
    using rtl::Decimal;
    const Decimal multa = Decimal::fromDouble(t.multa), mora = Decimal::fromDouble(t.mora);
    Decimal s1, s2, e1, e2;
    if (t.diasAtraso > 0) {
        if (p.multa1) s1 += multa;
        if (p.mora1) s1 += mora;
        if (p.multa2) s2 += multa;
        if (p.mora2) s2 += mora;
    }
    if (t.dataDesconto && std::floor(*t.dataDesconto) >= std::floor(dataCredito)) {
        // percentage × open value / 100, exactly
        const Decimal desconto = Decimal::fromDouble(t.descontoPercentual) * Decimal::fromDouble(t.aberto) *
                                 Decimal::fromScaled(1, 2);
        if (p.descontoAte1) e1 = desconto;
        if (p.descontoAte2) e2 = desconto;
    }
    const Decimal abatimento = Decimal::fromDouble(t.abatimento);
    if (p.abatimento1) e1 += abatimento;
    if (p.abatimento2) e2 += abatimento;
    const Centavos a1 = s1.toCents(), a2 = s2.toCents(), d1 = e1.toCents(), d2 = e2.toCents();

    const Centavos calculado = aberto + a1 + a2 - d1 - d2;
    const Centavos atualizado = centavos(t.atualizado);
    Recebimento r;
    r.bruto = aberto;
    // Slot 1 takes the gap: with 100.00 open, a fine of 2.00 in addition 1 and an updated value of
    // 103.00, calculado is 102.00 and acrescimo1 becomes 3.00. With an updated value of 101.00
    // desconto1 becomes 1.00 instead.
    r.acrescimo1 = a1 + (atualizado > calculado ? atualizado - calculado : 0);
    r.desconto1 = d1 + (atualizado > calculado ? 0 : calculado - atualizado);
    r.acrescimo2 = a2;
    r.desconto2 = d2;
    r.liquido = atualizado;
    return r;
}

}  // namespace creditid

namespace creditid {

void atualizaValor(Recebimento& r, bool opcaoBruto)
{
    if (opcaoBruto)
        r.liquido = r.bruto + r.acrescimo1 + r.acrescimo2 - r.desconto1 - r.desconto2;
    else
        r.bruto = r.liquido - r.acrescimo1 - r.acrescimo2 + r.desconto1 + r.desconto2;
}

Sugestao sugestao(Centavos aberto, Centavos liquido)
{
    // The order matters: once nothing open and equality are gone, the open value is either below
    // the net or above it.
    if (aberto <= 0 || aberto == liquido) return {};
    if (aberto < liquido) return {u"Acréscimo Sugerido"_s, liquido - aberto};
    return {u"Desconto Sugerido"_s, aberto - liquido};
}

}  // namespace creditid
