#include "finance/creditid/Recebimento.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace creditid {

Recebimento calculaRecebimento(const ValoresTitulo& t, const ChavesParametros& p, double dataCredito)
{
    const Centavos aberto = centavos(t.aberto);
    Centavos a1 = 0, a2 = 0, d1 = 0, d2 = 0;
    if (t.diasAtraso > 0) {
        a1 = (p.multa1 ? centavos(t.multa) : 0) + (p.mora1 ? centavos(t.mora) : 0);
        a2 = (p.multa2 ? centavos(t.multa) : 0) + (p.mora2 ? centavos(t.mora) : 0);
    }
    if (t.dataDesconto && std::floor(*t.dataDesconto) >= std::floor(dataCredito)) {
        const Centavos desconto = centavos(t.descontoPercentual / 100.0 * t.aberto);
        if (p.descontoAte1) d1 = desconto;
        if (p.descontoAte2) d2 = desconto;
    }
    if (p.abatimento1) d1 += centavos(t.abatimento);
    if (p.abatimento2) d2 += centavos(t.abatimento);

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
