#include "finance/paymentfiles/Febraban240.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

QString ComoNumero(const QString& texto)
{
    const QString t = rtl::Trim(texto);
    if (t.isEmpty()) return QStringLiteral("0");
    int64_t n = 0;
    if (!rtl::TryStrToInt64(t, n))
        throw rtl::EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return QString::number(n);
}

bool DataDeTexto(const QString& texto, rtl::TDateTime& data)
{
    const QString t = rtl::Trim(texto);
    if (t.size() != 8 || SomenteDigitos(t) != t) return false;
    return rtl::TryEncodeDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt(), data);
}

void EscritorFebraban240::inscricaoEmpresa(Registro& r) const
{
    r.at(18).num(ComoNumero(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA"))), 1)
     .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14);
}

Registro EscritorFebraban240::inicioCabecalhoArquivo(const QString& convenio, const QString& nomeBanco,
                                                     const QString& versao, const QString& densidade) const
{
    Registro r = inicioCabecalhoArquivoCnab(codigoBanco());
    inscricaoEmpresa(r);
    r.at(33).alfa(convenio, 20);
    contaEmpresa(r);
    r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30)
     .at(103).alfa(nomeBanco, 30)
     .at(133).brancos(10)
     .at(143).lit(QStringLiteral("1"))
     .at(144).data(agora_)
     .at(152).hora(agora_)
     .at(158).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
     .at(164).campo(versao, 3)
     .at(167).campo(densidade, 5);
    return r;
}

Registro EscritorFebraban240::inicioCabecalhoLote(const QString& versao, const QString& convenio) const
{
    Registro r = inicioCabecalhoLoteCnab(codigoBanco(), lote(QStringLiteral("FINALIDADE_DOC")), modalidadeLote(), versao);
    inscricaoEmpresa(r);
    r.at(33).alfa(convenio, 20);
    contaEmpresa(r);
    r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
    enderecoEmpresaLote(r);
    return r;
}

QString EscritorFebraban240::codigoBarrasBoleto(rtl::TDateTime vencimento) const
{
    const QString banco = item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    const QString campoLivre = item(QStringLiteral("CAMPO_LIVRE"));
    const rtl::Currency documento = itemValor(QStringLiteral("VALOR_DOCUMENTO"));
    const QString codigo =
        documento != rtl::Currency()
            ? CodigoBarrasInformado(banco, CompletaZerosEsquerda(Primeiros(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1), 1),
                                    item(QStringLiteral("FATOR_VENCIMENTO")), documento, campoLivre)
            : CodigoBarrasCalculado(banco, vencimento, itemValor(QStringLiteral("VALOR_BRUTO")), campoLivre);
    return rtl::UpperCase(fw::RemoveAcentos(codigo));
}

Registro EscritorFebraban240::segmentoJ(const QString& codigoBarras, const QString& vencimento, const QString& chave,
                                       const QString& campo203) const
{
    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(QStringLiteral("J"))
     .at(15).lit(QStringLiteral("0"))
     .at(16).lit(QStringLiteral("00"))
     .at(18).campo(codigoBarras, 44)
     .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
     .at(92).campo(vencimento, 8)
     .at(100).valor(valores_.valor - valores_.acrescimos + valores_.descontos, 15)
     .at(115).valor(valores_.descontos, 15)
     .at(130).valor(valores_.acrescimos, 15)
     .at(145).data(dataPagamento())
     .at(153).valor(valores_.valor, 15)
     .at(168).zeros(15)
     .at(183).campo(chave, 20)
     .at(203).campo(campo203, 20)
     .at(223).num(item(QStringLiteral("CODIGO_INDICE")), 2)
     .at(225).brancos(16);
    return r;
}

Registro EscritorFebraban240::segmentoN(const QString& chave, FormaN forma) const
{
    const QString m = modalidadeLote();
    const QString vencimento = item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"));
    const rtl::Currency multa = itemValor(QStringLiteral("MULTA"));
    const rtl::Currency mora = itemValor(QStringLiteral("VALOR_MORA"));
    const rtl::Currency moraOutras = mora + itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES"));
    const QString receita = item(QStringLiteral("CODIGO_RECEITA_TRIBUTO"));

    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(QStringLiteral("N"))
     .at(15).lit(QStringLiteral("0"))
     .at(16).lit(QStringLiteral("00"))
     .at(18).campo(chave, 20)
     .at(38).brancos(20)
     .at(58).nome(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
     .at(88).data(dataPagamento())
     .at(96).valor(valores_.valor, 15);
    if (forma.receitaNumerica) r.at(111).numPrim(receita, 6);
    else r.at(111).alfaPrim(receita, 6);
    r.at(117).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2)
     .at(119).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14);

    if (m == u"16") {           // DARF
        const QString referencia = item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"));
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8);
        if (forma.referenciaNumerica) r.at(143).numPrim(referencia, 17);
        else r.at(143).alfaPrim(referencia, 17);
        tributoDarf(r, valores_.valor, multa, moraOutras, vencimento);
    } else if (m == u"17") {    // GPS
        r.at(133).alfaPrim(m, 2);
        tributoGps(r, valores_.valor, itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES")));
    } else if (m == u"18") {    // DARF Simples
        const rtl::Currency receitaBruta = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"));
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8);
        tributoDarfSimples(r, PercentualReceita(itemValor(QStringLiteral("VALOR_BRUTO")), receitaBruta),
                           valores_.valor, multa, moraOutras);
    } else if (m == u"21") {    // DARJ
        r.at(133).digitos(item(QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO")), 8)
         .at(141).digitos(item(QStringLiteral("NUMERO_TITULO")), 16)
         .at(157).valor(valores_.valor, 15)
         .at(172).zeros(15)
         .at(187).valor(mora, 15)
         .at(202).valor(multa, 15)
         .at(217).num(vencimento, 8)
         .at(225).numPrim(item(QStringLiteral("EXERCICIO")), 6);
    } else {                    // GARE: "22", "23", "24"
        r.at(133).numPrim(m, 2);
        tributoGare(r, vencimento, valores_.valor, moraOutras, multa);
    }
    r.at(231).brancos(10);
    return r;
}

}  // namespace pagfor
