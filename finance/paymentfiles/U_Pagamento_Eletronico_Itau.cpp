/*
 * Builds a supplier-payment remittance for bank 341 as 240-character records, by filling in the
 * steps EscritorCnab240 leaves to each bank. validaItem tests an item, and registrosItem uses the
 * batch's modality to pick one of four record families, whose builders lay the item's fields and
 * valores_ out in fixed columns. The family written last stays in ultimaForma_ and ultimoTributo_,
 * which trailerLote reads to arrange its totals. The tribute sums restart in each batch header,
 * whereas the form restarts only with the run, in escreveRegistros. Column positions count from 1.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kBanco = u"341"_s;
// Records by the batch's modality, as stored.
const QStringList kModalidadesA = {"01", "02", "03", "05", "06", "07", "10", "41", "43", "45", "47", "60"};
// No code stands in two of the four lists, so the order in which registrosItem tests them makes no
// difference. A code added to a list is accepted by temRegistro at once, so the builders of that
// family must be ready for it first.
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesO = {"13", "19", "28"};
const QStringList kModalidadesN = {"16", "17", "18", "22", "25", "27"};

// The bank's tribute code of a tribute modality.
QString codigoTributo(const QString& modalidade)
{
    // Anything not matched falls through to "08". The callers ask only for modalities in
    // kModalidadesN, which leaves "27" as the one that gets there; a tribute added to that list
    // without a line here would go out as "08".
    if (modalidade == u"17") return u"01"_s;   // GPS
    if (modalidade == u"16") return u"02"_s;   // DARF
    if (modalidade == u"18") return u"03"_s;   // DARF Simples
    if (modalidade == u"22") return u"05"_s;   // GARE-SP ICMS
    if (modalidade == u"25") return u"07"_s;   // IPVA
    return u"08"_s;                            // DPVAT
}

class EscritorItau : public EscritorCnab240 {
public:
    EscritorItau(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    // Static because the constructor calls it to make the base class's argument, at a time when no
    // member of this object exists yet.
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO"};
        p.tagPrograma = u"/*PRG #7990*/"_s;
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // The form of the batch trailer follows the last segment A, J, J-52, O
    // or N written in the run (a B leaves it as it was).
    enum class Forma { Outro, CodigoBarras, Tributo };
    Forma ultimaForma_ = Forma::Outro;
    // Set together with Forma::Tributo and read by trailerLote only under that form, so the old
    // code that stays behind when another family is written has no effect.
    QString ultimoTributo_;
    // Grows only in the N branch of registrosItem and is zeroed by cabecalhoLote.
    rtl::Currency acrescimosLote_;      // surcharges of the batch's tributes
    // Only modality "25" adds to it. A batch of "27" prints the same trailer column and so shows
    // zero there.
    rtl::Currency descontosIpvaLote_;   // discounts of the batch's IPVA items

    static bool temRegistro(const QString& m)
    {
        return kModalidadesA.contains(m) || kModalidadesJ.contains(m) || kModalidadesO.contains(m) ||
               kModalidadesN.contains(m);
    }

    // The item's amount: the gross for credits, else the gross with its
    // surcharges taken off and its discounts added back.
    static rtl::Currency valorItem(const QString& modalidade, const ValoresItem& v)
    {
        // With a gross of 105.00, surcharges of 7.00 and discounts of 2.00, a boleto ("30") gives
        // 105 - 7 + 2 = 100.00, while a credit ("01") with the same figures gives 105.00.
        return kModalidadesA.contains(modalidade) ? v.valor : v.valor - v.acrescimos + v.descontos;
    }
    // The form for the record builders: the batch's modality with valores_. validaItem needs the
    // static form, because it tests the item's own modality against amounts it has just computed.
    rtl::Currency valorItem() const { return valorItem(modalidadeLote(), valores_); }

    ValoresItem valoresItem() const override
    {
        // Works from the current item and changes no member, so validaItem can call it before any
        // record is built. Surcharges and discounts come from the same AjustesTitulo, which keeps
        // both under one discount rule.
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        ValoresItem v;
        v.valor = itemValor(u"VALOR_BRUTO"_s);
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        return v;
    }


    // The same amount the segments print as the payment. Outside the credits it is net of the
    // adjustments, so it differs from the gross that registrosItem passes to somaTotalGerado.
    rtl::Currency valorLote() const override { return valorItem(); }

    QString chave() const { return rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)); }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        // The modality is kept as stored, and the lists hold bare two-character codes. A code with
        // spaces around it therefore matches no list and ends in recusaModalidade. Only the test
        // for the bar code line trims it first.
        const bool titulo = item(u"TIPO"_s) == u"D";
        const QString m = item(u"MODALIDADE_PAGAMENTO"_s);
        checaTituloLiquidado();
        checaCnpjCpf();
        if (titulo && emBranco(m)) logItem(u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_s);
        // A transfer without service type belongs to no batch either.
        if (emBranco(item(u"FINALIDADE_DOC"_s)))
            logItem(u"\"Tipo de Serviço\" inválido ou não preenchido!"_s);
        if (titulo && kModalidadesO.contains(rtl::Trim(m)) && emBranco(item(u"LINHA_DIGITAVEL_BOLETO"_s)))
            logItem(u"\"Pagamento\" obriga que seja informado a linha digitável do boleto!"_s);
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        if (!emBranco(m) && !temRegistro(m)) recusaModalidade();
        const ValoresItem v = valoresItem();
        // Derived amounts are tested next to their sources because valid inputs can still give a
        // negative result: a tribute with a gross of 10.00 and surcharges of 12.00 has two good
        // values, but valorItem() is -2.00. The sum of VALOR_MORA and MULTA is listed because
        // segment J prints it as one field.
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos, valorItem(m, v),
                                  itemValor(u"VALOR_DOCUMENTO"_s), itemValor(u"VALOR_MORA"_s),
                                  itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_MORA"_s) + itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s),
                                  itemValor(u"VALOR_HONORARIO"_s)});
        checaReceitaBruta18();
        // A missing check digit would be written as a "0", and a slip value
        // not read as zeros.
        if (kModalidadesJ.contains(m) && (emBranco(item(u"DIGITO_CODIGO_BARRA"_s)) || valorDocumentoNulo()))
            recusaCodigoBarras();
        // The favoured account of segment A (a PIX goes by its key or QR
        // code; an order or cheque to be drawn needs no account), and the
        // bank that opens a boleto's bar code.
        if (kModalidadesA.contains(m) && m != u"45" && m != u"47") {
            // Modalities "02" and "10" need the bank even without an account, since
            // contaFavorecido writes it at 21 and chooses the account's layout by it.
            exigeBancoFornecedor();
            if (m != u"02" && m != u"10") exigeAgenciaConta();
        }
        if (kModalidadesJ.contains(m)) exigeBancoFornecedor();
    }

    // ------------------------------------------------------------ records
    void escreveRegistros() override
    {
        // cabecalhoLote leaves these two alone, so this is the one place where they are cleared.
        // Without it, a second run on the same object would start with the trailer form the first
        // one ended on.
        ultimaForma_ = Forma::Outro;
        ultimoTributo_.clear();
        EscritorCnab240::escreveRegistros();
    }

    // 18-32 and 53-72 of both headers: the company and its account.
    void empresa(Registro& r) const
    {
        // Fills 18 to 102 without a gap, including the blanks at 33 and the name at 73, so both
        // headers go on at 103. A change of width here would shift the rest of the file header and
        // of the batch header alike.
        r.at(18).num(ComoNumero(parametro(u"TIPO_INSCRICAO_EMPRESA"_s)), 1)
         .at(19).digitos(parametro(u"CNPJ_EMPRESA"_s), 14)
         .at(33).brancos(20)
         .at(53).numPrim(parametro(u"CODIGO_AGENCIA"_s), 5)
         .at(58).brancos(1)
         .at(59).numPrim(parametro(u"NUMERO_CONTA"_s), 12)
         .at(71).brancos(1)
         .at(72).num(rtl::UpperCase(Primeiros(parametro(u"DIGITO_CONTA"_s), 1)), 1)
         .at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).lit(u"0000"_s)
         .at(8).lit(u"0"_s)
         .at(9).brancos(6)
         .at(15).lit(u"080"_s);
        empresa(r);
        r.at(103).alfa(u"BANCO ITAU SA"_s, 30)
         .at(133).brancos(10)
         .at(143).lit(u"1"_s)
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).zeros(14)
         .at(172).brancos(69);
        return r;
    }

    Registro cabecalhoLote() override
    {
        // The sums belong to one batch: if they were not zeroed here, the second tribute batch
        // would print the surcharges of the first one as well. Of the header's columns, empresa()
        // covers 18 to 102 and the address has to cover 103 to 222, since the 18 blanks from 223
        // close the record at 240.
        acrescimosLote_ = {};
        descontosIpvaLote_ = {};
        Registro r = inicioCabecalhoLoteCnab(kBanco, lote(u"FINALIDADE_DOC"_s), modalidadeLote(), u"040"_s);
        empresa(r);
        enderecoEmpresaLote(r, u"00000"_s);
        r.at(223).brancos(18);
        return r;
    }

    void registrosItem() override
    {
        // The first segment is built before the call that writes it; those after it are passed as
        // lambdas, so each is built inside gravaSegmentoSeguinte, once the record before it has
        // been handed over. Building them all in advance would change that order. Each branch also
        // records the trailer form, which must match the family just written.
        const QString m = modalidadeLote();
        if (kModalidadesA.contains(m)) {
            gravaSegmento(segmentoA());
            GravaSegmentoB();
            if (m == u"47") {
                // Both builders test for "47" themselves: the J then carries zeros instead of a
                // bar code, and the J-52 carries the QR code and key instead of the drawer.
                gravaSegmentoSeguinte([this] { return segmentoJ(); });
                gravaSegmentoSeguinte([this] { return segmentoJ52(); });
            }
            ultimaForma_ = Forma::Outro;
        } else if (kModalidadesO.contains(m)) {
            gravaSegmento(segmentoO());
            ultimaForma_ = Forma::CodigoBarras;
        } else if (kModalidadesN.contains(m)) {
            gravaSegmento(segmentoN());
            gravaSegmentoSeguinte([this] { return segmentoBTributo(); });
            ultimaForma_ = Forma::Tributo;
            ultimoTributo_ = codigoTributo(m);
            acrescimosLote_ += valores_.acrescimos;
            if (m == u"25") descontosIpvaLote_ += valores_.descontos;
        } else if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
            gravaSegmentoSeguinte([this] { return segmentoJ52(); });
            GravaSegmentoB();
            ultimaForma_ = Forma::Outro;
        } else {
            return;
        }
        // Takes the gross for every family, even where the segments print the net amount. A
        // modality outside the lists has returned above and adds nothing.
        somaTotalGerado(valores_.valor);
    }

    // Segment A 21-43: the favoured party's bank and account; an account at
    // Itaú in the bank's own form.
    void contaFavorecido(Registro& r) const
    {
        const QString m = modalidadeLote();
        // A PIX by key names no account; the 23 blanks take the same columns, 21 to 43, as the two
        // layouts below.
        if (m == u"45") {
            r.at(21).brancos(23);
            return;
        }
        const QString banco = item(u"CODIGO_BANCO_FORNECEDOR"_s);
        const QString agencia = item(u"CODIGO_AGENCIA_FORNECEDOR"_s);
        const QString digito = rtl::Trim(item(u"DIGITO_CONTA_CORRENTE"_s));
        r.at(21).num(banco, 3);
        // Compared as a number after trimming, so "341 " still counts as this bank. Text that is
        // no number becomes 0 and takes the layout for other banks.
        if (rtl::StrToIntDef(rtl::Trim(banco), 0) == 341) {
            r.at(24).lit(u"0"_s)
             .at(25).numPrim(agencia, 4)
             .at(29).brancos(1)
             .at(30).lit(u"0000000"_s);
            if (m == u"02" || m == u"10")
                r.at(37).lit(u"00000"_s).at(42).brancos(1).at(43).lit(u"0"_s);
            else
                r.at(37).num(item(u"CONTA_CORRENTE"_s), 5).at(42).brancos(1).at(43).alfaPrim(digito, 1);
        } else {
            r.at(24).numPrim(agencia, 5)
             .at(29).brancos(1)
             .at(30).numPrim(item(u"CONTA_CORRENTE"_s), 12);
            // A two-character check digit is spread over 42 and 43: "12" gives "1" and "2", while
            // "7" leaves 42 blank and goes to 43. The trim above matters here, because "7 " would
            // otherwise count as two characters.
            if (digito.size() >= 2) r.at(42).alfa(digito.left(1), 1).at(43).alfa(digito.mid(1, 1), 1);
            else r.at(42).brancos(1).at(43).alfaPrim(digito, 1);
        }
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"A"_s)
         .at(15).lit(u"000"_s)
         .at(18).lit(m == u"45" ? u"009"_s : u"000"_s);
        contaFavorecido(r);
        r.at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(chave(), 20)
         .at(94).num(item(u"DATA_PAGAMENTO_SEM_FORMATO"_s), 8)
         .at(102).lit(u"009"_s);
        // The PIX forms put the bank's ISPB code here: "123456" is padded to "00123456" and joined
        // with "0400000", which makes 8 + 7 = 15 characters, as many as the zeros of the other
        // branch.
        if (m == u"45" || m == u"47")
            r.at(105).campo(CompletaZerosEsquerda(item(u"CODIGO_ISPB"_s), 8) + u"0400000"_s, 15);
        else
            r.at(105).zeros(15);
        // Credits take no adjustments in valorItem(), so this is the item's gross.
        r.at(120).valor(valorItem(), 15)
         .at(135).brancos(20)
         .at(155).zeros(23)
         .at(178).brancos(20)
         .at(198).zeros(6)
         .at(204).digitos(item(u"CNPJ_FAVORECIDO"_s), 14)
         .at(218).brancos(12)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    // 33-127 of both segments B: the favoured party's address.
    void endereco(Registro& r) const
    {
        // Both callers fill the record up to 32 first and go on at 128, so these fields must keep
        // ending at 127.
        r.at(33).nomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 30)
         .at(63).brancos(20)
         .at(83).nomeLimpo(item(u"BAIRRO_FORNECEDOR"_s), 15)
         .at(98).nomeLimpo(item(u"CIDADE_FORNECEDOR"_s), 20)
         .at(118).numPrim(fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s)), 8)
         .at(126).alfa(rtl::UpperCase(item(u"UF_FORNECEDOR"_s)), 2);
    }

    // The segment B of a payment (after A, and after the J-52 of a boleto),
    // a further record of the item.
    void GravaSegmentoB()
    {
        gravaSegmentoSeguinte([this] { return segmentoB(); });
    }

    Registro segmentoB() const
    {
        // Only a PIX by key carries a key type at 15 and the key at 128. Modality "47" gets the
        // e-mail there like an ordinary transfer, as its key travels in the J-52.
        const bool pix = modalidadeLote() == u"45";
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"B"_s)
         .at(15).alfa(pix ? item(u"TIPO_CHAVE"_s) : QString(), 3)
         .at(18).tipoPessoa(item(u"TIPO_PESSOA_FAVORECIDO"_s))
         .at(19).digitos(item(u"CNPJ_FAVORECIDO"_s), 14);
        endereco(r);
        if (pix) r.at(128).alfa(rtl::UpperCase(item(u"CHAVE_PIX"_s)), 100);
        else r.at(128).nomeLimpo(item(u"EMAIL_FORNECEDOR"_s), 100);
        r.at(228).brancos(13);
        return r;
    }

    Registro segmentoBTributo() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"B"_s)
         .at(15).brancos(18);
        endereco(r);
        // Only GARE-SP has data of its own here: telephone, surcharges and fees, 11 + 14 + 14 = 39
        // columns, the same width the other tributes leave blank. The closing blanks at 167 rely
        // on that.
        if (modalidadeLote() == u"22") {
            r.at(128).alfaPrim(SomenteDigitos(item(u"FONE_FORNECEDOR"_s)), 11)
             .at(139).valor(valores_.acrescimos, 14)
             .at(153).valor(itemValor(u"VALOR_HONORARIO"_s), 14);
        } else {
            r.at(128).brancos(39);
        }
        r.at(167).brancos(74);
        return r;
    }

    Registro segmentoJ() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"J"_s)
         .at(15).lit(u"000"_s);
        if (modalidadeLote() == u"47") {
            // Takes the place of the 44 bar code characters, which the other branch builds as bank
            // 3, currency 1, check digit 1, due-date factor 4, value 10 and free field 25.
            r.at(18).zeros(44);
        } else {
            r.at(18).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
             .at(21).lit(u"9"_s)
             .at(22).numPrim(item(u"DIGITO_CODIGO_BARRA"_s), 1)
             .at(23).num(item(u"FATOR_VENCIMENTO"_s), 4)
             .at(27).valor(itemValor(u"VALOR_DOCUMENTO"_s), 10)
             .at(37).alfa(rtl::UpperCase(fw::RemoveAcentos(item(u"CAMPO_LIVRE"_s))), 25);
        }
        // The amounts at 100 and 153 are both the net valorItem(). The one at 130 is added up from
        // VALOR_MORA and MULTA directly and does not come from valores_.acrescimos, so a change to
        // the surcharges in valoresItem() would not reach it.
        r.at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(100).valor(valorItem(), 15)
         .at(115).valor(valores_.descontos, 15)
         .at(130).valor(itemValor(u"VALOR_MORA"_s) + itemValor(u"MULTA"_s), 15)
         .at(145).data(dataPagamento())
         .at(153).valor(valorItem(), 15)
         .at(168).zeros(15)
         .at(183).nome(chave(), 20)
         .at(203).brancos(38);
        return r;
    }

    Registro segmentoJ52() const
    {
        // Shares the letter "J" with the bar code segment; the "52" at 18 is what marks it as the
        // record of the parties. It names payer, favoured party and then either the PIX data or
        // the drawer.
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"J"_s)
         .at(15).lit(u"000"_s)
         .at(18).lit(u"52"_s)
         .at(20).tipoPessoa(item(u"TIPO_PESSOA_PAGADOR"_s))
         .at(21).digitos(item(u"CNPJ_CPF_PAGADOR"_s), 15)
         .at(36).nomeLimpo(item(u"RAZAO_SOCIAL_PAGADOR"_s), 40)
         .at(76).tipoPessoa(item(u"TIPO_PESSOA_FAVORECIDO"_s))
         .at(77).digitos(item(u"CNPJ_FAVORECIDO"_s), 15)
         .at(92).nomeLimpo(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 40);
        // The QR code (77) and key (32) fill 109 columns from 132, as do the drawer's type,
        // number, name and blanks: 1 + 15 + 40 + 53.
        if (modalidadeLote() == u"47") {
            r.at(132).alfa(item(u"PIX_QRCODE"_s), 77)
             .at(209).alfa(item(u"CHAVE_PIX"_s), 32);
        } else {
            r.at(132).tipoPessoa(item(u"TIPO_PESSOA_SACADOR"_s))
             .at(133).digitos(item(u"CNPJ_CPF_SACADOR"_s), 15)
             .at(148).nomeLimpo(item(u"RAZAO_SOCIAL_SACADOR"_s), 40)
             .at(188).brancos(53);
        }
        return r;
    }

    Registro segmentoO() const
    {
        // The slip's typed line fills 18 to 65 as it stands, 48 characters, and no bar code is
        // rebuilt from it. The net amount is printed twice, at 107 and at 122.
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"O"_s)
         .at(15).lit(u"000"_s)
         .at(18).alfaPrim(item(u"LINHA_DIGITAVEL_BOLETO"_s), 48)
         .at(66).alfaPrim(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(96).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(104).lit(u"REA"_s)
         .at(107).valor(valorItem(), 15)
         .at(122).valor(valorItem(), 15)
         .at(137).data(dataPagamento())
         .at(145).zeros(15)
         .at(160).brancos(15)
         .at(175).alfa(chave(), 20)
         .at(195).brancos(46);
        return r;
    }

    // DARF, DARF Simples and GARE begin alike: revenue code, taxpayer type
    // and taxpayer.
    void contribuinte(Registro& r) const
    {
        r.at(20).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 4)
         .at(24).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 1)
         .at(25).digitos(item(u"ID_CONTRIBUINTE"_s), 14);
    }

    // The DARF Simples rate: hundredths of a percent of the gross revenue.
    QString taxaSimples() const
    {
        // An item of 300.00 on a revenue of 10,000.00 is 3%, or 300 hundredths, and is written
        // "0300". Going through a number drops any padding the text arrives with before it is
        // widened to four; text that is no number would become "0000".
        const QString taxa = PercentualReceita(valorItem(), itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s));
        return CompletaZerosEsquerda(QString::number(taxa.toLongLong()), 4);
    }

    Registro segmentoN() const
    {
        // Each tribute has its own columns from 20 to 165, and the start and end of the record are
        // common to all. A branch must therefore fill exactly up to 165, as the taxpayer's name
        // follows at 166.
        const QString tributo = codigoTributo(modalidadeLote());
        const QString vencimento = item(u"DATA_VENCIMENTO_SEM_FORMATO"_s);
        const rtl::Currency bruto = valores_.valor;
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(u"N"_s)
         .at(15).lit(u"000"_s)
         .at(18).lit(tributo);
        if (tributo == u"01") {            // GPS
            r.at(20).numPrim(item(u"CODIGO_PARAMETRO_PAG_INSS"_s), 4)
             .at(24).numPrim(item(u"EXERCICIO"_s), 6)
             .at(30).digitos(item(u"ID_CONTRIBUINTE"_s), 14)
             .at(44).valor(bruto, 14)
             .at(58).valor(valores_.acrescimos, 14)
             .at(72).zeros(14)
             .at(86).valor(valorItem(), 14)
             .at(100).data(dataPagamento())
             .at(108).brancos(58);
        } else if (tributo == u"02") {     // DARF
            // The DARF has no split of its surcharges: 78 stays zero and their total goes to 92.
            contribuinte(r);
            r.at(39).numPrim(item(u"EXERCICIO"_s), 8)
             .at(47).numPrim(item(u"NUMERO_REFERENCIA_TRIBUTO"_s), 17)
             .at(64).valor(bruto, 14)
             .at(78).zeros(14)
             .at(92).valor(valores_.acrescimos, 14)
             .at(106).valor(valorItem(), 14)
             .at(120).num(vencimento, 8)
             .at(128).data(dataPagamento())
             .at(136).brancos(30);
        } else if (tributo == u"03") {     // DARF Simples
            // Here the surcharges are split, MULTA at 78 and VALOR_MORA at 92. GARE-SP below has
            // them the other way round, so the two blocks can't be merged or copied from one
            // another.
            contribuinte(r);
            r.at(39).numPrim(item(u"EXERCICIO"_s), 8)
             .at(47).valor(itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s), 9)
             .at(56).campo(taxaSimples(), 4)
             .at(60).brancos(4)
             .at(64).valor(bruto, 14)
             .at(78).valor(itemValor(u"MULTA"_s), 14)
             .at(92).valor(itemValor(u"VALOR_MORA"_s), 14)
             .at(106).valor(valorItem(), 14)
             .at(120).num(vencimento, 8)
             .at(128).data(dataPagamento())
             .at(136).brancos(30);
        } else if (tributo == u"05") {     // GARE-SP ICMS
            contribuinte(r);
            r.at(39).digitos(item(u"INSCRICAO_ESTADUAL_TRIBUTO"_s), 12)
             .at(51).digitos(item(u"CODIGO_DIVIDA_ATIVA"_s), 13)
             .at(64).numPrim(item(u"EXERCICIO"_s), 6)
             .at(70).digitos(item(u"NUMERO_PARCELA_NOTIFICACAO"_s), 13)
             .at(83).valor(bruto, 14)
             .at(97).valor(itemValor(u"VALOR_MORA"_s), 14)
             .at(111).valor(itemValor(u"MULTA"_s), 14)
             .at(125).valor(valorItem(), 14)
             .at(139).num(vencimento, 8)
             .at(147).data(dataPagamento())
             .at(155).brancos(11);
        } else {                           // IPVA, DPVAT
            // "25" and "27" share this body; what tells them apart in the record is the tribute
            // code at 18.
            r.at(20).brancos(4)
             .at(24).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 1)
             .at(25).digitos(item(u"ID_CONTRIBUINTE"_s), 14)
             .at(39).numPrim(item(u"EXERCICIO"_s), 4)
             .at(43).digitos(item(u"RENAVAM"_s), 9)
             .at(52).alfaPrim(item(u"UNIDADE_FEDERATIVA"_s), 2)
             .at(54).digitos(item(u"CODIGO_MUNICIPIO"_s), 5)
             .at(59).digitos(item(u"PLACA"_s), 7)
             .at(66).alfaPrim(item(u"NUMERO_PARCELA_NOTIFICACAO"_s), 1)
             .at(67).valor(valorItem(), 14)
             .at(81).valor(valores_.descontos, 14)
             .at(95).valor(valorItem(), 14)
             .at(109).num(vencimento, 8)
             .at(117).data(dataPagamento())
             .at(125).brancos(41);
        }
        r.at(166).nome(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(196).alfa(chave(), 20)
         .at(216).brancos(25);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = cabecaTrailerLote(kBanco);
        // The three forms divide 24 to 230 differently, with totals 14 wide for tributes and 18
        // wide otherwise, so the form must be that of the segments in the batch. Each case fills
        // up to 230, and the blanks at 231 close the record.
        switch (ultimaForma_) {
        case Forma::Tributo: {
            // Starts at zero and stays so for DARF, DARF Simples and GARE-SP, which have no second
            // total.
            rtl::Currency segundo;
            if (ultimoTributo_ == u"07" || ultimoTributo_ == u"08") segundo = descontosIpvaLote_;
            else if (ultimoTributo_ == u"01") segundo = somaLote_;
            r.at(24).valor(somaLote_, 14)
             .at(38).valor(segundo, 14)
             .at(52).valor(acrescimosLote_, 14)
             .at(66).valor(somaLote_, 14)
             .at(80).brancos(151);
            break;
        }
        case Forma::CodigoBarras:
            r.at(24).valor(somaLote_, 18)
             .at(42).valor(somaLote_, 15)
             .at(57).brancos(174);
            break;
        case Forma::Outro:
            r.at(24).valor(somaLote_, 18)
             .at(42).zeros(18)
             .at(60).brancos(171);
            break;
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(kBanco, ContasTrailer::Brancos);
    }
};

}  // namespace

void GeraPagamentoEletronicoItau(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer is a temporary, so the form, the tribute sums and the other run state end with
    // this call, also when a cancelled run leaves by exception.
    EscritorItau(ctx, janela, senha).Executa();
}

}  // namespace pagfor
