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

void EscritorFebraban240::contaEmpresa(Registro& r) const
{
    const QString digitoConta = parametro(QStringLiteral("DIGITO_CONTA"));
    r.at(53).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
     .at(58).alfaPrim(parametro(QStringLiteral("DIGITO_AGENCIA")), 1)
     .at(59).numPrim(parametro(QStringLiteral("NUMERO_CONTA")), 12)
     .at(71).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 1, 1)), 1)
     .at(72).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 2, 1)), 1);
}

Registro EscritorFebraban240::inicioCabecalhoArquivo(const QString& convenio, const QString& nomeBanco,
                                                     const QString& versao, const QString& densidade) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(codigoBanco(), 3)
     .at(4).lit(QStringLiteral("0000"))
     .at(8).lit(QStringLiteral("0"))
     .at(9).brancos(9);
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
    Registro r(politica_.larguraRegistro);
    r.at(1).num(codigoBanco(), 3)
     .at(4).num(lote(QStringLiteral("NUMERO_LOTE")), 4)
     .at(8).lit(QStringLiteral("1"))
     .at(9).lit(QStringLiteral("C"))
     .at(10).num(lote(QStringLiteral("FINALIDADE_DOC")), 2)
     .at(12).num(modalidadeLote(), 2)
     .at(14).campo(versao, 3)
     .at(17).brancos(1);
    inscricaoEmpresa(r);
    r.at(33).alfa(convenio, 20);
    contaEmpresa(r);
    r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30)
     .at(103).brancos(40)
     .at(143).nome(parametro(QStringLiteral("ENDERECO")), 30)
     .at(173).brancos(20)
     .at(193).nome(parametro(QStringLiteral("CIDADE")), 20)
     .at(213).num(parametro(QStringLiteral("CEP")), 5)
     .at(218).num(parametro(QStringLiteral("COMPLEMENTO_CEP")), 3)
     .at(221).nome(parametro(QStringLiteral("UF")), 2);
    return r;
}

void EscritorFebraban240::enderecoFavorecido(Registro& r) const
{
    const QString cep = fw::FormataNumero8(item(QStringLiteral("CEP_FORNECEDOR")));
    r.at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30)
     .at(63).brancos(20)
     .at(83).nomeLimpo(item(QStringLiteral("BAIRRO_FORNECEDOR")), 15)
     .at(98).nomeLimpo(item(QStringLiteral("CIDADE_FORNECEDOR")), 20)
     .at(118).num(rtl::Copy(cep, 1, 5), 5)
     .at(123).alfa(rtl::Copy(cep, 6, 3), 3)
     .at(126).alfa(rtl::UpperCase(item(QStringLiteral("UF_FORNECEDOR"))), 2);
}

void EscritorFebraban240::valoresTituloB(Registro& r) const
{
    r.at(128).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
     .at(136).valor(valores_.valor, 15)
     .at(151).valor(itemValor(QStringLiteral("ABATIMENTO")), 15)
     .at(166).valor(valores_.descontos, 15)
     .at(181).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
     .at(196).zeros(15);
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

Registro EscritorFebraban240::inicioSegmentoJ52(const QString& banco, const QString& movimento) const
{
    Registro r = inicioSegmento(banco);
    r.at(14).lit(QStringLiteral("J"))
     .at(15).brancos(1)
     .at(16).campo(movimento, 2)
     .at(18).lit(QStringLiteral("52"))
     .at(20).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_PAGADOR")))
     .at(21).digitos(item(QStringLiteral("CNPJ_CPF_PAGADOR")), 15)
     .at(36).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_PAGADOR")), 40)
     .at(76).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
     .at(77).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 15)
     .at(92).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 40);
    return r;
}

void EscritorFebraban240::fimJ52Sacador(Registro& r) const
{
    r.at(132).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_SACADOR")))
     .at(133).digitos(item(QStringLiteral("CNPJ_CPF_SACADOR")), 15)
     .at(148).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_SACADOR")), 40)
     .at(188).brancos(53);
}

Registro EscritorFebraban240::segmentoO(const QString& chave, const QString& vencimento, const QString& pagamento) const
{
    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(QStringLiteral("O"))
     .at(15).lit(QStringLiteral("0"))
     .at(16).lit(QStringLiteral("00"))
     .at(18).nomeLimpo(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
     .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
     .at(92).campo(vencimento, 8)
     .at(100).campo(pagamento, 8)
     .at(108).valor(valores_.valor, 15)
     .at(123).campo(chave, 20)
     .at(143).alfaPrim(item(QStringLiteral("NOSSO_NUMERO")), 20)
     .at(163).brancos(78);
    return r;
}

Registro EscritorFebraban240::segmentoW() const
{
    Registro r = inicioSegmento(codigoBanco());
    r.at(14).lit(QStringLiteral("W"))
     .at(15).lit(QStringLiteral("1"))
     .at(16).lit(QStringLiteral("1"))
     .at(17).brancos(160)
     .at(177).lit(QStringLiteral("01"))
     .at(179).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 6)
     .at(185).alfaPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2)
     .at(187).alfaPrim(ApenasAlfanumericos(item(QStringLiteral("ID_CONTRIBUINTE"))), 14)
     .at(201).alfaPrim(item(QStringLiteral("ID_FGTS")), 16)
     .at(217).numPrim(item(QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL")), 9)
     .at(226).numPrim(item(QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL")), 2)
     .at(228).brancos(13);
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
        r.at(160).valor(valores_.valor, 15)
         .at(175).valor(multa, 15)
         .at(190).valor(moraOutras, 15)
         .at(205).num(vencimento, 8)
         .at(213).brancos(18);
    } else if (m == u"17") {    // GPS
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(QStringLiteral("EXERCICIO")), 6)
         .at(141).valor(valores_.valor, 15)
         .at(156).valor(itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES")), 15)
         .at(171).zeros(15)
         .at(186).brancos(45);
    } else if (m == u"18") {    // DARF Simples
        const rtl::Currency receitaBruta = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"));
        r.at(133).alfaPrim(m, 2)
         .at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8)
         .at(143).valor(receitaBruta, 15)
         .at(158).campo(PercentualReceita(itemValor(QStringLiteral("VALOR_BRUTO")), receitaBruta), 7)
         .at(165).valor(valores_.valor, 15)
         .at(180).valor(multa, 15)
         .at(195).valor(moraOutras, 15)
         .at(210).brancos(21);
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
        r.at(133).numPrim(m, 2)
         .at(135).num(vencimento, 8)
         .at(143).digitos(item(QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO")), 12)
         .at(155).digitos(item(QStringLiteral("CODIGO_DIVIDA_ATIVA")), 13)
         .at(168).numPrim(item(QStringLiteral("EXERCICIO")), 6)
         .at(174).digitos(item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")), 13)
         .at(187).valor(valores_.valor, 15)
         .at(202).valor(moraOutras, 14)
         .at(216).valor(multa, 14)
         .at(230).brancos(1);
    }
    r.at(231).brancos(10);
    return r;
}

Registro EscritorFebraban240::inicioTrailerLote() const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(codigoBanco(), 3)
     .at(4).num(lote(QStringLiteral("NUMERO_LOTE")), 4)
     .at(8).lit(QStringLiteral("5"))
     .at(9).brancos(9)
     .at(18).num(QString::number(qtdeLote_), 6)
     .at(24).valor(somaLote_, 18)
     .at(42).zeros(18);
    return r;
}

Registro EscritorFebraban240::trailerArquivoFebraban() const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(codigoBanco(), 3)
     .at(4).lit(QStringLiteral("9999"))
     .at(8).lit(QStringLiteral("9"))
     .at(9).brancos(9)
     .at(18).num(lote(QStringLiteral("QTDE_LOTES")), 6)
     .at(24).num(QString::number(qint64(senha().QtdeRegistros) + 1), 6)
     .at(30).lit(QStringLiteral("000000"))
     .at(36).brancos(205);
    return r;
}

}  // namespace pagfor
