/*
 * Writes a payment to Banco Safra as one flat file of 400-column records: a header, a detail per
 * item and a trailer. The base class runs the remittance through the overrides validaItem and
 * escreveRegistros; the latter walks the item query once, and the detail is built from the row the
 * query stands on. The item's modality sorts it into credit, cheque or bank slip, and that choice
 * governs the checks, the columns from 143 on and the trailer's adjustment sums. The record number
 * and those sums are members that grow during the walk, so the trailer must be built last.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kModalidade = u"MODALIDADE_PAGAMENTO"_s;

PoliticaRemessa politicaSafra()
{
    // The width set here and the 400 given to the three Registro objects below describe the same
    // record and must change together.
    PoliticaRemessa p;
    p.tagPrograma = u"/*PRG #7326*/"_s;
    p.larguraRegistro = 400;
    p.checaCnpjCpf = true;
    p.guardaValorTotal = true;
    return p;
}

// Six digits with a two-digit year: 5 March of a year ending in 31 gives 050331.
QString ddmmaa(rtl::TDateTime data) { return rtl::FormatDateTime(u"ddmmyy"_s, data); }

// An amount in 13 digits, cut to them when longer.
QString valor13(rtl::Currency v) { return Primeiros(ValorCentavos(v, 13), 13); }

// The favoured party's CPF or CNPJ in 14 digits. The query gives a person's
// CPF as 13 + 2 digits; its first 14 would drop a check digit, so a longer
// document loses its leading filler zeros instead.
QString documento14(const QString& documento)
{
    // The 15 digits 000012345678909 have an excess of 1, and that one character is a zero, so the
    // last 14 stay: 00012345678909. With another digit in the excess the first 14 are kept. A
    // document of 14 digits or fewer comes back at its own length, without padding.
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
        // The item's value is what is searched for, so CC, DOC and TED match the credit text and
        // COB does not. The test for an empty value is needed because contains is true for an
        // empty string.
        const QString m = item(kModalidade);
        return !m.isEmpty() && texto.contains(m);
    }
    // These three tests exclude one another and cover every value: cheque rules out credit, and
    // boleto is whatever is left. COB and CAB land there, and so would an unknown or empty
    // modality, which is why validaItem checks for a blank one.
    bool credito() const { return modalidadeEm(u"CC, DOC, TED"_s); }
    bool cheque() const { return !credito() && modalidadeEm(u"CHQ"_s); }
    bool boleto() const { return !credito() && !cheque(); }

    // Additions, discounts and nominal value of the current item.
    struct Valores {
        rtl::Currency acrescimos;
        rtl::Currency descontos;
        rtl::Currency nominal;
    };
    Valores valores() const
    {
        // The nominal value is worked back from the gross: a gross of 105.00 with additions of
        // 10.00 and discounts of 5.00 gives 100.00. The checks and the records both use this
        // method, so the amounts checked are the amounts written.
        Valores v;
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        // For a type D item of modality COB or CAB whose document value is zero, both adjustments
        // are dropped before the nominal value is worked out, which then equals the gross.
        const QString m = item(kModalidade);
        if (item(u"TIPO"_s) == u"D" && (m == u"COB" || m == u"CAB") &&
            itemValor(u"VALOR_DOCUMENTO"_s) == rtl::Currency())
            v.acrescimos = v.descontos = {};
        v.nominal = itemValor(u"VALOR_BRUTO"_s) - v.acrescimos + v.descontos;
        return v;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        checaTituloLiquidado();
        checaCnpjCpf();
        // Also for transfers: an item without a modality has no shape.
        checaModalidadeEmBranco();
        // The nominal value is derived, so it can be negative when the others are not: a gross of
        // 10.00 with additions of 15.00 gives -5.00. It is therefore checked on its own.
        const Valores v = valores();
        checaValoresNaoNegativos({itemValor(u"VALOR_BRUTO"_s), v.acrescimos, v.descontos, v.nominal});
        // A credit's favoured account (a boleto goes by its bar code).
        if (credito()) {
            exigeBancoFornecedor();
            exigeAgenciaConta();
        }
    }

    // ------------------------------------------------------------ records
    bool favorecidoNulo() const { return itemVariante(u"RAZAO_SOCIAL_FAVORECIDO"_s).isNullOrEmpty(); }

    QString favorecido() const
    {
        // Without a favoured name the supplier's is used. The detail record repeats this test for
        // the document and the person type, so that the columns describe one and the same party; a
        // change to the test must reach them too.
        return item(favorecidoNulo() ? u"RAZAO_SOCIAL_FORNECEDOR"_s : u"RAZAO_SOCIAL_FAVORECIDO"_s);
    }

    // The title's due date; zeros for an item without one (a transfer).
    QString vencimento() const
    {
        const QString campo = u"DATA_VENCIMENTO_ORIGINAL"_s;
        return itens().FieldByName(campo).IsNull() ? u"000000"_s : ddmmaa(itemData(campo));
    }

    Registro cabecalho() const
    {
        // Columns count from one, and the fields follow one another without a gap up to 400. The
        // last is the record number, fixed at 000001 because the header comes first;
        // escreveRegistros starts its counter from there.
        Registro r(400);
        r.at(1).lit(u"0"_s)
         .at(2).lit(u"1"_s)
         .at(3).lit(u"REMESSA"_s)
         .at(10).lit(u"11"_s)
         .at(12).lit(u"PAGTOS FORNECED"_s)
         .at(27).numPrim(parametro(u"IDENTIFICACAO_EMPRESA"_s), 8)
         .at(35).lit(u"S"_s)
         .at(36).brancos(2)
         .at(38).numPrim(parametro(u"CODIGO_AGENCIA"_s), 7)
         .at(45).brancos(2)
         .at(47).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30)
         .at(77).numPrim(parametro(u"CODIGO_BANCO"_s), 3)
         .at(80).nome(parametro(u"BANCO"_s), 15)
         .at(95).num(ddmmaa(hoje()), 6)
         .at(101).brancos(287)
         .at(388).lit(u"S"_s)
         .at(389).numPrim(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
         .at(395).lit(u"000001"_s);
        return r;
    }

    Registro detalhe(const Valores& v) const
    {
        const bool favNulo = favorecidoNulo();
        // The cut to 10 characters comes before the hyphen and slash are removed, so fewer than 10
        // may remain: 12345/6-789 is cut to 12345/6-78 and ends as 12345678.
        QString numeroTitulo = Primeiros(item(u"NUMERO_TITULO"_s), 10);
        numeroTitulo = rtl::StringReplace(numeroTitulo, u"-"_s, QString(), 0);
        numeroTitulo = rtl::StringReplace(numeroTitulo, u"/"_s, QString(), 0);
        const rtl::Currency bruto = itemValor(u"VALOR_BRUTO"_s);

        // Columns 1 to 142 are common to the three shapes. The key at 38 is the type letter and
        // the item number zero-filled to 24, so D and 123 give D, 21 zeros and 123. Column 107 has
        // a person type for credits only. The amount at 127 is the gross for credits and cheques
        // but the nominal value for bank slips, while 367 below holds the gross in all three.
        Registro r(400);
        r.at(1).lit(u"1"_s)
         .at(2).num(parametro(u"TIPO_INSCRICAO_EMPRESA"_s), 2)
         .at(4).digitos(parametro(u"CNPJ_EMPRESA"_s), 14)
         .at(18).numPrim(parametro(u"IDENTIFICACAO_EMPRESA"_s), 8)
         .at(26).brancos(3)
         .at(29).numPrim(parametro(u"CODIGO_AGENCIA"_s), 7)
         .at(36).brancos(2)
         .at(38).alfa(item(u"TIPO"_s) +
                          CompletaZerosEsquerda(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 24),
                      25)
         .at(63).num(documento14(item(favNulo ? u"CPF_FORNECEDOR"_s : u"CPF_FAVORECIDO"_s)), 14)
         .at(77).campo(fw::RemoveAcentos(CompletaEspacosDireita(rtl::UpperCase(item(u"TIPO_DOCUMENTO"_s)), 3)), 3)
         .at(80).alfa(numeroTitulo, 10)
         .at(90).lit(u"1"_s)
         .at(91).brancos(16)
         .at(107).alfa(credito() ? TipoPessoa(item(favNulo ? u"TIPO_PESSOA"_s
                                                              : u"TIPO_PESSOA_FAVORECIDO"_s))
                                 : QString(),
                       1)
         .at(108).lit(u"C"_s)
         .at(109).num(item(u"INDICATIVO_FORMA_PAGAMENTO"_s), 2)
         .at(111).num(item(u"SEQUENCIAL_TITULO_PAGAR"_s), 10)
         .at(121).num(vencimento(), 6)
         .at(127).num(valor13(modalidadeEm(u"CC, DOC, TED, CHQ"_s) ? bruto : v.nominal), 13)
         .at(140).alfaPrim(item(kModalidade), 3);

        const QString dataPagamentoItem = ddmmaa(dataPagamento());
        // Whichever branch runs must fill columns 143 to 394 exactly, since the record number
        // follows at 395. A credit has no place for adjustments: 248 to 263 and 348 to 360, where
        // a bank slip puts them, are zeros.
        if (credito()) {
            r.at(143).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
             .at(146).numPrim(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 7)
             .at(153).zeros(3)
             .at(156).numPrim(item(u"CONTA_CORRENTE"_s), 10)
             .at(166).brancos(20)
             .at(186).numPrim(parametro(u"CODIGO_AGENCIA"_s), 7)
             .at(193).brancos(16)
             .at(209).numPrim(item(u"CODIGO_ISPB"_s), 8)
             .at(217).brancos(31)
             .at(248).zeros(16)
             .at(264).nome(favorecido(), 30)
             .at(294).brancos(54)
             .at(348).zeros(13)
             .at(361).num(dataPagamentoItem, 6)
             .at(367).num(valor13(bruto), 13)
             .at(380).lit(u"R$  "_s)
             .at(384).brancos(8)
             .at(392).alfaPrim(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1)
             .at(393).brancos(2);
        } else if (cheque()) {
            // A cheque names no account to credit, so the bank, agency and account columns are
            // zeros and the payee is known by the name at 264.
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
             .at(380).lit(u"R$  "_s)
             .at(384).brancos(11);
        } else {
            // The bar code at 304 stands in for an account, so 146 to 165 are zeros. Discounts go
            // at 251 and additions at 348. Copy counts from one and its huge length means "to the
            // end": of a NOSSO_NUMERO of 20 characters, the 16th to the 20th are used.
            r.at(143).numPrim(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
             .at(146).zeros(20)
             .at(166).brancos(20)
             .at(186).numPrim(parametro(u"CODIGO_AGENCIA"_s), 7)
             .at(193).num(rtl::Copy(item(u"NOSSO_NUMERO"_s), 16, 1 << 20), 16)
             .at(209).brancos(39)
             .at(248).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
             .at(251).num(valor13(v.descontos), 13)
             .at(264).nome(favorecido(), 30)
             .at(294).brancos(10)
             .at(304).numPrim(item(u"CODIGO_BARRA_BOLETO"_s), 44)
             .at(348).num(valor13(v.acrescimos), 13)
             .at(361).num(dataPagamentoItem, 6)
             .at(367).num(valor13(bruto), 13)
             .at(380).lit(u"R$  "_s)
             .at(384).brancos(11);
        }
        r.at(395).contador(sequencia_, 6);
        return r;
    }

    Registro trailer() const
    {
        // Totals in cents whatever the workstation's locale.
        const QString total = ValorCentavos(totalGerado(), 15);
        // The gross total goes out twice, at 125 and at 365. The sums at 249 and 346 cover bank
        // slips alone, because only their details show additions and discounts.
        Registro r(400);
        r.at(1).lit(u"9"_s)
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
        // The counter restarts at the header's number and steps before every later record: two
        // items give details 2 and 3 and trailer 4, so the trailer's number is also the count of
        // records.
        sequencia_ = 1;
        acrescimosArquivo_ = descontosArquivo_ = {};
        EstadoRemessa& estado = Estado();
        estado.QtdeDetalhes = 0;

        db::Query& q = itens();
        q.First();
        defineTotalPagar(valorTotalItens());
        for (; !q.Eof(); q.Next()) {
            ++sequencia_;
            const Valores v = valores();
            // The gross is added for all shapes, the adjustments below only for bank slips, from
            // the same values the detail is about to show; otherwise the trailer would not agree
            // with its details.
            somaTotalGerado(itemValor(u"VALOR_BRUTO"_s));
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
    // Number of the record being built. The record builders only read it; escreveRegistros moves
    // it.
    int sequencia_ = 0;
    rtl::Currency acrescimosArquivo_;     // of the bank-slip items
    rtl::Currency descontosArquivo_;
};

}  // namespace

void GeraPagamentoEletronicoSafra(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                  TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer lives for this one call, so no counter or sum carries over to the next
    // remittance.
    EscritorSafra(ctx, janela, senha).Executa();
}

}  // namespace pagfor
