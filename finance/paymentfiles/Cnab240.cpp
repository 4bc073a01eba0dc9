#include "finance/paymentfiles/Cnab240.h"

#include "db/Query.h"
#include "rtl/Text.h"

namespace pagfor {

QStringList EscritorCnab240::filtroLote() const
{
    return {QStringLiteral("WHERE V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO "),
            QStringLiteral("  AND V.FINALIDADE_DOC = :FINALIDADE_DOC ")};
}

rtl::Currency EscritorCnab240::valorLote() const { return itemValor(QStringLiteral("VALOR_BRUTO")); }

QString EscritorCnab240::lote(const QString& campo) const
{
    db::Query& q = janela().Q_Lote;
    return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString() : QString();
}

QString EscritorCnab240::chaveEmpresa() const
{
    return rtl::Trim(item(QStringLiteral("TIPO")) + item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")));
}

Registro EscritorCnab240::inicioSegmento(const QString& banco) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).num(lote(QStringLiteral("NUMERO_LOTE")), 4)
     .at(8).lit(QStringLiteral("3"))
     .at(9).num(QString::number(sequencia_), 5);
    return r;
}

void EscritorCnab240::tributoGare(Registro& r, const QString& vencimento, rtl::Currency valor, rtl::Currency juros,
                                  rtl::Currency multa) const
{
    r.at(135).num(vencimento, 8)
     .at(143).digitos(item(QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO")), 12)
     .at(155).digitos(item(QStringLiteral("CODIGO_DIVIDA_ATIVA")), 13)
     .at(168).numPrim(item(QStringLiteral("EXERCICIO")), 6)
     .at(174).digitos(item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")), 13)
     .at(187).valor(valor, 15)
     .at(202).valor(juros, 14)
     .at(216).valor(multa, 14)
     .at(230).brancos(1);
}

void EscritorCnab240::tributoVeiculo(Registro& r, const QString& opcao162, const QString& opcao163) const
{
    r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 4)
     .at(139).digitos(item(QStringLiteral("RENAVAM")), 9)
     .at(148).alfaPrim(item(QStringLiteral("UNIDADE_FEDERATIVA")), 2)
     .at(150).digitos(item(QStringLiteral("CODIGO_MUNICIPIO")), 5)
     .at(155).digitos(item(QStringLiteral("PLACA")), 7)
     .at(162).alfaPrim(opcao162, 1)
     .at(163).alfa(opcao163, 1);
}

void EscritorCnab240::gravaSegmentoSeguinte(const std::function<Registro()>& segmento)
{
    ++sequencia_;
    gravaLinha(segmento());
    contaDetalhe();
    ++qtdeLote_;
}

ValoresItem EscritorCnab240::valoresSomaSimples() const
{
    ValoresItem v;
    v.valor = itemValor(QStringLiteral("VALOR_BRUTO"));
    if (item(QStringLiteral("TIPO")) != u"D") return v;

    v.acrescimos = itemValor(QStringLiteral("MULTA")) + itemValor(QStringLiteral("TAXA_BOLETO")) +
                   itemValor(QStringLiteral("DESPESAS")) + itemValor(QStringLiteral("VALOR_MORA"));

    const rtl::TDateTime pagamento = rtl::DateOf(dataPagamento());
    v.descontos = itemValor(QStringLiteral("ABATIMENTO"));
    if (rtl::DateOf(itemData(QStringLiteral("DATA_DESCONTO1"))) >= pagamento) {
        const rtl::Currency desconto = itemValor(QStringLiteral("DESCONTO"));
        v.descontos += item(QStringLiteral("TIPO_DESCONTO")) != u"P" ? desconto
                                                                    : v.valor.mulRounded(desconto.toDouble() / 100.0);
    }
    const rtl::TDateTime vencimento = rtl::DateOf(itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")));
    if (vencimento >= pagamento && vencimento > hoje())
        v.descontos += itemValor(QStringLiteral("DESCONTO_DIARIO")) * int64_t(vencimento - hoje());
    return v;
}

void EscritorCnab240::escreveRegistros()
{
    if (cabecalhoNaAbertura()) gravaControle(cabecalhoArquivo());
    db::Query& lotes = janela().Q_Lote;
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .setValue(janela().Q_Pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).Value());
    lotes.Open();
    qtdeLote_ = 1;
    somaLote_ = {};

    bool primeiro = !cabecalhoNaAbertura();
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (primeiro) {
            gravaControle(cabecalhoArquivo());
            primeiro = false;
        }
        gravaControle(cabecalhoLote());
        ++qtdeLote_;

        abreItens(filtroLote(), [&](db::Query& q) {
            q.ParamByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setAsString(modalidadeLote());
            q.ParamByName(QStringLiteral("FINALIDADE_DOC")).setAsString(lote(QStringLiteral("FINALIDADE_DOC")));
        });
        sequencia_ = 0;
        db::Query& itensLote = itens();
        for (itensLote.First(); !itensLote.Eof(); itensLote.Next()) {
            ++sequencia_;
            valores_ = valoresItem();
            registrosItem();
            contaDetalhe();
            ++qtdeLote_;
            somaLote_ += valorLote();
        }

        gravaControle(trailerLote());
        qtdeLote_ = 1;
        somaLote_ = {};
    }
    gravaControle(trailerArquivo());
}

}  // namespace pagfor
