/*
 * Builds the CNAB 240 remittance for banks that have no writer of their own: every bank-specific
 * value comes from the parameters. GeraPagamentoEletronicoCNAB creates one EscritorCnabGenerico
 * and calls the inherited Executa, which drives the run through the overrides here. validaItem
 * reports what the layout cannot carry; the header, segment and trailer methods then each fill one
 * fixed-width record. The batch modality decides both the segments and the layout version, so the
 * checks and the writers share the same modality lists.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

// checaLeiaute accepts and registrosItem writes from these same three lists, so a code added to
// one of them is accepted and given segments in one step. Modality "11" is in none of them and is
// tested by itself in both places.
const QStringList kModalidadesA = {"01", "03", "05", "41", "43"};
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesN = {"16", "17", "18"};
// Modalities whose batches carry the account-credit layout version.
const QStringList kModalidadesCredito = {"01", "02", "03", "05", "41", "43", "44", "45", "47"};

// The columns of each record must join without a gap or overlap up to 240: a field at 73 of width
// 30 is followed by one at 103. The inherited helpers fill the stretches that the chains here
// skip, so moving a field means checking its neighbours on both sides.
class EscritorCnabGenerico : public EscritorCnab240 {
public:
    EscritorCnabGenerico(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                         TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

protected:
    // Taken from the parameters rather than a constant, which is what lets one class serve several
    // banks.
    QString banco() const { return parametro(u"CODIGO_BANCO"_s); }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        // The inherited checks come first. checaLeiaute relies on this for a blank modality, which
        // it passes over because checaModalidadeEmBranco has already dealt with it.
        checaTituloLiquidado();
        checaCnpjCpf();
        checaModalidadeEmBranco();
        checaBancoFornecedor();
        checaAgencia02();
        checaAgenciaConta();
        checaCodigoBarras31();
        checaNumeroTitulo01();
        checaVersaoDensidade();
        checaLeiaute();
    }

    // Items this layout cannot carry are refused here, never left out of a
    // file that is then registered as sent.
    void checaLeiaute()
    {
        const QString modalidade = item(u"MODALIDADE_PAGAMENTO"_s);
        if (emBranco(item(u"FINALIDADE_DOC"_s)))
            logItem(u"Finalidade DOC (tipo de serviço) não preenchida!"_s);
        // These are exactly the modalities for which registrosItem has a branch. Any other would
        // fall through there and write no segment at all.
        if (!emBranco(modalidade) && !kModalidadesA.contains(modalidade) && !kModalidadesJ.contains(modalidade) &&
            modalidade != u"11" && !kModalidadesN.contains(modalidade))
            logItem(u"Modalidade de pagamento "_s + modalidade +
                    u" não é aceita pelo leiaute CNAB 240 deste banco!"_s);

        // Works the amounts out afresh instead of reading valores_, which the segments use when
        // they are written.
        const ValoresItem v = valoresSomaSimples();
        const rtl::Currency zero;
        bool negativo = v.valor < zero || v.acrescimos < zero || v.descontos < zero;
        for (const QString& campo : {u"VALOR_DOCUMENTO"_s, u"ABATIMENTO"_s,
                                     u"VALOR_MORA"_s, u"MULTA"_s,
                                     u"VALOR_OUTRAS_ENTIDADES"_s,
                                     u"VALOR_RECEITA_BRUTA_ACUMULADA"_s})
            negativo = negativo || itemValor(campo) < zero;
        // Segment J also writes the title's own value, which is worked back from the amount paid
        // and can be negative when every part is positive: 100 paid with 120 of increases and no
        // discount gives -20.
        if (kModalidadesJ.contains(modalidade)) negativo = negativo || v.valor - v.acrescimos + v.descontos < zero;
        if (negativo) logItem(u"Valor negativo não pode ser enviado no arquivo de remessa!"_s);

        // Segment N divides by this revenue for modality "18". Reporting a zero here gives the
        // user a message for the item, where percentualReceita could only throw in the middle of
        // writing.
        if (modalidade == u"18" && itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s) == zero)
            logItem(u"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"_s);
        // A code short of 44 digits would be zero-filled into another code.
        if (modalidade == u"30" && codigoBarrasMontado().size() < 44)
            logItem(u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s);
    }

    // ------------------------------------------------------------ records
    // Positions 18-32: the company's registration type and number.
    void inscricaoEmpresa(Registro& r) const
    {
        r.at(18).num(parametro(u"TIPO_INSCRICAO_EMPRESA"_s), 1)
         .at(19).digitos(parametro(u"CNPJ_EMPRESA"_s), 14);
    }

    // inicioCabecalhoArquivoCnab covers the columns before 18 and contaEmpresa those from 53 to
    // 72, between the agreement code and the company name.
    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(banco());
        inscricaoEmpresa(r);
        r.at(33).alfa(parametro(u"CODIGO_CONVENIO_PAGAMENTO"_s), 20);
        contaEmpresa(r);
        r.at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30)
         .at(103).nome(parametro(u"BANCO"_s), 30)
         .at(133).brancos(10)
         .at(143).lit(u"1"_s)
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
         .at(164).num(parametro(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s), 3)
         .at(167).num(parametro(u"DENSIDADE_GRAVACAO_PAGFOR"_s), 5)
         .at(172).alfa(pagamento(u"REMESSA_PIX"_s) == u"1" ? u"PIX"_s : QString(), 20)
         .at(192).brancos(49);
        return r;
    }

    // Gives an empty string when no rule fits, and the order of the tests matters: the credit,
    // boleto and "11" rules come before the FGTS flag, which depends on the current item and not
    // on the modality.
    QString versaoLote() const
    {
        const QString m = modalidadeLote();
        // Bank 41 gets the file's own layout version in its credit batches; the others get "045".
        // The code is compared as a number, so "41" and "041" both match, and text that is no
        // number becomes 0 and does not.
        if (kModalidadesCredito.contains(m))
            return rtl::StrToIntDef(rtl::Trim(banco()), 0) == 41 ? parametro(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s)
                                                               : u"045"_s;
        if (kModalidadesJ.contains(m)) return u"040"_s;
        if (m == u"11") return u"012"_s;
        // The flag sits on the item row, so it is read only while the query is open and has rows.
        const db::Query& q = itens();
        if (q.Active() && !q.IsEmpty() && item(u"PAGAMENTO_FGTS"_s) == u"1") return u"012"_s;
        static const QStringList tributos = {"16", "17", "18", "21", "22", "23", "24"};
        return tributos.contains(m) ? u"012"_s : QString();
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        const QString versao = versaoLote();
        // An unknown version stays empty instead of being padded, so that it does not turn into
        // "000".
        Registro r = inicioCabecalhoLoteCnab(banco(), lote(u"FINALIDADE_DOC"_s), m,
                                             versao.isEmpty() ? QString() : CompletaZerosEsquerda(versao, 3));
        inscricaoEmpresa(r);
        // Unlike the file header, which writes the agreement code as it stands, the batch header
        // takes its first nine characters and pads them with zeros on the left: 12345 becomes
        // 000012345 within the 20 columns.
        r.at(33).alfa(CompletaZerosEsquerda(Primeiros(parametro(u"CODIGO_CONVENIO_PAGAMENTO"_s), 9), 9), 20);
        contaEmpresa(r);
        r.at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
        // Fills columns 103 to 222, between the company name and the field at 223.
        enderecoEmpresaLote(r);
        r.at(223).alfa(kModalidadesCredito.contains(m) ? u"01"_s : QString(), 2)
         .at(225).brancos(16);
        return r;
    }

    // Chooses by the modality of the batch, not of the item, so the segments agree with the
    // version and modality the batch header announced.
    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kModalidadesA.contains(m)) {
            gravaSegmento(segmentoA());
            // The second segment is handed over as a function, so it is built inside the call and
            // takes the sequence number in force at that moment.
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
            gravaSegmentoSeguinte([this] { return segmentoJ52(); });
        } else if (m == u"11") {
            gravaSegmento(segmentoO());
            // Other bills with a bar code end with segment O; only an FGTS item is followed by its
            // complement.
            if (item(u"PAGAMENTO_FGTS"_s) == u"1") gravaSegmentoSeguinte([this] { return segmentoW(); });
        } else if (kModalidadesN.contains(m)) {
            gravaSegmento(segmentoN());
        }
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const QString tipoConta = item(u"TIPO_CONTA_TITULO_PAGAR"_s);
        QString poupanca;
        // Only "41" and "43" state the kind of account: "PP" for account types "02" and "12", "CC"
        // for any other type, a blank one included. For "01", "03" and "05" the columns at 225
        // stay blank.
        if (m == u"41" || m == u"43")
            poupanca = tipoConta == u"02" || tipoConta == u"12" ? u"PP"_s : u"CC"_s;

        Registro r = inicioSegmento(banco());
        r.at(14).lit(u"A"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).num(item(u"CODIGO_COMPENSACAO"_s), 3);
        // Fills columns 21 to 43, between the clearing code and the favoured party's name.
        contaFavorecido(r);
        r.at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(chaveEmpresa(), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(u"BRL"_s)
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(40)
         .at(218).num(item(u"COMP_TIPO_SERVICO"_s), 2)
         .at(220).num(item(u"FINALIDADE_DOC"_s), 5)
         .at(225).alfa(poupanca, 2)
         .at(227).brancos(3)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        Registro r = inicioSegmentoB(banco());
        enderecoFavorecido(r);
        // Together with the address this fills the record up to column 210; the rest is fixed
        // filler.
        valoresTituloB(r);
        r.at(211).brancos(15)
         .at(226).lit(u"0"_s)
         .at(227).zeros(6)
         .at(233).brancos(8);
        return r;
    }

    // The boleto's 44 digits: as read from the slip, or built from the
    // title when the slip's value is 0.
    QString codigoBarras() const { return CompletaZerosEsquerda(codigoBarrasMontado(), 44); }

    // Kept apart from codigoBarras, which pads to 44, so that checaLeiaute can measure the real
    // length. A code of 43 characters would pass the check if it were measured after padding.
    QString codigoBarrasMontado() const
    {
        const QString bancoBoleto = item(u"CODIGO_BANCO_FORNECEDOR"_s);
        const QString campoLivre = item(u"CAMPO_LIVRE"_s);
        const rtl::Currency valorDocumento = itemValor(u"VALOR_DOCUMENTO"_s);
        // The slip's own check digit and due-date factor are used when it states a value.
        // Otherwise the code is worked out from the original due date and the gross value.
        const QString codigo =
            valorDocumento != rtl::Currency()
                ? CodigoBarrasInformado(bancoBoleto, item(u"DIGITO_CODIGO_BARRA"_s),
                                        item(u"FATOR_VENCIMENTO"_s), valorDocumento, campoLivre)
                : CodigoBarrasCalculado(bancoBoleto, itemData(u"DATA_VENCIMENTO_ORIGINAL"_s),
                                        itemValor(u"VALOR_BRUTO"_s), campoLivre);
        return rtl::UpperCase(fw::RemoveAcentos(codigo));
    }

    Registro segmentoJ() const
    {
        Registro r = inicioSegmento(banco());
        // Three amounts describe the payment: the title's value at 100, the discounts and
        // increases, and the amount paid at 153. The first is worked back from the others, so that
        // they always agree: 105 paid with 10 of increases and 5 of discounts gives a title of
        // 100.
        r.at(14).lit(u"J"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).campo(codigoBarras(), 44)
         .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).data(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s))
         .at(100).valor(valores_.valor - valores_.acrescimos + valores_.descontos, 15)
         .at(115).valor(valores_.descontos, 15)
         .at(130).valor(valores_.acrescimos, 15)
         .at(145).data(dataPagamento())
         .at(153).valor(valores_.valor, 15)
         .at(168).zeros(15)
         .at(183).alfa(chaveEmpresa(), 20)
         .at(203).brancos(20)
         .at(223).num(item(u"CODIGO_INDICE"_s), 2)
         .at(225).brancos(16);
        return r;
    }

    Registro segmentoJ52() const
    {
        Registro r = inicioSegmentoJ52(banco(), u"00"_s);
        fimJ52Sacador(r);
        return r;
    }

    // The bar code is the first 44 characters as stored, without the zero padding a boleto gets.
    // Both dates come from eight-character text fields of the item and not from dataPagamento, as
    // in the other segments.
    Registro segmentoO() const
    {
        Registro r = inicioSegmento(banco());
        r.at(14).lit(u"O"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).alfa(rtl::UpperCase(fw::RemoveAcentos(Primeiros(item(u"CODIGO_BARRA_BOLETO"_s), 44))), 44)
         .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO_BOLETO"_s), 8)
         .at(100).num(item(u"DATA_PAGAMENTO_BOLETO"_s), 8)
         .at(108).valor(valores_.valor, 15)
         .at(123).alfa(chaveEmpresa(), 20)
         .at(143).alfaPrim(item(u"NOSSO_NUMERO"_s), 20)
         .at(163).brancos(78);
        return r;
    }

    // The FGTS complement; its bank is the payment's.
    Registro segmentoW() const
    {
        // Starts from an empty record instead of inicioSegmento, because the bank comes from the
        // payment and not from the parameters. The bank, batch number, record type and sequence
        // number therefore have to be written here.
        Registro r(240);
        r.at(1).numPrim(pagamento(u"CODIGO_BANCO"_s), 3)
         .at(4).contador(lote(u"NUMERO_LOTE"_s).toLongLong(), 4)
         .at(8).lit(u"3"_s)
         .at(9).contador(sequencia_, 5)
         .at(14).lit(u"W"_s)
         .at(15).lit(u"1"_s)
         .at(16).lit(u"1"_s)
         .at(17).brancos(160)
         .at(177).lit(u"01"_s)
         .at(179).numPrim(item(u"NUMERO_LACRE_CONECT_SOCIAL"_s), 9)
         .at(188).numPrim(item(u"DIGITO_LACRE_CONECT_SOCIAL"_s), 2)
         .at(190).brancos(51);
        return r;
    }

    // Share of the gross revenue in hundredths of a percent, halves to even.
    QString percentualReceita() const
    {
        // Both raw values have the same scale, so it cancels out in the division. A gross of 1.00
        // on a revenue of 3.00 gives 3333, written as "0003333", that is 33.33%.
        const int64_t bruto = itemValor(u"VALOR_BRUTO"_s).raw();
        const int64_t receita = itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s).raw();
        if (receita == 0) throw rtl::EConvertError(u"Divisão por zero"_s);
        // The product is taken in 128 bits because a large raw amount times 10000 does not fit in
        // 64.
        const __int128 num = __int128(bruto) * 10000;
        __int128 q = num / receita;
        __int128 resto = num % receita;
        if (resto < 0) resto = -resto;
        const __int128 dobro = resto * 2;
        // Widened before the sign is changed, since the lowest 64-bit value has no positive
        // counterpart in 64 bits.
        const __int128 divisor = receita < 0 ? -__int128(receita) : __int128(receita);
        const bool negativo = (num < 0) != (receita < 0);
        // The division cut q towards zero, so rounding moves it one step away from zero. A tie
        // moves only an odd q: 1.00 on 4000.00 is 2.5 and stays 2, while 3.00 on 20000.00 is 1.5
        // and becomes 2.
        if (dobro > divisor || (dobro == divisor && q % 2 != 0)) q += negativo ? -1 : 1;
        return rtl::FormatFloat(u"0000000"_s, double(q));
    }

    // Columns 14 to 134 are common to the three tributes. From 135 to 230 the contents depend on
    // the modality, and the blanks at 231 close the record for all of them.
    Registro segmentoN() const
    {
        const QString m = modalidadeLote();
        // The two DARF forms have a single place for interest and other entities' amounts, so
        // these are added together. The GPS form takes the other entities' amount by itself.
        const rtl::Currency moraOutras = itemValor(u"VALOR_MORA"_s) +
                                         itemValor(u"VALOR_OUTRAS_ENTIDADES"_s);
        Registro r = inicioSegmento(banco());
        r.at(14).lit(u"N"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).alfa(chaveEmpresa(), 20)
         .at(38).brancos(20)
         .at(58).nome(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valores_.valor, 15)
         .at(111).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 6)
         .at(117).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 2)
         .at(119).digitos(item(u"ID_CONTRIBUINTE"_s), 14)
         .at(133).alfaPrim(m, 2);
        if (m == u"16") {
            r.at(135).numPrim(item(u"EXERCICIO"_s), 8)
             .at(143).alfaPrim(item(u"NUMERO_REFERENCIA_TRIBUTO"_s), 17);
            tributoDarf(r, valores_.valor, itemValor(u"MULTA"_s), moraOutras,
                        item(u"DATA_VENCIMENTO_SEM_FORMATO"_s));
        } else if (m == u"17") {
            tributoGps(r, valores_.valor, itemValor(u"VALOR_OUTRAS_ENTIDADES"_s));
        } else {
            // Only "18" gets here, as registrosItem calls this for "16", "17" and "18" alone. The
            // percentage is worked out in this branch only, so a zero revenue does not disturb the
            // other two.
            r.at(135).numPrim(item(u"EXERCICIO"_s), 8);
            tributoDarfSimples(r, percentualReceita(), valores_.valor, itemValor(u"MULTA"_s), moraOutras);
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(banco());
        r.at(60).lit(u"000000"_s)
         .at(66).brancos(175);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(banco(), ContasTrailer::Zeros);
    }
};

}  // namespace

void GeraPagamentoEletronicoCNAB(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer lasts for this one call, so its counters and sums are not carried over into
    // another run.
    EscritorCnabGenerico(ctx, janela, senha).Executa();
}

}  // namespace pagfor
