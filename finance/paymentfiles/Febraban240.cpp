/*
 * Builds the CNAB 240 records that several banks share, field by field at fixed positions, from
 * the payment, batch and item data the base class supplies. A bank's writer calls the header and
 * segment methods with its own constants and gets back a record: the headers are left open for the
 * bank to finish, while segments J and N are filled up to position 240. Helper calls between the
 * fields fill the ranges that the explicit positions skip, so their place in the sequence matters.
 */
#include "finance/paymentfiles/Febraban240.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

QString ComoNumero(const QString& texto)
{
    const QString t = rtl::Trim(texto);
    if (t.isEmpty()) return u"0"_s;
    int64_t n = 0;
    // The text is trimmed for reading, but the error quotes it as it was received.
    if (!rtl::TryStrToInt64(t, n))
        throw rtl::EConvertError(u"'%1' não é um número inteiro válido"_s.arg(texto));
    return QString::number(n);
}

bool DataDeTexto(const QString& texto, rtl::TDateTime& data)
{
    const QString t = rtl::Trim(texto);
    // The digits-only test is needed because toInt alone would let signs or blanks through.
    // "01022025" is then split into day 01, month 02 and year 2025, and a day that does not exist,
    // such as 31022025, is refused by TryEncodeDate.
    if (t.size() != 8 || SomenteDigitos(t) != t) return false;
    return rtl::TryEncodeDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt(), data);
}

// Used by both the file and the batch header. The type passes through ComoNumero so that a stored
// "02" becomes "2" and fits its single position; a type that is not a number raises an error.
void EscritorFebraban240::inscricaoEmpresa(Registro& r) const
{
    r.at(18).num(ComoNumero(parametro(u"TIPO_INSCRICAO_EMPRESA"_s)), 1)
     .at(19).digitos(parametro(u"CNPJ_EMPRESA"_s), 14);
}

Registro EscritorFebraban240::inicioCabecalhoArquivo(const QString& convenio, const QString& nomeBanco,
                                                     const QString& versao, const QString& densidade) const
{
    Registro r = inicioCabecalhoArquivoCnab(codigoBanco());
    inscricaoEmpresa(r);
    r.at(33).alfa(convenio, 20);
    // Nothing else here writes positions 53 to 72, between the agreement and the company name.
    // Date and time further down both come from agora_, so they describe the same moment.
    contaEmpresa(r);
    r.at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30)
     .at(103).alfa(nomeBanco, 30)
     .at(133).brancos(10)
     .at(143).lit(u"1"_s)
     .at(144).data(agora_)
     .at(152).hora(agora_)
     .at(158).num(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
     .at(164).campo(versao, 3)
     .at(167).campo(densidade, 5);
    return r;
}

Registro EscritorFebraban240::inicioCabecalhoLote(const QString& versao, const QString& convenio) const
{
    Registro r = inicioCabecalhoLoteCnab(codigoBanco(), lote(u"FINALIDADE_DOC"_s), modalidadeLote(), versao);
    inscricaoEmpresa(r);
    r.at(33).alfa(convenio, 20);
    contaEmpresa(r);
    r.at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
    // Continues at 103, right after the company name, and takes the record up to 222.
    enderecoEmpresaLote(r);
    return r;
}

QString EscritorFebraban240::codigoBarrasBoleto(rtl::TDateTime vencimento) const
{
    const QString banco = item(u"CODIGO_BANCO_FORNECEDOR"_s);
    const QString campoLivre = item(u"CAMPO_LIVRE"_s);
    const rtl::Currency documento = itemValor(u"VALOR_DOCUMENTO"_s);
    // A document value other than zero selects the bar code as read from the slip, with just the
    // first character of its check digit, or "0" when that is empty. With a zero value the code is
    // worked out from the due date and the gross value instead.
    const QString codigo =
        documento != rtl::Currency()
            ? CodigoBarrasInformado(banco, CompletaZerosEsquerda(Primeiros(item(u"DIGITO_CODIGO_BARRA"_s), 1), 1),
                                    item(u"FATOR_VENCIMENTO"_s), documento, campoLivre)
            : CodigoBarrasCalculado(banco, vencimento, itemValor(u"VALOR_BRUTO"_s), campoLivre);
    // Accents go first because UpperCase raises a to z only; in the other order an accented small
    // letter would end up as a plain small one.
    return rtl::UpperCase(fw::RemoveAcentos(codigo));
}

Registro EscritorFebraban240::segmentoJ(const QString& codigoBarras, const QString& vencimento, const QString& chave,
                                       const QString& campo203) const
{
    // Position 100 takes the amount before adjustments, worked back from the amount paid: 105.00
    // paid with 10.00 of additions and 5.00 of discount gives 100.00. The three amounts must
    // therefore come from the same valores_, or the record would not add up.
    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(u"J"_s)
     .at(15).lit(u"0"_s)
     .at(16).lit(u"00"_s)
     .at(18).campo(codigoBarras, 44)
     .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
     .at(92).campo(vencimento, 8)
     .at(100).valor(valores_.valor - valores_.acrescimos + valores_.descontos, 15)
     .at(115).valor(valores_.descontos, 15)
     .at(130).valor(valores_.acrescimos, 15)
     .at(145).data(dataPagamento())
     .at(153).valor(valores_.valor, 15)
     .at(168).zeros(15)
     .at(183).campo(chave, 20)
     .at(203).campo(campo203, 20)
     .at(223).num(item(u"CODIGO_INDICE"_s), 2)
     .at(225).brancos(16);
    return r;
}

// Positions 14 to 132 are common to all tributes, the modality's block takes 133 to 230, and
// blanks close the record. A new modality block must end exactly at 230.
Registro EscritorFebraban240::segmentoN(const QString& chave, FormaN forma) const
{
    const QString m = modalidadeLote();
    const QString vencimento = item(u"DATA_VENCIMENTO_SEM_FORMATO"_s);
    const rtl::Currency multa = itemValor(u"MULTA"_s);
    const rtl::Currency mora = itemValor(u"VALOR_MORA"_s);
    // Late interest and the amount for other entities travel as one sum for modalities 16, 18 and
    // the GARE branch; 17 hands over the second amount by itself, and 21 writes the interest
    // alone.
    const rtl::Currency moraOutras = mora + itemValor(u"VALOR_OUTRAS_ENTIDADES"_s);
    const QString receita = item(u"CODIGO_RECEITA_TRIBUTO"_s);

    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(u"N"_s)
     .at(15).lit(u"0"_s)
     .at(16).lit(u"00"_s)
     .at(18).campo(chave, 20)
     .at(38).brancos(20)
     .at(58).nome(item(u"NOME_CONTRIBUINTE"_s), 30)
     .at(88).data(dataPagamento())
     .at(96).valor(valores_.valor, 15);
    if (forma.receitaNumerica) r.at(111).numPrim(receita, 6);
    else r.at(111).alfaPrim(receita, 6);
    r.at(117).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 2)
     .at(119).digitos(item(u"ID_CONTRIBUINTE"_s), 14);

    if (m == u"16") {           // DARF
        const QString referencia = item(u"NUMERO_REFERENCIA_TRIBUTO"_s);
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(u"EXERCICIO"_s), 8);
        if (forma.referenciaNumerica) r.at(143).numPrim(referencia, 17);
        else r.at(143).alfaPrim(referencia, 17);
        tributoDarf(r, valores_.valor, multa, moraOutras, vencimento);
    } else if (m == u"17") {    // GPS
        r.at(133).alfaPrim(m, 2);
        tributoGps(r, valores_.valor, itemValor(u"VALOR_OUTRAS_ENTIDADES"_s));
    } else if (m == u"18") {    // DARF Simples
        const rtl::Currency receitaBruta = itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s);
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(u"EXERCICIO"_s), 8);
        // PercentualReceita raises an error when the accumulated revenue is zero, so no record is
        // returned for such an item.
        tributoDarfSimples(r, PercentualReceita(itemValor(u"VALOR_BRUTO"_s), receitaBruta),
                           valores_.valor, multa, moraOutras);
    } else if (m == u"21") {    // DARJ
        // Unlike the other blocks, this one starts with the state registration and does not write
        // the modality code.
        r.at(133).digitos(item(u"INSCRICAO_ESTADUAL_TRIBUTO"_s), 8)
         .at(141).digitos(item(u"NUMERO_TITULO"_s), 16)
         .at(157).valor(valores_.valor, 15)
         .at(172).zeros(15)
         .at(187).valor(mora, 15)
         .at(202).valor(multa, 15)
         .at(217).num(vencimento, 8)
         .at(225).numPrim(item(u"EXERCICIO"_s), 6);
    } else {                    // GARE: "22", "23", "24"
        // Reached by whatever modality the tests above did not take, not just the three named, so
        // a new one needs its own branch before this.
        r.at(133).numPrim(m, 2);
        tributoGare(r, vencimento, valores_.valor, moraOutras, multa);
    }
    r.at(231).brancos(10);
    return r;
}

}  // namespace pagfor
