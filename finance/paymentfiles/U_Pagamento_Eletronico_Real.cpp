#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kBanco = QStringLiteral("356");
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesN = {"16", "17", "18", "19", "22", "23", "24", "25", "26", "27"};

int comoNumero(const QString& texto, bool* ok = nullptr)
{
    int n = 0;
    const bool lido = rtl::TryStrToInt(rtl::Trim(texto), n);
    if (ok) *ok = lido;
    return lido ? n : 0;
}

class EscritorReal : public EscritorCnab240 {
public:
    EscritorReal(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        checaTituloLiquidado();
        checaCnpjCpf();
        const QString modalidade = rtl::Trim(item(QStringLiteral("MODALIDADE_PAGAMENTO")));
        if (modalidade.isEmpty())
            logItem(QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"));

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        bool numerica = false;
        comoNumero(modalidade, &numerica);
        // "19" has no tribute part: its N record would be 120 characters.
        if (!modalidade.isEmpty() && (!numerica || item(QStringLiteral("MODALIDADE_PAGAMENTO")) == u"19"))
            recusaModalidade();
        const AjustesTitulo a = ajustesDespesasOuMulta(false);
        checaValoresNaoNegativos({itemValor(QStringLiteral("VALOR_BRUTO")), valorPagamento(a), a.acrescimos(),
                                  a.reducoes(), itemValor(QStringLiteral("VALOR_DOCUMENTO")),
                                  itemValor(QStringLiteral("ABATIMENTO")), itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_MORA")),
                                  itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"))});
        checaReceitaBruta18();
        // A boleto read from the slip without its check digit.
        if (kModalidadesJ.contains(item(QStringLiteral("MODALIDADE_PAGAMENTO"))) &&
            itemValor(QStringLiteral("VALOR_DOCUMENTO")) != rtl::Currency() &&
            emBranco(item(QStringLiteral("DIGITO_CODIGO_BARRA"))))
            recusaCodigoBarras();
    }

    // ------------------------------------------------------------ amounts
    rtl::Currency valorPagamento(const AjustesTitulo& a) const
    {
        return itemValor(QStringLiteral("VALOR_BRUTO")) - a.acrescimos() + a.reducoes();
    }

    QStringList filtroLote() const override
    {
        return {QStringLiteral("WHERE V.FINALIDADE_DOC = :FINALIDADE_DOC"),
                QStringLiteral("  AND V.MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO ")};
    }

    rtl::Currency valorLote() const override { return valorPagamento(ajustes_); }

    // ------------------------------------------------------------ records
    // Positions 18-102 of the file and batch headers.
    void empresa(Registro& r) const
    {
        const QString digitoConta = parametro(QStringLiteral("DIGITO_CONTA"));
        const QString convenio = CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("CODIGO_AGENCIA")), 4), 4) +
                                 CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("NUMERO_CONTA")), 7), 7) +
                                 QStringLiteral("PG");
        r.at(18).num(QString::number(comoNumero(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA")))), 1)
         .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14)
         .at(33).alfa(convenio, 20)
         .at(53).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
         .at(58).alfaPrim(parametro(QStringLiteral("DIGITO_AGENCIA")), 1)
         .at(59).numPrim(parametro(QStringLiteral("NUMERO_CONTA")), 12)
         .at(71).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 1, 1)), 1)
         .at(72).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 2, 1)), 1)
         .at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).lit(QStringLiteral("0000"))
         .at(8).lit(QStringLiteral("0"))
         .at(9).brancos(9);
        empresa(r);
        r.at(103).alfa(QStringLiteral("ABN AMRO REAL S.A."), 30)
         .at(133).brancos(10)
         .at(143).lit(QStringLiteral("1"))
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
         .at(164).lit(QStringLiteral("040"))
         .at(167).lit(QStringLiteral("00000"))
         .at(172).brancos(20)
         .at(192).brancos(20)
         .at(212).brancos(29);
        return r;
    }

    Registro cabecalhoLote() override
    {
        static const QList<int> tributos = {11, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27};
        const QString m = modalidadeLote();
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).num(lote(QStringLiteral("NUMERO_LOTE")), 4)
         .at(8).lit(QStringLiteral("1"))
         .at(9).lit(QStringLiteral("C"))
         .at(10).num(lote(QStringLiteral("FINALIDADE_DOC")), 2)
         .at(12).num(m, 2)
         .at(14).lit(tributos.contains(comoNumero(m)) ? QStringLiteral("010") : QStringLiteral("030"))
         .at(17).brancos(1);
        empresa(r);
        r.at(103).brancos(40)
         .at(143).nome(parametro(QStringLiteral("ENDERECO")), 30)
         .at(173).brancos(5)
         .at(178).brancos(15)
         .at(193).nome(parametro(QStringLiteral("CIDADE")), 20)
         .at(213).num(parametro(QStringLiteral("CEP")), 5)
         .at(218).num(parametro(QStringLiteral("COMPLEMENTO_CEP")), 3)
         .at(221).nome(parametro(QStringLiteral("UF")), 2)
         .at(223).brancos(8)
         .at(231).brancos(10);
        return r;
    }

    void registrosItem() override
    {
        ajustes_ = ajustesDespesasOuMulta(false);
        const QString m = modalidadeLote();
        if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
        } else if (m == u"11") {
            gravaSegmento(segmentoO());
            if (item(QStringLiteral("PAGAMENTO_FGTS")) == u"1") gravaSegmentoSeguinte([this] { return segmentoW(); });
        } else if (kModalidadesN.contains(m)) {
            gravaSegmento(segmentoN());
        } else {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        }
        senha().ValorTotalGerado += itemValor(QStringLiteral("VALOR_BRUTO")).toDouble();
    }

    Registro inicio(const QString& segmento) const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento);
        return r;
    }

    // The company-use key: the item's key without its type letter.
    QString chave20() const { return Primeiros(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")), 20); }

    Registro segmentoA() const
    {
        const QString digitoConta = rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE")));
        Registro r = inicio(QStringLiteral("A"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).numPrim(item(QStringLiteral("CODIGO_COMPENSACAO")), 3)
         .at(21).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
         .at(24).num(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5)
         .at(29).alfaPrim(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1)
         .at(30).num(item(QStringLiteral("CONTA_CORRENTE")), 12)
         .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
         .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1)
         .at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))), 20)
         .at(94).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(102).lit(QStringLiteral("BRL"))
         .at(105).zeros(15)
         .at(120).valor(valorPagamento(ajustes_), 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(40)
         .at(218).brancos(2)
         .at(220).brancos(10)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        const QString cep = fw::FormataNumero8(item(QStringLiteral("CEP_FORNECEDOR")));
        Registro r = inicio(QStringLiteral("B"));
        r.at(15).brancos(3)
         .at(18).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
         .at(19).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 14)
         .at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30)
         .at(63).brancos(5)
         .at(68).brancos(15)
         .at(83).nomeLimpo(item(QStringLiteral("BAIRRO_FORNECEDOR")), 15)
         .at(98).nomeLimpo(item(QStringLiteral("CIDADE_FORNECEDOR")), 20)
         .at(118).num(rtl::Copy(cep, 1, 5), 5)
         .at(123).alfa(rtl::Copy(cep, 6, 3), 3)
         .at(126).alfa(rtl::UpperCase(item(QStringLiteral("UF_FORNECEDOR"))), 2)
         .at(128).zeros(8)
         .at(136).zeros(15)
         .at(151).valor(itemValor(QStringLiteral("ABATIMENTO")), 15)
         .at(166).valor(ajustes_.reducoes(), 15)
         .at(181).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
         .at(196).valor(itemValor(QStringLiteral("MULTA")), 15)
         .at(211).brancos(15)
         .at(226).lit(QStringLiteral("0"))
         .at(227).brancos(14);
        return r;
    }

    // The boleto's 44 characters: as read from the slip, or built from the
    // title (its due-date factor and check digit) when the slip's value is 0.
    QString codigoBarras() const
    {
        const QString bancoBoleto = item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
        const QString campoLivre = item(QStringLiteral("CAMPO_LIVRE"));
        const rtl::Currency valorDocumento = itemValor(QStringLiteral("VALOR_DOCUMENTO"));
        const QString codigo =
            valorDocumento != rtl::Currency()
                ? CodigoBarrasInformado(bancoBoleto,
                                        CompletaZerosEsquerda(Primeiros(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1), 1),
                                        item(QStringLiteral("FATOR_VENCIMENTO")), valorDocumento, campoLivre)
                : CodigoBarrasCalculado(bancoBoleto, itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")),
                                        itemValor(QStringLiteral("VALOR_BRUTO")), campoLivre);
        return CompletaZerosEsquerda(rtl::UpperCase(fw::RemoveAcentos(codigo)), 44);
    }

    Registro segmentoJ() const
    {
        Registro r = inicio(QStringLiteral("J"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).campo(codigoBarras(), 44)
         .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(100).valor(valorPagamento(ajustes_), 15)
         .at(115).valor(ajustes_.reducoes(), 15)
         .at(130).valor(ajustes_.acrescimos(), 15)
         .at(145).data(dataPagamento())
         .at(153).valor(itemValor(QStringLiteral("VALOR_DOCUMENTO")), 15)
         .at(168).zeros(15)
         .at(183).nome(chave20(), 20)
         .at(203).alfaPrim(item(QStringLiteral("NOSSO_NUMERO")), 20)
         .at(223).brancos(2)
         .at(225).brancos(6)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoN() const
    {
        const QString m = modalidadeLote();
        const rtl::Currency valor = valorPagamento(ajustes_);
        Registro r = inicio(QStringLiteral("N"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).nome(chave20(), 20)
         .at(38).brancos(20)
         .at(58).nome(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valor, 15)
         .at(111).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 6)
         .at(117).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2)
         .at(119).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14)
         .at(133).alfaPrim(m, 2);
        if (m == u"17") {
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 6)
             .at(141).valor(valor, 15)
             .at(156).valor(ajustes_.acrescimos(), 15)
             .at(171).zeros(15)
             .at(186).brancos(45);
        } else if (m == u"16") {
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(143).numPrim(item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")), 17)
             .at(160).valor(valor, 15)
             .at(175).valor(itemValor(QStringLiteral("MULTA")), 15)
             .at(190).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
             .at(205).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
             .at(213).brancos(18);
        } else if (m == u"18") {
            const rtl::Currency receita = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"));
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(143).valor(receita, 15)
             .at(158).campo(PercentualReceita(valor, receita), 7)
             .at(165).valor(valor, 15)
             .at(180).valor(itemValor(QStringLiteral("MULTA")), 15)
             .at(195).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
             .at(210).brancos(21);
        } else if (m == u"22" || m == u"23" || m == u"24") {
            tributoGare(r, item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), valor,
                        itemValor(QStringLiteral("VALOR_MORA")), itemValor(QStringLiteral("MULTA")));
        } else {   // "25", "26", "27": vehicle tax, licensing, insurance
            tributoVeiculo(r, item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")),
                           m == u"26" ? QStringLiteral("1") : QString());
            r.at(164).brancos(67);
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro segmentoO() const
    {
        Registro r = inicio(QStringLiteral("O"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).nomeLimpo(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
         .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(100).data(dataPagamento())
         .at(108).valor(valorPagamento(ajustes_), 15)
         .at(123).nome(chave20(), 20)
         .at(143).alfaPrim(item(QStringLiteral("NOSSO_NUMERO")), 20)
         .at(163).brancos(68)
         .at(231).brancos(10);
        return r;
    }

    // The FGTS complement of the collection just written.
    Registro segmentoW() const
    {
        Registro r = inicio(QStringLiteral("W"));
        r.at(15).lit(QStringLiteral("1"))
         .at(16).lit(QStringLiteral("1"))
         .at(17).brancos(80)
         .at(97).brancos(80)
         .at(177).lit(QStringLiteral("01"))
         .at(179).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 6)
         .at(185).alfaPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2)
         .at(187).alfaPrim(ApenasAlfanumericos(item(QStringLiteral("ID_CONTRIBUINTE"))), 14)
         .at(201).alfaPrim(item(QStringLiteral("ID_FGTS")), 16)
         .at(217).numPrim(item(QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL")), 9)
         .at(226).numPrim(item(QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL")), 2)
         .at(228).brancos(1)
         .at(229).brancos(2)
         .at(231).brancos(10);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).num(lote(QStringLiteral("NUMERO_LOTE")), 4)
         .at(8).lit(QStringLiteral("5"))
         .at(9).brancos(9)
         .at(18).num(QString::number(qtdeLote_), 6)
         .at(24).valor(somaLote_, 18)
         .at(42).zeros(18)
         .at(60).zeros(6)
         .at(66).brancos(165)
         .at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override
    {
        Registro r(240);
        r.at(1).lit(kBanco)
         .at(4).lit(QStringLiteral("9999"))
         .at(8).lit(QStringLiteral("9"))
         .at(9).brancos(9)
         .at(18).num(lote(QStringLiteral("QTDE_LOTES")), 6)
         .at(24).num(QString::number(qint64(senha().QtdeRegistros) + 1), 6)
         .at(30).lit(QStringLiteral("000000"))
         .at(36).brancos(205);
        return r;
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoReal(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorReal(ctx, janela, senha).Executa();
}

}  // namespace pagfor
