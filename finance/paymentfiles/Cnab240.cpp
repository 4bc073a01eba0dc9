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
    db::Query& lotes = janela().Q_Lote;
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .setValue(janela().Q_Pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).Value());
    lotes.Open();
    qtdeLote_ = 1;
    somaLote_ = {};

    bool primeiro = true;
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
