/*
 * Writes a payment to Banco Santander as a CNAB 240 file, in which batches of items stand between
 * a file header and a file trailer. The base class drives the run and this class supplies the
 * checks and the contents of the records. The modality code is turned into a form of payment,
 * which decides the batch's layout version and the segments an item gets. validaItem refuses what
 * no segment can carry, and the writing code throws if such a form still reaches it. An item's
 * adjustments are worked out once, before its segments, which then share them.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kBanco = u"033"_s;
const QString kModalidade = u"MODALIDADE_PAGAMENTO"_s;

// The forms of payment this layout writes, with the batch's layout version.
enum class Forma { Nenhuma, Credito, Boleto, OrdemCredito, Tributo, Conta };

// The comparison is exact, so a code with a stray space gives Nenhuma. The answer picks the
// checks, the layout version and the segments, so a new code here needs a look at validaItem,
// cabecalhoLote and registrosItem.
Forma forma(const QString& modalidade)
{
    static const QStringList credito = {"01", "03", "05", "10", "20"};
    // A code added to this list also needs its own branch in segmentoN, where whatever is not
    // recognised is written as a vehicle tribute.
    static const QStringList tributo = {"16", "17", "18", "22", "23", "24", "25", "26", "27"};
    if (credito.contains(modalidade)) return Forma::Credito;
    if (modalidade == u"30" || modalidade == u"31") return Forma::Boleto;
    if (modalidade == u"35") return Forma::OrdemCredito;
    if (tributo.contains(modalidade)) return Forma::Tributo;
    if (modalidade == u"11") return Forma::Conta;
    return Forma::Nenhuma;
}

class EscritorSantander : public EscritorCnab240 {
public:
    EscritorSantander(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    // Static because the constructor calls it to build the base class, when this object has no
    // members of its own yet.
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO", "NOSSO_NUMERO"};
        p.tagPrograma = u"/*PRG #7990*/"_s;
        p.extensao = u".TXT"_s;
        p.sufixoSucesso = u" gerado!"_s;
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        // The trimmed copy serves the tests for a blank or particular code; the form of payment
        // below is taken from the value as read. Type D items also pass the checks on settlement
        // and on CPF or CNPJ, which transfers skip, while the service type is demanded of both.
        const QString modalidade = rtl::Trim(item(kModalidade));
        if (item(u"TIPO"_s) == u"D") {
            checaTituloLiquidado();
            checaCnpjCpf();
            if (modalidade.isEmpty())
                logItem(u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_s);
            if (emBranco(item(u"FINALIDADE_DOC"_s)))
                logItem(u"\"Tipo de Serviço\" inválido ou não preenchido!"_s);
            if ((modalidade == u"13" || modalidade == u"19" || modalidade == u"28") &&
                emBranco(item(u"LINHA_DIGITAVEL_BOLETO"_s)))
                logItem(u"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"_s);
        } else if (emBranco(item(u"FINALIDADE_DOC"_s))) {
            // A transfer without a service type belongs to no batch.
            logItem(u"\"Tipo de Serviço\" inválido ou não preenchido!"_s);
        }
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        const Forma f = forma(item(kModalidade));
        // A blank modality also gives Nenhuma, but it has its own check above; the first condition
        // keeps it from being refused a second time as an unknown code.
        if (!modalidade.isEmpty() && f == Forma::Nenhuma) recusaModalidade();
        // The discount rule passed here must be the one registrosItem passes, or the amounts
        // checked would differ from those written. The document value is worked out in place
        // because ajustes_ is filled only when the item is written. It can be negative by itself:
        // a gross of 100.00 with surcharges of 120.00 gives -20.00.
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        const rtl::Currency bruto = itemValor(u"VALOR_BRUTO"_s);
        checaValoresNaoNegativos({bruto, bruto - a.acrescimos() + a.reducoes(), a.acrescimos(), a.reducoes(),
                                  itemValor(u"ABATIMENTO"_s), itemValor(u"DESCONTO"_s),
                                  itemValor(u"VALOR_MORA"_s), itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s)});
        checaReceitaBruta18();
        // A code short of 44 digits would be zero-filled into another code.
        if ((f == Forma::Boleto || f == Forma::Conta) &&
            rtl::Trim(item(u"CODIGO_BARRA_BOLETO"_s)).size() < 44)
            recusaCodigoBarras();
        // Segment A's favoured account; an order to be drawn ("10") needs none.
        if (f == Forma::Credito && item(kModalidade) != u"10") {
            exigeBancoFornecedor();
            exigeAgenciaConta();
        }
        if (f == Forma::OrdemCredito && convenio9().isEmpty())
            logItem(u"O código do convênio Santander "_s + parametro(u"CODIGO_CONVENIO_SANTANDER"_s) +
                    u" não cabe nos 9 dígitos do segmento I!"_s);
    }

    // The company's agreement in 9 digits: the 20-digit code is the bank
    // ("0033"), the agency (4 digits) and the agreement (12 digits); its
    // agreement part, when it fits in 9 digits. Empty when it does not.
    QString convenio9() const
    {
        // The code 00331234000123456789 has 000 as the first three digits of its agreement part,
        // so the result is 123456789. With 001234567890 as that part, those digits are 001 and the
        // result is empty, since cutting would name another agreement. A shorter code is
        // zero-filled to 20 first, so a bare 123456789 gives itself. A blank code, one over 20
        // characters or one with anything but digits gives empty.
        const QString codigo = rtl::Trim(parametro(u"CODIGO_CONVENIO_SANTANDER"_s));
        if (codigo.isEmpty() || codigo.size() > 20 || SomenteDigitos(codigo) != codigo) return {};
        const QString completo = CompletaZerosEsquerda(codigo, 20);
        return completo.mid(8, 3) == u"000" ? completo.right(9) : QString();
    }

    // ------------------------------------------------------------ amounts
    // Payment value: the gross; document value: with surcharges and discounts.
    rtl::Currency valorPagamento() const { return itemValor(u"VALOR_BRUTO"_s); }
    // Depends on ajustes_, so it holds for the current item only after registrosItem has set it. A
    // gross of 110.00 with surcharges of 15.00 and reductions of 5.00 gives 100.00.
    rtl::Currency valorDocumento() const { return valorPagamento() - ajustes_.acrescimos() + ajustes_.reducoes(); }


    // ------------------------------------------------------------ records
    // Positions 18-71 of the file and batch headers.
    void empresa(Registro& r) const
    {
        // Only the number 2 gives "2"; text that is not a number becomes 0 and, like any other
        // value, gives "1". A value of "02" still counts as 2.
        const int inscricao = rtl::StrToIntDef(rtl::Trim(parametro(u"TIPO_INSCRICAO_EMPRESA"_s)), 0);
        r.at(18).lit(inscricao == 2 ? u"2"_s : u"1"_s)
         .at(19).digitos(parametro(u"CNPJ_EMPRESA"_s), 14)
         .at(33).num(parametro(u"CODIGO_CONVENIO_SANTANDER"_s), 20)
         .at(53).numPrim(parametro(u"CODIGO_AGENCIA"_s), 5)
         .at(58).num(rtl::UpperCase(Primeiros(parametro(u"DIGITO_AGENCIA"_s), 1)), 1)
         .at(59).numPrim(parametro(u"NUMERO_CONTA"_s), 12)
         .at(71).num(rtl::UpperCase(Primeiros(parametro(u"DIGITO_CONTA"_s), 1)), 1);
    }

    Registro cabecalhoArquivo() override
    {
        // The shared start and empresa fill positions 1 to 71, and the rest must run on from 72 to
        // 240. The date comes from agora_, while the time is asked of ctx_ when the record is
        // built.
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
        empresa(r);
        r.at(72).brancos(1)
         .at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30)
         .at(103).alfa(u"Banco Santander"_s, 30)
         .at(133).brancos(10)
         .at(143).lit(u"1"_s)
         .at(144).data(agora_)
         .at(152).hora(ctx_.agora())
         .at(158).num(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
         .at(164).lit(u"060"_s)
         .at(167).lit(u"00000"_s)
         .at(172).brancos(20)
         .at(192).brancos(20)
         .at(212).brancos(19)
         .at(231).brancos(10);
        return r;
    }

    Registro cabecalhoLote() override
    {
        QString versao;
        // The version must suit the segments registrosItem writes for the same form: 031 for
        // credits, 030 for bank slips and credit orders, 010 for tributes and bills. Both methods
        // go by the batch's modality, so header and segments cannot disagree.
        switch (forma(modalidadeLote())) {
        case Forma::Credito: versao = u"031"_s; break;
        case Forma::Boleto:
        case Forma::OrdemCredito: versao = u"030"_s; break;
        case Forma::Tributo:
        case Forma::Conta: versao = u"010"_s; break;
        case Forma::Nenhuma:
            // Refused by the validation; never a batch without its records.
            throw ErroLeiaute("Forma de pagamento sem registros no leiaute Santander");
        }
        Registro r = inicioCabecalhoLoteCnab(
            kBanco, lote(u"FINALIDADE_DOC"_s),
            forma(modalidadeLote()) == Forma::OrdemCredito ? u"35"_s : modalidadeLote(), versao);
        empresa(r);
        r.at(72).brancos(1)
         .at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
        enderecoEmpresaLote(r, u"00000"_s);
        r.at(223).brancos(8)
         .at(231).brancos(10);
        return r;
    }

    void registrosItem() override
    {
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        // Credits give A then B, bank slips J then J-52, tributes N then B; credit orders and
        // bills give a single segment. The second segment is passed as a lambda, so the helper
        // builds it at the moment it chooses, after the first has been written.
        switch (forma(modalidadeLote())) {
        case Forma::Credito:
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            break;
        case Forma::Boleto:
            gravaSegmento(segmentoJ());
            gravaSegmentoSeguinte([this] { return segmentoJ52(); });
            break;
        case Forma::OrdemCredito:
            gravaSegmento(segmentoI());
            break;
        case Forma::Tributo:
            gravaSegmento(segmentoN());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            break;
        case Forma::Conta:
            gravaSegmento(segmentoO());
            break;
        case Forma::Nenhuma:
            throw ErroLeiaute("Forma de pagamento sem registros no leiaute Santander");
        }
        // Added once per item, not per segment, and always the gross, whatever amounts the
        // segments show.
        somaTotalGerado(valorPagamento());
    }

    // Positions 1-17 of segments A, I, J and O.
    Registro inicio(const QString& segmento) const
    {
        // Segment N starts here as well. B and J-52 do not, as they have beginnings of their own.
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s);
        return r;
    }

    // The company-use key: the item's key without its type letter.
    QString chave() const { return CampoNome(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 20); }

    Registro segmentoA() const
    {
        // The check digit may have two characters, which go to separate positions: "12" puts 1 at
        // 42 and 2 at 43, while "7" puts 7 at 42 and leaves nothing for 43.
        const QString digitoConta = rtl::Trim(item(u"DIGITO_CONTA_CORRENTE"_s));
        Registro r = inicio(u"A"_s);
        // Both amounts, at 120 and 163, are the gross; what the adjustments change shows in the
        // segment B that follows, through its document value.
        r.at(18).num(item(u"CODIGO_COMPENSACAO"_s), 3)
         .at(21).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
         .at(24).numPrim(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5)
         .at(29).brancos(1)
         .at(30).numPrim(item(u"CONTA_CORRENTE"_s), 12)
         .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
         .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1)
         .at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 20)
         .at(94).num(item(u"DATA_PAGAMENTO_SEM_FORMATO"_s), 8)
         .at(102).lit(u"BRL"_s)
         .at(105).zeros(15)
         .at(120).valor(valorPagamento(), 15)
         .at(135).num(item(u"NOSSO_NUMERO"_s), 20)
         .at(155).zeros(8)
         .at(163).valor(valorPagamento(), 15)
         .at(178).alfaPrim(item(u"OBSERVACAO_PAGFOR"_s), 40)
         .at(218).brancos(12)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    // After each segment A and each segment N.
    Registro segmentoB() const
    {
        // The document value reflects the calculated adjustments, while the four amounts after it
        // are the item's own fields as stored, so they need not add up to the difference from the
        // gross. In the time at 211, nn stands for minutes, because mm means the month: five past
        // two in the afternoon gives 1405.
        Registro r = inicioSegmentoB(kBanco);
        r.at(33).nomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 30)
         .at(63).brancos(5)
         .at(68).brancos(15)
         .at(83).nomeLimpo(item(u"BAIRRO_FORNECEDOR"_s), 15)
         .at(98).nomeLimpo(item(u"CIDADE_FORNECEDOR"_s), 20)
         .at(118).numPrim(fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s)), 8)
         .at(126).alfa(rtl::UpperCase(item(u"UF_FORNECEDOR"_s)), 2)
         .at(128).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(136).valor(valorDocumento(), 15)
         .at(151).valor(itemValor(u"ABATIMENTO"_s), 15)
         .at(166).valor(itemValor(u"DESCONTO"_s), 15)
         .at(181).valor(itemValor(u"VALOR_MORA"_s), 15)
         .at(196).valor(itemValor(u"MULTA"_s), 15)
         .at(211).campo(rtl::FormatDateTime(u"hhnn"_s, ctx_.agora()), 4)
         .at(215).brancos(11)
         .at(226).lit(u"0183"_s)
         .at(230).lit(u"0"_s)
         .at(231).brancos(2)
         .at(233).brancos(8);
        return r;
    }

    Registro segmentoJ() const
    {
        // Adjustments are not itemised here: 115 to 144 are zeros, and only the gap between the
        // amounts shows them. A gross of 103.00 with surcharges of 3.00 puts 100.00 at 100 and
        // 168, and 103.00 at 153. The bar code at 18 has passed the length check in validaItem, so
        // it is not filled up with zeros.
        Registro r = inicio(u"J"_s);
        r.at(18).numPrim(item(u"CODIGO_BARRA_BOLETO"_s), 44)
         .at(62).alfaPrim(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(100).valor(valorDocumento(), 15)
         .at(115).zeros(15)
         .at(130).zeros(15)
         .at(145).num(item(u"DATA_PAGAMENTO_SEM_FORMATO"_s), 8)
         .at(153).valor(valorPagamento(), 15)
         .at(168).valor(valorDocumento(), 15)
         .at(183).campo(chave(), 20)
         .at(203).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 20)
         .at(223).brancos(2)
         .at(225).brancos(6)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoJ52() const
    {
        // The bank code comes from the parameters here, where the other records of this class use
        // the constant.
        Registro r = inicioSegmentoJ52(parametro(u"CODIGO_BANCO"_s), u"00"_s);
        fimJ52Sacador(r);
        return r;
    }

    // Identified credit order.
    Registro segmentoI() const
    {
        // convenio9 returns empty for an agreement that does not fit, and validaItem reports such
        // an item beforehand. The amount at 113 is the document value, not the gross.
        Registro r = inicio(u"I"_s);
        r.at(18).brancos(15)
         .at(33).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 40)
         .at(73).alfa(u"OCT identificada"_s, 40)
         .at(113).valor(valorDocumento(), 15)
         .at(128).data(dataPagamento())
         .at(136).campo(chave(), 20)
         .at(156).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 20)
         .at(176).num(convenio9(), 9)
         .at(185).brancos(46)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoO() const
    {
        // A bill carries one amount, the gross; its adjustments appear nowhere in the record. The
        // bar code has passed the same length check as a bank slip's.
        Registro r = inicio(u"O"_s);
        r.at(18).numPrim(item(u"CODIGO_BARRA_BOLETO"_s), 44)
         .at(62).alfaPrim(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(100).data(dataPagamento())
         .at(108).valor(valorPagamento(), 15)
         .at(123).campo(chave(), 20)
         .at(143).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 20)
         .at(163).brancos(68)
         .at(231).brancos(10);
        return r;
    }

    // Tribute without a bar code: a common beginning, the middle of the
    // batch's form of payment, a common end.
    Registro segmentoN() const
    {
        // Positions 18 to 132 are common, 133 to 230 belong to the kind of tribute and 231 to 240
        // are blanks. A branch must fill its stretch to the end, with the shared tribute helper or
        // after it. The kind is taken from the batch, as in the choice of segments.
        const QString m = modalidadeLote();
        const rtl::Currency valor = valorPagamento();
        Registro r = inicio(u"N"_s);
        r.at(18).campo(chave(), 20)
         .at(38).num(parametro(u"IDENTIFICACAO_EMPRESA"_s), 20)
         .at(58).alfaPrim(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valor, 15)
         .at(111).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 6);
        if (m == u"17")
            r.at(117).digitos(item(u"TIPO_CONTRIBUINTE"_s), 2);
        else
            r.at(117).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 2);
        r.at(119).digitos(item(u"ID_CONTRIBUINTE"_s), 14);

        if (m == u"17") {   // social security (GPS)
            // The surcharges go in as one sum beside the gross; reductions are not passed on.
            r.at(133).lit(u"17"_s);
            tributoGps(r, valor, ajustes_.acrescimos());
        } else if (m == u"16") {   // federal tax (DARF)
            r.at(133).lit(u"16"_s)
             .at(135).data(dataPagamento())
             .at(143).numPrim(item(u"NUMERO_REFERENCIA_TRIBUTO"_s), 17);
            // No fine here: its place is zeros.
            tributoDarf(r, valor, rtl::Currency(), ajustes_.acrescimos(),
                        item(u"DATA_VENCIMENTO_SEM_FORMATO"_s));
        } else if (m == u"18") {   // simplified federal tax (DARF Simples)
            // The percentage is worked from the document value and the accumulated gross revenue.
            // The document value leaves out the surcharges, so a late payment does not raise it.
            // Unlike the two kinds above, fine and late interest go separately, from the item's
            // own fields.
            const rtl::Currency receita = itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s);
            r.at(133).lit(u"18"_s)
             .at(135).data(dataPagamento());
            tributoDarfSimples(r, PercentualReceita(valorDocumento(), receita), valor,
                               itemValor(u"MULTA"_s), itemValor(u"VALOR_MORA"_s));
        } else if (m == u"22" || m == u"23" || m == u"24") {   // state tax (GARE)
            // The three state codes share one layout, and the code itself at 133 tells them apart.
            r.at(133).campo(m, 2);
            tributoGare(r, item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), valor,
                        itemValor(u"VALOR_MORA"_s), itemValor(u"MULTA"_s));
        } else {   // "25", "26", "27": vehicle tax, licensing, insurance
            // This local text hides the function forma inside the branch. Only "25" takes the
            // instalment from the item, while "26" and "27" send a fixed "5"; "26" alone adds a
            // "1", and the other two pass an empty text.
            const QString forma = rtl::Trim(m);
            r.at(133).digitos(m, 2);
            tributoVeiculo(r, forma == u"25" ? item(u"NUMERO_PARCELA_NOTIFICACAO"_s) : u"5"_s,
                           forma == u"26" ? u"1"_s : QString());
            // The vehicle number takes 164 to 175, and the 55 blanks reach 230, where the common
            // end takes over.
            r.at(164).digitos(item(u"NOVO_RENAVAM"_s), 12)
             .at(176).brancos(55);
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerLote() override
    {
        // The shared start covers positions 1 to 59; from 60 on this layout has only zeros and
        // blanks.
        Registro r = inicioTrailerLote(kBanco);
        r.at(60).zeros(6)
         .at(66).brancos(165)
         .at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(kBanco, ContasTrailer::Brancos);
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoSantander(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                      TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // A new writer for each call, so ajustes_ and the base class's totals start afresh.
    EscritorSantander(ctx, janela, senha).Executa();
}

}  // namespace pagfor
