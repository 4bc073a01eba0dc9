#include "finance/creditid/Recebimento.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

Recebimento calculaRecebimento(const ValoresTitulo& t, const ChavesParametros& p, double dataCredito)
{
    const Centavos aberto = centavos(t.aberto);
    // Each slot sums its charges as they come and is rounded once, as a whole.
    double s1 = 0, s2 = 0, e1 = 0, e2 = 0;
    if (t.diasAtraso > 0) {
        s1 = (p.multa1 ? t.multa : 0) + (p.mora1 ? t.mora : 0);
        s2 = (p.multa2 ? t.multa : 0) + (p.mora2 ? t.mora : 0);
    }
    if (t.dataDesconto && std::floor(*t.dataDesconto) >= std::floor(dataCredito)) {
        const double desconto = t.descontoPercentual / 100.0 * t.aberto;
        if (p.descontoAte1) e1 = desconto;
        if (p.descontoAte2) e2 = desconto;
    }
    if (p.abatimento1) e1 += t.abatimento;
    if (p.abatimento2) e2 += t.abatimento;
    const Centavos a1 = centavos(s1), a2 = centavos(s2), d1 = centavos(e1), d2 = centavos(e2);

    const Centavos calculado = aberto + a1 + a2 - d1 - d2;
    const Centavos atualizado = centavos(t.atualizado);
    Recebimento r;
    r.bruto = aberto;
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
    if (aberto <= 0 || aberto == liquido) return {};
    if (aberto < liquido) return {u"Acréscimo Sugerido"_s, liquido - aberto};
    return {u"Desconto Sugerido"_s, aberto - liquido};
}

}  // namespace creditid
