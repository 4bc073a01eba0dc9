/*
 * Writes a payment as a file of fixed 500-column records in one pass over its items. validaItem
 * holds the checks for one item, and escreveRegistros writes the header, one detail per item and
 * the trailer, each built by its own method. Checks and detail both read the current row of the
 * item query and take their amounts from valores(), so the figures tested are the figures written.
 * The line counter sequencia_, the detail count in Estado() and the generated total grow with each
 * detail and feed the trailer, which therefore has to be built last.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kForma = u"MODALIDADE_PAGAMENTO"_s;
// The forms of payment this layout has a detail for.
const QStringList kFormas = {"01", "02", "03", "05", "07", "08", "30", "31"};

PoliticaRemessa politicaBradesco()
{
    PoliticaRemessa p;
    p.tagPrograma = u"/*PRG #7326*/"_s;
    // Must stay equal to the size given to Registro in cabecalho, detalhe and trailer.
    p.larguraRegistro = 500;
    p.checaCnpjCpf = true;
    p.guardaValorTotal = true;
    return p;
}

// Serves the dates that arrive as TDateTime, today's and the payment's. The item's own dates are
// text fields, and detalhe writes them as they are held.
QString aaaammdd(rtl::TDateTime data) { return rtl::FormatDateTime(u"yyyymmdd"_s, data); }

// Text that is not a whole number, blank included, counts as 0 and so can never pass for a bank
// code. "237", " 237 " and "0237" all give 237.
int numeroOuZero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

class EscritorBradesco : public EscritorRemessa {
public:
    EscritorBradesco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politicaBradesco())
    {
    }

protected:
    QString forma() const { return item(kForma); }
    bool formaEm(std::initializer_list<const char*> formas) const
    {
        // The comparison is on exact text: a form held as "1" does not match "01". validaItem
        // compares with kFormas in the same way and reports such a form as not accepted.
        const QString f = forma();
        for (const char* x : formas)
            if (f == QLatin1String(x)) return true;
        return false;
    }
    bool bancoBradesco() const { return numeroOuZero(item(u"CODIGO_BANCO_FORNECEDOR"_s)) == 237; }

    // The item's amounts: surcharges and discounts by the expenses-or-fine
    // rule, none for a boleto by bar code whose slip value is 0.
    struct Valores {
        rtl::Currency pagamento;
        rtl::Currency acrescimos;
        rtl::Currency descontos;
        rtl::Currency documento;
    };
    Valores valores() const
    {
        Valores v;
        v.pagamento = itemValor(u"VALOR_BRUTO"_s);
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        // With no slip value to adjust, both adjustments are dropped, and the document value below
        // then equals the payment.
        if (item(u"TIPO"_s) == u"D" && forma() == u"31" &&
            itemValor(u"VALOR_DOCUMENTO"_s) == rtl::Currency())
            v.acrescimos = v.descontos = {};
        // Works back from what is paid to the face value: a payment of 105.00 with 7.00 of
        // surcharges and 2.00 of discounts gives 100.00. Surcharges larger than the payment can
        // make it negative, which validaItem tests for.
        v.documento = v.pagamento - v.acrescimos + v.descontos;
        return v;
    }

    // The first 10 characters of the title number less their first "-"
    // and their first "/".
    QString numeroTituloLimpo() const
    {
        // The cut comes before the removals, so the result can be shorter than 10 characters:
        // "12-345/6789" is cut to "12-345/678" and ends as "12345678". A second "-" or "/" stays
        // in.
        QString n = Primeiros(item(u"NUMERO_TITULO"_s), 10);
        n = rtl::StringReplace(n, u"-"_s, QString(), 0);
        return rtl::StringReplace(n, u"/"_s, QString(), 0);
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const auto branco = [this](const QString& campo) { return emBranco(item(campo)); };
        const QString agenciaContaCompleta =
            u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s;
        // One blank among the four is enough, and the message is the same whichever it is. The
        // flag is used for "01", "05" and a "31" at Bradesco, the forms for which agenciaConta
        // writes all four fields.
        const bool agenciaContaEmBranco = branco(u"CODIGO_AGENCIA_FORNECEDOR"_s) || branco(u"DIGITO_AGENCIA_FORNECEDOR"_s) ||
                                          branco(u"CONTA_CORRENTE"_s) || branco(u"DIGITO_CONTA_CORRENTE"_s);

        // No check below returns early, so one item can be reported for several reasons in the
        // same pass.
        checaTituloLiquidado();
        checaCnpjCpf();
        checaModalidadeEmBranco();
        if (formaEm({"03", "07", "08", "30", "31"}) && branco(u"CODIGO_BANCO_FORNECEDOR"_s))
            logItem(u"Código banco fornecedor incorreto!"_s);
        if (forma() == u"31" && bancoBradesco() && agenciaContaEmBranco) logItem(agenciaContaCompleta);
        // "02" needs the agency and its digit but no account, since agenciaConta writes zeros in
        // the account columns for it.
        if (forma() == u"02" && (branco(u"CODIGO_AGENCIA_FORNECEDOR"_s) || branco(u"DIGITO_AGENCIA_FORNECEDOR"_s)))
            logItem(u"Verifique a Agencia e dígito da Agência!"_s);
        if (formaEm({"01", "05"}) && agenciaContaEmBranco) logItem(agenciaContaCompleta);
        // The agency digit is left out of this test on purpose of the rule: these three forms may
        // go without it, and its column is still written from the item.
        if (formaEm({"03", "07", "08"}) &&
            (branco(u"CODIGO_AGENCIA_FORNECEDOR"_s) || branco(u"CONTA_CORRENTE"_s) || branco(u"DIGITO_CONTA_CORRENTE"_s)))
            logItem(u"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_s);
        if (forma() == u"31" && bancoBradesco() && branco(u"CARTEIRA"_s))
            logItem(u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
        if (forma() == u"31" && bancoBradesco() && branco(u"NOSSO_NUMERO"_s))
            logItem(u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
        checaNumeroTitulo01();
        if (forma() == u"31") {
            // The field that must be filled depends on the bank: NOSSO_NUMERO for a slip of 237,
            // CAMPO_LIVRE for one of another bank. A key of 4 characters or fewer after trimming
            // is refused, so 5 is the shortest that passes.
            const QString chave = item(item(u"CODIGO_BANCO_FORNECEDOR"_s) != u"237"
                                           ? u"CAMPO_LIVRE"_s
                                           : u"NOSSO_NUMERO"_s);
            // A slip value not read would be written as a value of zero.
            if (rtl::Trim(chave).size() <= 4 || branco(u"DIGITO_CODIGO_BARRA"_s) || branco(u"CODIGO_INDICE"_s) ||
                valorDocumentoNulo())
                recusaCodigoBarras();
            // detalhe writes this factor in columns 191-194 for "31" only; the other forms get
            // "0000" there and need no check.
            if (branco(u"FATOR_VENCIMENTO"_s))
                logItem(u"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
        }

        // What the layout cannot carry: a form without a detail, amounts below zero.
        if (!emBranco(forma()) && !kFormas.contains(forma()))
            logItem(u"Modalidade de pagamento "_s + forma() +
                    u" não é aceita pelo leiaute CNAB 500 deste banco!"_s);
        // detalhe gets its amounts from the same method. VALOR_DOCUMENTO is tested as well because
        // a "31" writes it directly, in place of the computed document value.
        const Valores v = valores();
        checaValoresNaoNegativos({v.pagamento, v.acrescimos, v.descontos, v.documento,
                                  itemValor(u"VALOR_DOCUMENTO"_s)});
    }

    // ------------------------------------------------------------ records
    Registro cabecalho() const
    {
        // Each field starts where the one before it ends, so a changed width moves every later
        // column. The sequence at 495 is the fixed text "000001" because the header is the first
        // line; escreveRegistros then starts its counter from 1.
        Registro r(500);
        r.at(1).lit(u"0"_s)
         .at(2).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 8)
         .at(10).lit(u"2"_s)
         .at(11).num(fw::FormataNumero15(parametro(u"CNPJ_EMPRESA"_s)), 15)
         .at(26).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 40)
         .at(66).lit(u"20"_s)
         .at(68).lit(u"1"_s)
         .at(69).num(pagamento(u"NUMERO_PAGAMENTO"_s), 5)
         .at(74).lit(u"00000"_s)
         .at(79).num(aaaammdd(hoje()), 8)
         .at(87).hora(agora_)
         .at(93).brancos(5)
         .at(98).brancos(3)
         .at(101).brancos(5)
         .at(106).lit(u"0"_s)
         .at(107).brancos(74)
         .at(181).brancos(80)
         .at(261).brancos(234)
         .at(495).lit(u"000001"_s);
        return r;
    }

    // Columns 99-119: the supplier's agency and account.
    void agenciaConta(Registro& r) const
    {
        // Every branch fills the same 21 columns, so detalhe can go on at 120 whatever the form.
        // "30", and "31" of another bank, fall to the last branch and carry no account.
        if (formaEm({"01", "03", "05", "07", "08"}) || (forma() == u"31" && bancoBradesco())) {
            r.at(99).num(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5)
             .at(104).alfa(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1)
             .at(105).num(item(u"CONTA_CORRENTE"_s), 13)
             .at(118).alfaPrim(rtl::Trim(item(u"DIGITO_CONTA_CORRENTE"_s)) + u"  "_s, 2);
        } else if (forma() == u"02") {
            r.at(99).num(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5)
             .at(104).num(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1)
             .at(105).zeros(13)
             .at(118).brancos(2);
        } else {
            r.at(99).zeros(5)
             .at(104).brancos(1)
             .at(105).zeros(13)
             .at(118).brancos(2);
        }
    }

    // Columns 374-413: what the form of payment adds.
    void informacaoComplementar(Registro& r) const
    {
        // Sets the column once for all branches, which is why each begins with a write and no
        // position. Each must cover exactly 40 columns, as detalhe resumes at 414; for "31" that
        // is 25 + 1 + 1 + 13.
        r.at(374);
        if (formaEm({"02"})) {
            r.nomeLimpo(item(u"INSTRUCAO"_s), 40);
        } else if (formaEm({"03", "07", "08"})) {
            r.alfa(rtl::UpperCase(Primeiros(fw::RemoveAcentos(item(u"CAMPO_LIVRE"_s)), 1)), 1)
             .at(375).lit(u"000000"_s)
             .at(381).num(item(u"FINALIDADE_DOC"_s), 2)
             .at(383).num(item(u"TIPO_CONTA_TITULO_PAGAR"_s), 2)
             .at(385).brancos(29);
        } else if (forma() == u"31") {
            r.alfa(rtl::UpperCase(Primeiros(item(u"CAMPO_LIVRE"_s), 25)), 25)
             .at(399).alfaPrim(item(u"DIGITO_CODIGO_BARRA"_s), 1)
             .at(400).alfaPrim(item(u"CODIGO_INDICE"_s), 1)
             .at(401).brancos(13);
        } else if (forma() == u"30" && !bancoBradesco()) {
            r.nomeLimpo(item(u"CAMPO_LIVRE"_s), 25)
             .at(399).alfaPrim(item(u"DIGITO_CODIGO_BARRA"_s), 1)
             .at(400).alfaPrim(item(u"MOEDA"_s), 1)
             .at(401).alfa(item(u"RECONHECIMENTO_DIVIDA"_s), 2)
             .at(403).alfa(item(u"CODIGO_MOTIVO_ALEGACAO"_s), 4)
             .at(407).brancos(7);
        } else {
            r.brancos(40);     // "01", "05", and "30" of Bradesco itself
        }
    }

    Registro detalhe(const Valores& v) const
    {
        // This one flag picks the party for the whole record: name, person type, document, address
        // and postal code. With a favoured party named, the supplier's address is not mixed in:
        // the address goes blank and the postal code is zeros.
        const bool favNulo = itemVariante(u"RAZAO_SOCIAL_FAVORECIDO"_s).isNullOrEmpty();
        const QString inscricao =
            TipoPessoa(item(favNulo ? u"TIPO_PESSOA"_s : u"TIPO_PESSOA_FAVORECIDO"_s));
        // Only person type "2" takes the CNPJ; any other type takes the CPF.
        const QString documento =
            inscricao == u"2"
                ? fw::FormataNumero15(item(favNulo ? u"CGC_FORNECEDOR"_s : u"CNPJ_FAVORECIDO"_s))
                : item(favNulo ? u"CPF_FORNECEDOR"_s : u"CPF_FAVORECIDO"_s);
        const bool transferencia = item(u"TIPO"_s) == u"T";
        const bool boletoBradesco = forma() == u"31" && bancoBradesco();
        const rtl::Currency zero;
        const QString tipoDocumento = item(u"TIPO_DOCUMENTO"_s);
        // Only these two document types under form "01" send the title number in the numeric field
        // at 252. Otherwise that field is zeros, and the number travels only as text at 416.
        const bool tituloNumerico = forma() == u"01" && (tipoDocumento == u"01" || tipoDocumento == u"03");
        // The discount date, or the due date for a title with discounts and no discount date.
        const QString dataDesconto =
            itemVariante(u"DATA_DESCONTO"_s).isNullOrEmpty() && v.descontos != zero
                ? item(u"DATA_VENCIMENTO"_s)
                : item(u"DATA_DESCONTO"_s);

        Registro r(500);
        // Columns 96-98 are always 237 for "01", "02" and "05", whatever bank the item holds.
        r.at(1).lit(u"1"_s)
         .at(2).lit(inscricao)
         .at(3).num(documento, 15)
         .at(18).nome(item(favNulo ? u"RAZAO_SOCIAL_FORNECEDOR"_s : u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(48).alfa(favNulo ? CampoNomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 40) : QString(), 40)
         .at(88).num(favNulo ? Primeiros(fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s)), 8)
                             : u"00000000"_s,
                     8)
         .at(96).num(formaEm({"01", "02", "05"}) ? u"237"_s : item(u"CODIGO_BANCO_FORNECEDOR"_s), 3);
        agenciaConta(r);
        // Outside form "30" the item is identified by its TIPO followed by its key, so "D" and
        // "1234" give "D1234". The discount at 220 excludes the surcharge at 235: with a discount
        // of 5.00 and a surcharge of 2.00, only the 5.00 is written.
        r.at(120).alfa(forma() == u"30" ? rtl::Trim(item(u"CODIGO_RASTREAMENTO"_s))
                                       : rtl::Trim(item(u"TIPO"_s) + item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)),
                       16)
         .at(136).num(boletoBradesco ? item(u"CARTEIRA"_s) : u"000"_s, 3)
         .at(139).num(boletoBradesco ? item(u"NOSSO_NUMERO"_s) : u"000000000000"_s, 12)
         .at(151).brancos(15)
         .at(166).num(item(u"DATA_VENCIMENTO"_s), 8)
         .at(174).num(item(u"DATA_EMISSAO"_s), 8)
         .at(182).num(dataDesconto, 8)
         .at(190).lit(u"0"_s)
         .at(191).num(forma() == u"31" ? item(u"FATOR_VENCIMENTO"_s) : u"0000"_s, 4)
         .at(195).valor(transferencia ? zero
                                      : forma() == u"31" ? itemValor(u"VALOR_DOCUMENTO"_s) : v.documento,
                        10)
         .at(205).valor(v.pagamento, 15)
         .at(220).valor(v.descontos != zero ? v.descontos : zero, 15)
         .at(235).valor(v.descontos == zero && v.acrescimos != zero ? v.acrescimos : zero, 15)
         .at(250).num(transferencia ? u"01"_s : forma() != u"01" ? u"04"_s : tipoDocumento, 2)
         .at(252).num(tituloNumerico ? fw::RemoveAcentos(numeroTituloLimpo()) : u"0000000000"_s, 10)
         .at(262).brancos(2)
         .at(264).num(forma(), 2)
         .at(266).num(aaaammdd(dataPagamento()), 8)
         .at(274).brancos(3)
         .at(277).lit(u"01"_s)
         .at(279).brancos(10)
         .at(289).lit(forma() == u"30" ? u"5"_s : u"0"_s)
         .at(290).lit(u"00"_s)
         .at(292).alfa(item(u"HORA_CONSULTA_SALDO"_s), 4)
         .at(296).brancos(15)
         .at(311).brancos(15)
         .at(326).brancos(6)
         .at(332).brancos(40)
         .at(372).brancos(1)
         .at(373).brancos(1);
        // Has to come between the two chains, since it fills columns 374-413 of the same record.
        informacaoComplementar(r);
        r.at(414).lit(u"00"_s)
         .at(416).alfa(rtl::Trim(fw::RemoveAcentos(item(u"NUMERO_TITULO"_s))), 35)
         .at(451).brancos(22)
         .at(473).lit(item(u"ORIGEM"_s) == u"L" ? u"00298"_s : u"00000"_s)
         .at(478).brancos(1)
         .at(479).num(formaEm({"01", "05"}) ? item(u"TIPO_CONTA"_s) : u"0"_s, 1)
         .at(480).num(parametro(u"CONTA_COMPLEMENTAR"_s), 7)
         .at(487).brancos(8)
         .at(495).contador(sequencia_, 6);
        return r;
    }

    Registro trailer() const
    {
        // Needs the counters as escreveRegistros leaves them. After 3 details sequencia_ is 5, and
        // so is QtdeDetalhes + 2, the extra two being the header and the trailer itself.
        Registro r(500);
        r.at(1).lit(u"9"_s)
         .at(2).contador(sequencia_, 6)
         .at(8).valor(totalGerado(), 17)
         .at(25).brancos(470)
         .at(495).contador(Estado().QtdeDetalhes + 2, 6);
        return r;
    }

    void escreveRegistros() override
    {
        gravaLinha(cabecalho());
        sequencia_ = 1;
        EstadoRemessa& estado = Estado();
        estado.QtdeDetalhes = 0;

        db::Query& q = itens();
        q.First();
        defineTotalPagar(valorTotalItens());
        for (; !q.Eof(); q.Next()) {
            ++sequencia_;
            const Valores v = valores();
            gravaLinha(detalhe(v));
            somaTotalGerado(v.pagamento);
            estado.QtdeDetalhes += 1;
        }
        ++sequencia_;
        gravaLinha(trailer());
    }

private:
    // Number of the line being written; 1 stands for the header.
    int sequencia_ = 0;
};

}  // namespace

void GeraPagamentoEletronicoBradesco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer lives for this single call, so no counter carries over to another run.
    EscritorBradesco(ctx, janela, senha).Executa();
}

}  // namespace pagfor
