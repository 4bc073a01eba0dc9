#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kModalidade = QStringLiteral("MODALIDADE_PAGAMENTO");

PoliticaRemessa politicaSafra()
{
    PoliticaRemessa p;
    p.tagPrograma = QStringLiteral("/*PRG #7326*/");
    p.larguraRegistro = 400;
    p.checaCnpjCpf = true;
    p.guardaValorTotal = true;
    p.semItens = PoliticaRemessa::SemItens::NadaAntesDoNome;
    return p;
}

QString ddmmaa(rtl::TDateTime data) { return rtl::FormatDateTime(QStringLiteral("ddmmyy"), data); }

// An amount in 13 digits, cut to them when longer.
QString valor13(rtl::Currency v) { return Primeiros(ValorCentavos(v, 13), 13); }

// The favoured party's CPF or CNPJ in 14 digits. The query gives a person's
// CPF as 13 + 2 digits; its first 14 would drop a check digit, so a longer
// document loses its leading filler zeros instead.
QString documento14(const QString& documento)
{
    const QString d = SomenteDigitos(documento);
    const qsizetype excesso = d.size() - 14;
    if (excesso > 0 && d.left(excesso).count(u'0') == excesso) return d.right(14);
    return d.left(14);
}

class EscritorSafra : public EscritorRemessa {
public:
    EscritorSafra(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politicaSafra())
    {
    }

protected:
    // The item's modality, as read, found in a text ("CC, DOC, TED"); an
    // empty modality is in none.
    bool modalidadeEm(const QString& texto) const
    {
        const QString m = item(kModalidade);
        return !m.isEmpty() && texto.contains(m);
    }
    bool credito() const { return modalidadeEm(QStringLiteral("CC, DOC, TED")); }
    bool cheque() const { return !credito() && modalidadeEm(QStringLiteral("CHQ")); }
    bool boleto() const { return !credito() && !cheque(); }

    // Additions, discounts and nominal value of the current item.
    struct Valores {
        rtl::Currency acrescimos;
        rtl::Currency descontos;
        rtl::Currency nominal;
    };
    Valores valores() const
    {
        Valores v;
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        const QString m = item(kModalidade);
        if (item(QStringLiteral("TIPO")) == u"D" && (m == u"COB" || m == u"CAB") &&
            itemValor(QStringLiteral("VALOR_DOCUMENTO")) == rtl::Currency())
            v.acrescimos = v.descontos = {};
        v.nominal = itemValor(QStringLiteral("VALOR_BRUTO")) - v.acrescimos + v.descontos;
        return v;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        checaTituloLiquidado();
        checaCnpjCpf();
        // Also for transfers: an item without a modality has no shape.
        checaModalidadeEmBranco();
        const Valores v = valores();
        checaValoresNaoNegativos({itemValor(QStringLiteral("VALOR_BRUTO")), v.acrescimos, v.descontos, v.nominal});
    }

    // ------------------------------------------------------------ records
    bool favorecidoNulo() const { return itemVariante(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")).isNullOrEmpty(); }

    QString favorecido() const
    {
        return item(favorecidoNulo() ? QStringLiteral("RAZAO_SOCIAL_FORNECEDOR") : QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    }

    // The title's due date; zeros for an item without one (a transfer).
    QString vencimento() const
    {
        const QString campo = QStringLiteral("DATA_VENCIMENTO_ORIGINAL");
        return itens().FieldByName(campo).IsNull() ? QStringLiteral("000000") : ddmmaa(itemData(campo));
    }

    Registro cabecalho() const
    {
        Registro r(400);
        r.at(1).lit(QStringLiteral("0"))
         .at(2).lit(QStringLiteral("1"))
         .at(3).lit(QStringLiteral("REMESSA"))
         .at(10).lit(QStringLiteral("11"))
         .at(12).lit(QStringLiteral("PAGTOS FORNECED"))
         .at(27).numPrim(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 8)
         .at(35).lit(QStringLiteral("S"))
         .at(36).brancos(2)
         .at(38).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 7)
         .at(45).brancos(2)
         .at(47).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30)
         .at(77).numPrim(parametro(QStringLiteral("CODIGO_BANCO")), 3)
         .at(80).nome(parametro(QStringLiteral("BANCO")), 15)
         .at(95).num(ddmmaa(hoje()), 6)
         .at(101).brancos(287)
         .at(388).lit(QStringLiteral("S"))
         .at(389).numPrim(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
         .at(395).lit(QStringLiteral("000001"));
        return r;
    }

    Registro detalhe(const Valores& v) const
    {
        const bool favNulo = favorecidoNulo();
        QString numeroTitulo = Primeiros(item(QStringLiteral("NUMERO_TITULO")), 10);
        numeroTitulo = rtl::StringReplace(numeroTitulo, QStringLiteral("-"), QString(), 0);
        numeroTitulo = rtl::StringReplace(numeroTitulo, QStringLiteral("/"), QString(), 0);
        const rtl::Currency bruto = itemValor(QStringLiteral("VALOR_BRUTO"));

        Registro r(400);
        r.at(1).lit(QStringLiteral("1"))
         .at(2).num(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA")), 2)
         .at(4).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14)
         .at(18).numPrim(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 8)
         .at(26).brancos(3)
         .at(29).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 7)
         .at(36).brancos(2)
         .at(38).alfa(item(QStringLiteral("TIPO")) +
                          CompletaZerosEsquerda(rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))), 24),
                      25)
         .at(63).num(documento14(item(favNulo ? QStringLiteral("CPF_FORNECEDOR") : QStringLiteral("CPF_FAVORECIDO"))), 14)
         .at(77).campo(fw::RemoveAcentos(CompletaEspacosDireita(rtl::UpperCase(item(QStringLiteral("TIPO_DOCUMENTO"))), 3)), 3)
         .at(80).alfa(numeroTitulo, 10)
         .at(90).lit(QStringLiteral("1"))
         .at(91).brancos(16)
         .at(107).alfa(credito() ? TipoPessoa(item(favNulo ? QStringLiteral("TIPO_PESSOA")
                                                              : QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
                                 : QString(),
                       1)
         .at(108).lit(QStringLiteral("C"))
         .at(109).num(item(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO")), 2)
         .at(111).num(item(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")), 10)
         .at(121).num(vencimento(), 6)
         .at(127).num(valor13(modalidadeEm(QStringLiteral("CC, DOC, TED, CHQ")) ? bruto : v.nominal), 13)
         .at(140).alfaPrim(item(kModalidade), 3);

        const QString dataPagamentoItem = ddmmaa(dataPagamento());
        if (credito()) {
            r.at(143).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
             .at(146).numPrim(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 7)
             .at(153).zeros(3)
             .at(156).numPrim(item(QStringLiteral("CONTA_CORRENTE")), 10)
             .at(166).brancos(20)
             .at(186).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 7)
             .at(193).brancos(16)
             .at(209).numPrim(item(QStringLiteral("CODIGO_ISPB")), 8)
             .at(217).brancos(31)
             .at(248).zeros(16)
             .at(264).nome(favorecido(), 30)
             .at(294).brancos(54)
             .at(348).zeros(13)
             .at(361).num(dataPagamentoItem, 6)
             .at(367).num(valor13(bruto), 13)
             .at(380).lit(QStringLiteral("R$  "))
             .at(384).brancos(8)
             .at(392).alfaPrim(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1)
             .at(393).brancos(2);
        } else if (cheque()) {
            r.at(143).zeros(23)
             .at(166).brancos(20)
             .at(186).zeros(7)
             .at(193).brancos(55)
             .at(248).zeros(16)
             .at(264).nome(favorecido(), 30)
             .at(294).brancos(54)
             .at(348).zeros(13)
             .at(361).num(dataPagamentoItem, 6)
             .at(367).num(valor13(bruto), 13)
             .at(380).lit(QStringLiteral("R$  "))
             .at(384).brancos(11);
        } else {
            r.at(143).numPrim(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
             .at(146).zeros(20)
             .at(166).brancos(20)
             .at(186).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 7)
             .at(193).num(rtl::Copy(item(QStringLiteral("NOSSO_NUMERO")), 16, 1 << 20), 16)
             .at(209).brancos(39)
             .at(248).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
             .at(251).num(valor13(v.descontos), 13)
             .at(264).nome(favorecido(), 30)
             .at(294).brancos(10)
             .at(304).numPrim(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
             .at(348).num(valor13(v.acrescimos), 13)
             .at(361).num(dataPagamentoItem, 6)
             .at(367).num(valor13(bruto), 13)
             .at(380).lit(QStringLiteral("R$  "))
             .at(384).brancos(11);
        }
        r.at(395).contador(sequencia_, 6);
        return r;
    }

    Registro trailer() const
    {
        // Totals in cents whatever the workstation's locale.
        const QString total = ValorCentavos(totalGerado_, 15);
        Registro r(400);
        r.at(1).lit(QStringLiteral("9"))
         .at(2).brancos(123)
         .at(125).num(total, 15)
         .at(140).brancos(109)
         .at(249).num(ValorCentavos(acrescimosArquivo_, 15), 15)
         .at(264).brancos(82)
         .at(346).num(ValorCentavos(descontosArquivo_, 15), 15)
         .at(361).brancos(4)
         .at(365).num(total, 15)
         .at(380).brancos(15)
         .at(395).contador(sequencia_, 6);
        return r;
    }

    void escreveRegistros() override
    {
        gravaLinha(cabecalho());
        sequencia_ = 1;
        totalGerado_ = acrescimosArquivo_ = descontosArquivo_ = {};
        senha().ValorTotalGerado = 0;
        EstadoRemessa& estado = Estado();
        estado.QtdeDetalhes = 0;

        db::Query& q = itens();
        q.First();
        senha().ValorTotalPagar = q.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat();
        for (; !q.Eof(); q.Next()) {
            ++sequencia_;
            const Valores v = valores();
            totalGerado_ += itemValor(QStringLiteral("VALOR_BRUTO"));
            senha().ValorTotalGerado = totalGerado_.toDouble();
            if (boleto()) {
                descontosArquivo_ += v.descontos;
                acrescimosArquivo_ += v.acrescimos;
            }
            gravaLinha(detalhe(v));
            estado.QtdeDetalhes += 1;
        }
        ++sequencia_;
        gravaLinha(trailer());
    }

private:
    int sequencia_ = 0;
    rtl::Currency totalGerado_;
    rtl::Currency acrescimosArquivo_;     // of the bank-slip items
    rtl::Currency descontosArquivo_;
};

}  // namespace

void GeraPagamentoEletronicoSafra(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                  TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorSafra(ctx, janela, senha).Executa();
}

}  // namespace pagfor
