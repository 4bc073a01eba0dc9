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
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO"};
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
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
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


    rtl::Currency valorLote() const override { return valorPagamento(ajustes_); }

    // ------------------------------------------------------------ records
    // Positions 18-102 of the file and batch headers.
    void empresa(Registro& r) const
    {
        const QString convenio = CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("CODIGO_AGENCIA")), 4), 4) +
                                 CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("NUMERO_CONTA")), 7), 7) +
                                 QStringLiteral("PG");
        r.at(18).num(QString::number(comoNumero(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA")))), 1)
         .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14)
         .at(33).alfa(convenio, 20);
        contaEmpresa(r);
        r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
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
        Registro r = inicioCabecalhoLoteCnab(kBanco, lote(QStringLiteral("FINALIDADE_DOC")), m, tributos.contains(comoNumero(m)) ? QStringLiteral("010") : QStringLiteral("030"));
        empresa(r);
        enderecoEmpresaLote(r);
        r.at(223).brancos(8)
         .at(231).brancos(10);
        return r;
    }

    void registrosItem() override
    {
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        const QString m = modalidadeLote();
        if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
        } else if (m == u"11") {
            gravaSegmento(segmentoO(kBanco, CampoNome(chave20(), 20),
                                    CompletaZerosEsquerda(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8),
                                    DataDDMMAAAA(dataPagamento()), valorPagamento(ajustes_)));
            if (item(QStringLiteral("PAGAMENTO_FGTS")) == u"1") gravaSegmentoSeguinte([this] { return segmentoW(kBanco); });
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
        Registro r = inicio(QStringLiteral("A"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).numPrim(item(QStringLiteral("CODIGO_COMPENSACAO")), 3);
        contaFavorecido(r);
        r.at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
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
        Registro r = inicioSegmentoB(kBanco);
        enderecoFavorecido(r);
        r.at(128).zeros(8)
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
            tributoGps(r, valor, ajustes_.acrescimos());
        } else if (m == u"16") {
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(143).numPrim(item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")), 17);
            tributoDarf(r, valor, itemValor(QStringLiteral("MULTA")), itemValor(QStringLiteral("VALOR_MORA")),
                        item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")));
        } else if (m == u"18") {
            const rtl::Currency receita = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"));
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8);
            tributoDarfSimples(r, PercentualReceita(valor, receita), valor, itemValor(QStringLiteral("MULTA")),
                               itemValor(QStringLiteral("VALOR_MORA")));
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

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(kBanco);
        r.at(60).zeros(6)
         .at(66).brancos(165)
         .at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(kBanco, ContasTrailer::Zeros);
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
