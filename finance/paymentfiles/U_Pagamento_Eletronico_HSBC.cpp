/*
 * Writes the CNAB 240 remittance of bank 399, with credits as segments A and B, D added for
 * modality "34", and boletos as segment J alone. GeraPagamentoEletronicoHSBC runs EscritorHSBC
 * through the inherited Executa, which works through the overrides. For each item registrosItem
 * first loads ajustes_, and the amount methods, the segments and valorLote all read it, so nothing
 * may ask for an amount before that. validaItem repeats the same sums from its own local
 * adjustments.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kBanco = u"399"_s;
const QString kModalidade = u"MODALIDADE_PAGAMENTO"_s;
const QString kVerifiqueConta =
    u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s;

// Blank or non-numeric text becomes 0, so bank codes are compared by value: "399" and " 0399" are
// the same bank, and an unfilled field equals no bank.
int comoNumero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

// The last 14 digits of a CNPJ or CPF (characters 2-15 of its 15 digits).
QString ultimos14(const QString& documento) { return rtl::Copy(fw::FormataNumero15(documento), 2, 14); }

// This split steers the checks, the amounts, the batch header and trailer and the choice of
// segments, so a new boleto modality must be added here first.
bool boleto(const QString& modalidade) { return modalidade == u"30" || modalidade == u"31"; }

class EscritorHSBC : public EscritorCnab240 {
public:
    EscritorHSBC(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    // Static because the constructor calls it to feed the base class, before the object itself
    // exists.
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.tagPrograma = u"/*PRG #7325*/"_s;
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = item(kModalidade);
        const int bancoFornecedor = comoNumero(item(u"CODIGO_BANCO_FORNECEDOR"_s));
        const QString agencia = item(u"CODIGO_AGENCIA_FORNECEDOR"_s);
        const QString conta = item(u"CONTA_CORRENTE"_s);
        const QString digitoConta = item(u"DIGITO_CONTA_CORRENTE"_s);

        checaTituloLiquidado();
        checaCnpjCpf();
        checaModalidadeEmBranco();
        // Modalities whose bank code is checked right here. The credits outside this list are left
        // to exigeBancoFornecedor further down.
        static const QStringList comBanco = {"01", "02", "03", "05", "07", "30", "31", "34"};
        if (comBanco.contains(m) && emBranco(item(u"CODIGO_BANCO_FORNECEDOR"_s)))
            logItem(u"Código banco fornecedor incorreto!"_s);
        // The account data are needed for "01" and for boletos only when the favoured party's bank
        // is 399 itself. Modality "03" needs them at any bank, and "02" needs just the agency.
        if ((m == u"01" || boleto(m)) && bancoFornecedor == 399 &&
            (agencia.isEmpty() || emBranco(conta) || digitoConta.isEmpty()))
            logItem(kVerifiqueConta);
        if (m == u"02" && emBranco(agencia)) logItem(u"Verifique a Agencia e dígito da Agência!"_s);
        if (m == u"03" && (emBranco(agencia) || emBranco(conta) || digitoConta.isEmpty())) logItem(kVerifiqueConta);
        if (boleto(m) && bancoFornecedor == 399 && emBranco(item(u"CARTEIRA"_s)))
            logItem(u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"_s);
        if (m == u"03" && bancoFornecedor == 399 && comoNumero(item(u"FINALIDADE_DOC"_s)) != 50 &&
            emBranco(item(u"NOSSO_NUMERO"_s)))
            logItem(u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        const rtl::Currency bruto = itemValor(u"VALOR_BRUTO"_s);
        // Mirrors valorBoleto and valorCredito, which cannot be used yet because ajustes_ is
        // loaded only when the item is written. The two must be changed together. With a gross of
        // 200, increases of 30 and reductions of 10, a boleto pays 180 and a credit 170.
        const rtl::Currency valor = boleto(m) ? bruto - a.acrescimos() + a.reducoes() : bruto - a.acrescimos();
        checaValoresNaoNegativos({bruto, a.acrescimos(), a.reducoes(), valor, itemValor(u"VALOR_DOCUMENTO"_s)});
        // Without its check digit the bar code of segment J is one short; a
        // slip value not read would be written as zeros, there and at 155.
        if (boleto(m) && (emBranco(item(u"DIGITO_CODIGO_BARRA"_s)) || valorDocumentoNulo())) recusaCodigoBarras();
        // Segment A's favoured account where the checks above leave it (the
        // layout writes none for "07" and "34", no account for "02" and no
        // agency for "05"; a PIX goes by its key).
        if (!emBranco(m) && !boleto(m) && m != u"45" && m != u"47") {
            // Items in comBanco had their bank tested above; asking again would report the same
            // gap twice.
            if (!comBanco.contains(m)) exigeBancoFornecedor();
            // These two flags follow what segmentoA overwrites with fixed digits: for "05" a blank
            // agency is accepted, as zeros are written anyway, but a blank account is reported.
            const bool agenciaEscrita = m != u"05" && m != u"07" && m != u"34";
            const bool contaEscrita = m != u"02" && m != u"07" && m != u"34";
            // Marks the cases the earlier tests have covered, so that the same message is not
            // logged twice for one item.
            const bool checada = m == u"02" || m == u"03" || (m == u"01" && bancoFornecedor == 399);
            if (!checada && ((agenciaEscrita && emBranco(agencia)) || (contaEscrita && emBranco(conta))))
                logItem(kVerifiqueConta);
        }
    }

    // ------------------------------------------------------------ amounts
    rtl::Currency valorCredito() const { return itemValor(u"VALOR_BRUTO"_s) - ajustes_.acrescimos(); }
    // A boleto adds the reductions back, while a credit leaves them out. Both depend on ajustes_
    // belonging to the current item.
    rtl::Currency valorBoleto() const { return valorCredito() + ajustes_.reducoes(); }
    rtl::Currency descontoBoleto() const
    {
        return ajustes_.reducoes() > rtl::Currency() ? ajustes_.reducoes() : rtl::Currency();
    }
    // Filled only when there are no reductions, so at most one of the discount and increase
    // columns of segment J is other than zero. With both present, the reductions are the ones
    // shown.
    rtl::Currency acrescimoBoleto() const
    {
        return ajustes_.reducoes() <= rtl::Currency() && ajustes_.acrescimos() > rtl::Currency() ? ajustes_.acrescimos()
                                                                                                 : rtl::Currency();
    }


    // Reads ajustes_, so the result belongs to the item registrosItem loaded last and must be
    // taken after that call.
    rtl::Currency valorLote() const override { return boleto(modalidadeLote()) ? valorBoleto() : valorCredito(); }
    bool cabecalhoNaAbertura() const override { return true; }

    // ------------------------------------------------------------ records
    // Positions 18-72 of the file and batch headers; the batch header
    // keeps only the first character of the account digit.
    enum class DigitoConta { Inteiro, Primeiro };
    // Also writes the company name at 73, so both headers go on from column 103. The registration
    // type is fixed at "2", Febraban's code for a CNPJ.
    void empresa(Registro& r, DigitoConta forma) const
    {
        const QString digito = rtl::UpperCase(parametro(u"DIGITO_CONTA_HSBC"_s));
        r.at(18).lit(u"2"_s)
         .at(19).num(ultimos14(parametro(u"CNPJ_EMPRESA"_s)), 14)
         .at(33).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 6)
         .at(39).brancos(14)
         .at(53).num(parametro(u"CODIGO_AGENCIA"_s), 5)
         .at(58).brancos(1)
         .at(59).num(parametro(u"NUMERO_CONTA_HSBC"_s), 12)
         .at(71).alfa(forma == DigitoConta::Primeiro ? Primeiros(digito, 1) : digito, 1)
         .at(72).brancos(1)
         .at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
    }

    // The layout version and recording density are constants of this layout, not parameters as in
    // the generic writer.
    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
        empresa(r, DigitoConta::Inteiro);
        r.at(103).nome(parametro(u"BANCO"_s), 30)
         .at(133).brancos(10)
         .at(143).lit(u"1"_s)
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
         .at(164).lit(u"020"_s)
         .at(167).lit(u"01600"_s)
         .at(172).lit(u"CPG"_s)
         .at(175).lit(u"Y2K"_s)
         .at(178).brancos(3)
         .at(181).brancos(11)
         .at(192).brancos(49);
        return r;
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        // A boleto batch always has service type "01"; the other batches take theirs from the
        // batch row.
        Registro r = inicioCabecalhoLoteCnab(kBanco, boleto(m) ? u"01"_s : lote(u"FINALIDADE_DOC"_s), m, u"020"_s);
        empresa(r, DigitoConta::Primeiro);
        enderecoEmpresaLote(r);
        r.at(223).lit(u"N"_s)
         .at(224).brancos(17);
        return r;
    }

    void registrosItem() override
    {
        // Must come before any segment is built, or the amounts would be worked out with the
        // previous item's adjustments.
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        if (boleto(modalidadeLote())) {
            gravaSegmento(segmentoJ());
        } else {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            // Segment D completes the A and B pair of the same payment and therefore follows them.
            if (item(kModalidade) == u"34") gravaSegmentoSeguinte([this] { return segmentoD(); });
        }
        // The run's total adds up the gross, although the segments carry the net amount: an item
        // of 1000 with increases of 30 adds 1000 here and 970 to segment A.
        somaTotalGerado(itemValor(u"VALOR_BRUTO"_s));
    }

    // Covers columns 1 to 14, so each segment goes on from 15.
    Registro inicio(const QString& segmento) const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento);
        return r;
    }

    Registro segmentoA() const
    {
        const QString m = item(kModalidade);
        QString agencia = CompletaZerosEsquerda(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5);
        // The agency is zeroed whatever the item holds, in step with the agency flag in
        // validaItem.
        if (m == u"05" || m == u"07" || m == u"34") agencia = u"00000"_s;
        QString conta = CompletaZerosEsquerda(item(u"CONTA_CORRENTE_HSBC"_s), 12);
        QString digito = Primeiros(rtl::Trim(item(u"DIGITO_CONTA_CORRENTE_HSBC"_s)), 1);
        // For "02" and "34" the account and its digit become zeros. For "07" they are filled with
        // ones instead, twelve for the account and one for the digit. The other modalities keep
        // the item's own account.
        if (m == u"02" || m == u"34") {
            conta = QString(12, u'0');
            digito = u"0"_s;
        } else if (m == u"07") {
            conta = QString(12, u'1');
            digito = u"1"_s;
        }
        Registro r = inicio(u"A"_s);
        // The amount takes 13 digits from 122, after blanks that begin at 105, so it ends at
        // column 134 as a 15-digit field at 120 would.
        r.at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).nome(item(u"CODIGO_COMPENSACAO"_s), 3)
         .at(21).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
         .at(24).campo(agencia, 5)
         .at(29).brancos(1)
         .at(30).campo(conta, 12)
         .at(42).alfa(digito, 1)
         .at(43).brancos(1)
         .at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 16)
         .at(90).brancos(4)
         .at(94).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(102).lit(u"R$ "_s)
         .at(105).brancos(17)
         .at(122).valor(valorCredito(), 13)
         .at(135).lit(u"N"_s)
         .at(136).brancos(30)
         .at(166).brancos(12)
         .at(178).brancos(40)
         .at(218).brancos(12)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        // Expects the postcode with its hyphen: "12345-678" gives "12345" at 118 and "678" at 123,
        // and the sixth character is skipped.
        const QString cep = rtl::UpperCase(item(u"CEP_FORNECEDOR"_s));
        Registro r = inicio(u"B"_s);
        r.at(15).brancos(3)
         .at(18).tipoPessoa(item(u"TIPO_PESSOA_FAVORECIDO"_s))
         .at(19).num(ultimos14(item(u"CNPJ_FAVORECIDO"_s)), 14)
         .at(33).nomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 30)
         .at(63).brancos(5)
         .at(68).brancos(15)
         .at(83).nomeLimpo(item(u"BAIRRO_FORNECEDOR"_s), 15)
         .at(98).nomeLimpo(item(u"CIDADE_FORNECEDOR"_s), 20)
         .at(118).alfa(rtl::Copy(cep, 1, 5), 5)
         .at(123).alfa(rtl::Copy(cep, 7, 3), 3)
         .at(126).alfa(rtl::UpperCase(item(u"UF_FORNECEDOR"_s)), 2)
         .at(128).brancos(113);
        return r;
    }

    // Social-security payment: the contributor, the parameter and the period.
    Registro segmentoD() const
    {
        Registro r = inicio(u"D"_s);
        // The period is cut from the due date starting at its third character, so 15032024 gives
        // 032024. The net amount at 64 and the increases at 94 add up to the gross: 970 and 30 for
        // a payment of 1000.
        r.at(15).brancos(25)
         .at(40).num(ultimos14(item(u"CNPJ_FAVORECIDO"_s)), 14)
         .at(54).num(item(u"CODIGO_PARAMETRO_PAG_INSS"_s), 4)
         .at(58).num(rtl::Copy(item(u"DATA_VENCIMENTO"_s), 3, 6), 6)
         .at(64).valor(valorCredito(), 15)
         .at(79).zeros(15)
         .at(94).valor(ajustes_.acrescimos(), 15)
         .at(109).brancos(132);
        return r;
    }

    Registro segmentoJ() const
    {
        Registro r = inicio(u"J"_s);
        // Columns 18 to 61 spell out the 44-digit bar code piece by piece: bank 3, currency 1,
        // check digit 1, due-date factor 4, value 10 and free field 25. A piece of the wrong width
        // would shift the ones after it. A slip value of 150.75 is written as 0000015075 at 27,
        // and again in 13 digits at 155.
        r.at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
         .at(21).lit(u"9"_s)
         .at(22).campo(Primeiros(item(u"DIGITO_CODIGO_BARRA"_s), 1), 1)
         .at(23).num(item(u"FATOR_VENCIMENTO"_s), 4)
         .at(27).valor(itemValor(u"VALOR_DOCUMENTO"_s), 10)
         .at(37).alfa(rtl::UpperCase(fw::RemoveAcentos(item(u"CAMPO_LIVRE"_s))), 25)
         .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO"_s), 8)
         .at(100).brancos(2)
         .at(102).valor(valorBoleto(), 13)
         .at(115).brancos(2)
         .at(117).valor(descontoBoleto(), 13)
         .at(130).brancos(2)
         .at(132).valor(acrescimoBoleto(), 13)
         .at(145).data(dataPagamento())
         .at(153).brancos(2)
         .at(155).valor(itemValor(u"VALOR_DOCUMENTO"_s), 13)
         .at(168).brancos(2)
         .at(170).zeros(13)
         .at(183).nome(Primeiros(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 20), 20)
         .at(203).brancos(20)
         .at(223).brancos(2)
         .at(225).lit(u"N"_s)
         .at(226).brancos(15);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = cabecaTrailerLote(kBanco);
        // somaLote_ is not added up in this class; it comes from the base, and the trailer writes
        // it as it stands.
        r.at(24).brancos(3)
         .at(27).valor(somaLote_, 15);
        // Boleto batches have 15 zeros at 43 where the others have blanks. Both branches end at
        // column 240.
        if (boleto(modalidadeLote()))
            r.at(42).brancos(1).at(43).zeros(15).at(58).brancos(183);
        else
            r.at(42).brancos(199);
        return r;
    }

    Registro trailerArquivo() override
    {
        // The generic writer asks the same helper for zeros here; this bank's trailer uses the
        // blank form.
        return trailerArquivoCnab(kBanco, ContasTrailer::Brancos);
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoHSBC(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // A fresh writer for each call, so ajustes_ and the sums start empty.
    EscritorHSBC(ctx, janela, senha).Executa();
}

}  // namespace pagfor
