#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kBanco = QStringLiteral("341");
// Records by the batch's modality, as stored.
const QStringList kModalidadesA = {"01", "02", "03", "05", "06", "07", "10", "41", "43", "45", "47", "60"};
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesO = {"13", "19", "28"};
const QStringList kModalidadesN = {"16", "17", "18", "22", "25", "27"};

// The bank's tribute code of a tribute modality.
QString codigoTributo(const QString& modalidade)
{
    if (modalidade == u"17") return QStringLiteral("01");   // GPS
    if (modalidade == u"16") return QStringLiteral("02");   // DARF
    if (modalidade == u"18") return QStringLiteral("03");   // DARF Simples
    if (modalidade == u"22") return QStringLiteral("05");   // GARE-SP ICMS
    if (modalidade == u"25") return QStringLiteral("07");   // IPVA
    return QStringLiteral("08");                            // DPVAT
}

class EscritorItau : public EscritorCnab240 {
public:
    EscritorItau(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO"};
        p.tagPrograma = QStringLiteral("/*PRG #7990*/");
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // The form of the batch trailer follows the last segment A, J, J-52, O
    // or N written in the run (a B leaves it as it was).
    enum class Forma { Outro, CodigoBarras, Tributo };
    Forma ultimaForma_ = Forma::Outro;
    QString ultimoTributo_;
    rtl::Currency acrescimosLote_;      // surcharges of the batch's tributes
    rtl::Currency descontosIpvaLote_;   // discounts of the batch's IPVA items
    rtl::Currency totalGerado_;

    static bool temRegistro(const QString& m)
    {
        return kModalidadesA.contains(m) || kModalidadesJ.contains(m) || kModalidadesO.contains(m) ||
               kModalidadesN.contains(m);
    }

    // The item's amount: the gross for credits, else the gross with its
    // surcharges taken off and its discounts added back.
    static rtl::Currency valorItem(const QString& modalidade, const ValoresItem& v)
    {
        return kModalidadesA.contains(modalidade) ? v.valor : v.valor - v.acrescimos + v.descontos;
    }
    rtl::Currency valorItem() const { return valorItem(modalidadeLote(), valores_); }

    ValoresItem valoresItem() const override
    {
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        ValoresItem v;
        v.valor = itemValor(QStringLiteral("VALOR_BRUTO"));
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        return v;
    }


    rtl::Currency valorLote() const override { return valorItem(); }

    QString chave() const { return rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))); }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const bool titulo = item(QStringLiteral("TIPO")) == u"D";
        const QString m = item(QStringLiteral("MODALIDADE_PAGAMENTO"));
        checaTituloLiquidado();
        checaCnpjCpf();
        if (titulo && emBranco(m)) logItem(QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"));
        // A transfer without service type belongs to no batch either.
        if (emBranco(item(QStringLiteral("FINALIDADE_DOC"))))
            logItem(QStringLiteral("\"Tipo de Serviço\" inválido ou não preenchido!"));
        if (titulo && kModalidadesO.contains(rtl::Trim(m)) && emBranco(item(QStringLiteral("LINHA_DIGITAVEL_BOLETO"))))
            logItem(QStringLiteral("\"Pagamento\" obriga que seja informado a linha digitável do boleto!"));
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        if (!emBranco(m) && !temRegistro(m)) recusaModalidade();
        const ValoresItem v = valoresItem();
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos, valorItem(m, v),
                                  itemValor(QStringLiteral("VALOR_DOCUMENTO")), itemValor(QStringLiteral("VALOR_MORA")),
                                  itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_MORA")) + itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")),
                                  itemValor(QStringLiteral("VALOR_HONORARIO"))});
        checaReceitaBruta18();
        // A missing check digit would be written as a "0".
        if (kModalidadesJ.contains(m) && emBranco(item(QStringLiteral("DIGITO_CODIGO_BARRA")))) recusaCodigoBarras();
    }

    // ------------------------------------------------------------ records
    void escreveRegistros() override
    {
        ultimaForma_ = Forma::Outro;
        ultimoTributo_.clear();
        totalGerado_ = {};
        EscritorCnab240::escreveRegistros();
    }

    // 18-32 and 53-72 of both headers: the company and its account.
    void empresa(Registro& r) const
    {
        r.at(18).num(ComoNumero(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA"))), 1)
         .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14)
         .at(33).brancos(20)
         .at(53).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
         .at(58).brancos(1)
         .at(59).numPrim(parametro(QStringLiteral("NUMERO_CONTA")), 12)
         .at(71).brancos(1)
         .at(72).num(rtl::UpperCase(Primeiros(parametro(QStringLiteral("DIGITO_CONTA")), 1)), 1)
         .at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).lit(QStringLiteral("0000"))
         .at(8).lit(QStringLiteral("0"))
         .at(9).brancos(6)
         .at(15).lit(QStringLiteral("080"));
        empresa(r);
        r.at(103).alfa(QStringLiteral("BANCO ITAU SA"), 30)
         .at(133).brancos(10)
         .at(143).lit(QStringLiteral("1"))
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).zeros(14)
         .at(172).brancos(69);
        return r;
    }

    Registro cabecalhoLote() override
    {
        acrescimosLote_ = {};
        descontosIpvaLote_ = {};
        Registro r = inicioCabecalhoLoteCnab(kBanco, lote(QStringLiteral("FINALIDADE_DOC")), modalidadeLote(), QStringLiteral("040"));
        empresa(r);
        enderecoEmpresaLote(r, QStringLiteral("00000"));
        r.at(223).brancos(18);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kModalidadesA.contains(m)) {
            gravaSegmento(segmentoA());
            GravaSegmentoB();
            if (m == u"47") {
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
        totalGerado_ += valores_.valor;
        senha().ValorTotalGerado = totalGerado_.toDouble();
    }

    // Segment A 21-43: the favoured party's bank and account; an account at
    // Itaú in the bank's own form.
    void contaFavorecido(Registro& r) const
    {
        const QString m = modalidadeLote();
        if (m == u"45") {
            r.at(21).brancos(23);
            return;
        }
        const QString banco = item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
        const QString agencia = item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
        const QString digito = rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE")));
        r.at(21).num(banco, 3);
        if (rtl::StrToIntDef(rtl::Trim(banco), 0) == 341) {
            r.at(24).lit(QStringLiteral("0"))
             .at(25).numPrim(agencia, 4)
             .at(29).brancos(1)
             .at(30).lit(QStringLiteral("0000000"));
            if (m == u"02" || m == u"10")
                r.at(37).lit(QStringLiteral("00000")).at(42).brancos(1).at(43).lit(QStringLiteral("0"));
            else
                r.at(37).num(item(QStringLiteral("CONTA_CORRENTE")), 5).at(42).brancos(1).at(43).alfaPrim(digito, 1);
        } else {
            r.at(24).numPrim(agencia, 5)
             .at(29).brancos(1)
             .at(30).numPrim(item(QStringLiteral("CONTA_CORRENTE")), 12);
            if (digito.size() >= 2) r.at(42).alfa(digito.left(1), 1).at(43).alfa(digito.mid(1, 1), 1);
            else r.at(42).brancos(1).at(43).alfaPrim(digito, 1);
        }
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("A"))
         .at(15).lit(QStringLiteral("000"))
         .at(18).lit(m == u"45" ? QStringLiteral("009") : QStringLiteral("000"));
        contaFavorecido(r);
        r.at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(chave(), 20)
         .at(94).num(item(QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO")), 8)
         .at(102).lit(QStringLiteral("009"));
        if (m == u"45" || m == u"47")
            r.at(105).campo(CompletaZerosEsquerda(item(QStringLiteral("CODIGO_ISPB")), 8) + QStringLiteral("0400000"), 15);
        else
            r.at(105).zeros(15);
        r.at(120).valor(valorItem(), 15)
         .at(135).brancos(20)
         .at(155).zeros(23)
         .at(178).brancos(20)
         .at(198).zeros(6)
         .at(204).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 14)
         .at(218).brancos(12)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    // 33-127 of both segments B: the favoured party's address.
    void endereco(Registro& r) const
    {
        r.at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30)
         .at(63).brancos(20)
         .at(83).nomeLimpo(item(QStringLiteral("BAIRRO_FORNECEDOR")), 15)
         .at(98).nomeLimpo(item(QStringLiteral("CIDADE_FORNECEDOR")), 20)
         .at(118).numPrim(fw::FormataNumero8(item(QStringLiteral("CEP_FORNECEDOR"))), 8)
         .at(126).alfa(rtl::UpperCase(item(QStringLiteral("UF_FORNECEDOR"))), 2);
    }

    // The segment B of a payment (after A, and after the J-52 of a boleto),
    // a further record of the item.
    void GravaSegmentoB()
    {
        gravaSegmentoSeguinte([this] { return segmentoB(); });
    }

    Registro segmentoB() const
    {
        const bool pix = modalidadeLote() == u"45";
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("B"))
         .at(15).alfa(pix ? item(QStringLiteral("TIPO_CHAVE")) : QString(), 3)
         .at(18).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
         .at(19).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 14);
        endereco(r);
        if (pix) r.at(128).alfa(rtl::UpperCase(item(QStringLiteral("CHAVE_PIX"))), 100);
        else r.at(128).nomeLimpo(item(QStringLiteral("EMAIL_FORNECEDOR")), 100);
        r.at(228).brancos(13);
        return r;
    }

    Registro segmentoBTributo() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("B"))
         .at(15).brancos(18);
        endereco(r);
        if (modalidadeLote() == u"22") {
            r.at(128).alfaPrim(SomenteDigitos(item(QStringLiteral("FONE_FORNECEDOR"))), 11)
             .at(139).valor(valores_.acrescimos, 14)
             .at(153).valor(itemValor(QStringLiteral("VALOR_HONORARIO")), 14);
        } else {
            r.at(128).brancos(39);
        }
        r.at(167).brancos(74);
        return r;
    }

    Registro segmentoJ() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("J"))
         .at(15).lit(QStringLiteral("000"));
        if (modalidadeLote() == u"47") {
            r.at(18).zeros(44);
        } else {
            r.at(18).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
             .at(21).lit(QStringLiteral("9"))
             .at(22).numPrim(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1)
             .at(23).num(item(QStringLiteral("FATOR_VENCIMENTO")), 4)
             .at(27).valor(itemValor(QStringLiteral("VALOR_DOCUMENTO")), 10)
             .at(37).alfa(rtl::UpperCase(fw::RemoveAcentos(item(QStringLiteral("CAMPO_LIVRE")))), 25);
        }
        r.at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(100).valor(valorItem(), 15)
         .at(115).valor(valores_.descontos, 15)
         .at(130).valor(itemValor(QStringLiteral("VALOR_MORA")) + itemValor(QStringLiteral("MULTA")), 15)
         .at(145).data(dataPagamento())
         .at(153).valor(valorItem(), 15)
         .at(168).zeros(15)
         .at(183).nome(chave(), 20)
         .at(203).brancos(38);
        return r;
    }

    Registro segmentoJ52() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("J"))
         .at(15).lit(QStringLiteral("000"))
         .at(18).lit(QStringLiteral("52"))
         .at(20).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_PAGADOR")))
         .at(21).digitos(item(QStringLiteral("CNPJ_CPF_PAGADOR")), 15)
         .at(36).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_PAGADOR")), 40)
         .at(76).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
         .at(77).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 15)
         .at(92).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 40);
        if (modalidadeLote() == u"47") {
            r.at(132).alfa(item(QStringLiteral("PIX_QRCODE")), 77)
             .at(209).alfa(item(QStringLiteral("CHAVE_PIX")), 32);
        } else {
            r.at(132).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_SACADOR")))
             .at(133).digitos(item(QStringLiteral("CNPJ_CPF_SACADOR")), 15)
             .at(148).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_SACADOR")), 40)
             .at(188).brancos(53);
        }
        return r;
    }

    Registro segmentoO() const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("O"))
         .at(15).lit(QStringLiteral("000"))
         .at(18).alfaPrim(item(QStringLiteral("LINHA_DIGITAVEL_BOLETO")), 48)
         .at(66).alfaPrim(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(96).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(104).lit(QStringLiteral("REA"))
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
        r.at(20).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 4)
         .at(24).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 1)
         .at(25).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14);
    }

    // The DARF Simples rate: hundredths of a percent of the gross revenue.
    QString taxaSimples() const
    {
        const QString taxa = PercentualReceita(valorItem(), itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")));
        return CompletaZerosEsquerda(QString::number(taxa.toLongLong()), 4);
    }

    Registro segmentoN() const
    {
        const QString tributo = codigoTributo(modalidadeLote());
        const QString vencimento = item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"));
        const rtl::Currency bruto = valores_.valor;
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(QStringLiteral("N"))
         .at(15).lit(QStringLiteral("000"))
         .at(18).lit(tributo);
        if (tributo == u"01") {            // GPS
            r.at(20).numPrim(item(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")), 4)
             .at(24).numPrim(item(QStringLiteral("EXERCICIO")), 6)
             .at(30).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14)
             .at(44).valor(bruto, 14)
             .at(58).valor(valores_.acrescimos, 14)
             .at(72).zeros(14)
             .at(86).valor(valorItem(), 14)
             .at(100).data(dataPagamento())
             .at(108).brancos(58);
        } else if (tributo == u"02") {     // DARF
            contribuinte(r);
            r.at(39).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(47).numPrim(item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")), 17)
             .at(64).valor(bruto, 14)
             .at(78).zeros(14)
             .at(92).valor(valores_.acrescimos, 14)
             .at(106).valor(valorItem(), 14)
             .at(120).num(vencimento, 8)
             .at(128).data(dataPagamento())
             .at(136).brancos(30);
        } else if (tributo == u"03") {     // DARF Simples
            contribuinte(r);
            r.at(39).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(47).valor(itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")), 9)
             .at(56).campo(taxaSimples(), 4)
             .at(60).brancos(4)
             .at(64).valor(bruto, 14)
             .at(78).valor(itemValor(QStringLiteral("MULTA")), 14)
             .at(92).valor(itemValor(QStringLiteral("VALOR_MORA")), 14)
             .at(106).valor(valorItem(), 14)
             .at(120).num(vencimento, 8)
             .at(128).data(dataPagamento())
             .at(136).brancos(30);
        } else if (tributo == u"05") {     // GARE-SP ICMS
            contribuinte(r);
            r.at(39).digitos(item(QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO")), 12)
             .at(51).digitos(item(QStringLiteral("CODIGO_DIVIDA_ATIVA")), 13)
             .at(64).numPrim(item(QStringLiteral("EXERCICIO")), 6)
             .at(70).digitos(item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")), 13)
             .at(83).valor(bruto, 14)
             .at(97).valor(itemValor(QStringLiteral("VALOR_MORA")), 14)
             .at(111).valor(itemValor(QStringLiteral("MULTA")), 14)
             .at(125).valor(valorItem(), 14)
             .at(139).num(vencimento, 8)
             .at(147).data(dataPagamento())
             .at(155).brancos(11);
        } else {                           // IPVA, DPVAT
            r.at(20).brancos(4)
             .at(24).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 1)
             .at(25).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14)
             .at(39).numPrim(item(QStringLiteral("EXERCICIO")), 4)
             .at(43).digitos(item(QStringLiteral("RENAVAM")), 9)
             .at(52).alfaPrim(item(QStringLiteral("UNIDADE_FEDERATIVA")), 2)
             .at(54).digitos(item(QStringLiteral("CODIGO_MUNICIPIO")), 5)
             .at(59).digitos(item(QStringLiteral("PLACA")), 7)
             .at(66).alfaPrim(item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")), 1)
             .at(67).valor(valorItem(), 14)
             .at(81).valor(valores_.descontos, 14)
             .at(95).valor(valorItem(), 14)
             .at(109).num(vencimento, 8)
             .at(117).data(dataPagamento())
             .at(125).brancos(41);
        }
        r.at(166).nome(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(196).alfa(chave(), 20)
         .at(216).brancos(25);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = cabecaTrailerLote(kBanco);
        switch (ultimaForma_) {
        case Forma::Tributo: {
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
    EscritorItau(ctx, janela, senha).Executa();
}

}  // namespace pagfor
