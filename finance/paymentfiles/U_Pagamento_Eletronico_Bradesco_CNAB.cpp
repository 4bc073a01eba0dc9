#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QStringList kCredito = {"01", "02", "03", "41", "43", "44"};
const QStringList kPix = {"45", "47"};
const QStringList kBoleto = {"30", "31"};
const QStringList kTributo = {"16", "17", "18", "21", "22", "23", "24"};
// TED and DOC to another bank: the agency digit is not required.
const QStringList kTed = {"03", "41", "43", "44"};

class EscritorBradescoCnab : public EscritorFebraban240 {
public:
    EscritorBradescoCnab(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorFebraban240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

private:
    QString codigoBanco() const override { return QStringLiteral("237"); }

    QString modalidade() const { return item(QStringLiteral("MODALIDADE_PAGAMENTO")); }
    bool bancoFornecedor237() const
    {
        return rtl::StrToIntDef(rtl::Trim(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))), 0) == 237;
    }
    bool algumEmBranco(std::initializer_list<QString> campos) const
    {
        for (const QString& campo : campos)
            if (emBranco(item(campo))) return true;
        return false;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = modalidade();
        checaTituloLiquidado();
        checaModalidadeEmBranco();
        checaBancoFornecedor({"03", "41", "43", "44", "31"});
        if (m == u"31" && bancoFornecedor237() &&
            algumEmBranco({QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("CONTA_CORRENTE"), QStringLiteral("DIGITO_CONTA_CORRENTE")}))
            logItem(QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"));
        checaAgencia02();
        checaAgenciaConta({"01", "05"});
        if (kTed.contains(m) && algumEmBranco({QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), QStringLiteral("CONTA_CORRENTE"), QStringLiteral("DIGITO_CONTA_CORRENTE")}))
            logItem(QStringLiteral("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"));
        checaCarteira31();
        if (m == u"31" && bancoFornecedor237() && emBranco(item(QStringLiteral("NOSSO_NUMERO"))))
            logItem(QStringLiteral("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"));
        checaNumeroTitulo01();
        const bool codigoLido = checaLeituraCodigoBarras31();
        checaFatorVencimento31();

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        if (!emBranco(m) && !temRegistro(m)) recusaModalidade();
        const ValoresItem v = valoresSomaSimples();
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos,
                                  kBoleto.contains(m) ? v.valor - v.acrescimos + v.descontos : rtl::Currency(),
                                  itemValor(QStringLiteral("VALOR_DOCUMENTO")), itemValor(QStringLiteral("ABATIMENTO")),
                                  itemValor(QStringLiteral("VALOR_MORA")), itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES")),
                                  itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"))});
        checaReceitaBruta18();
        // A code short of 44 would be zero-filled into another code, and a
        // missing check digit into a "0".
        if (kBoleto.contains(m) && codigoLido &&
            (codigoBarras().size() < 44 || (itemValor(QStringLiteral("VALOR_DOCUMENTO")) != rtl::Currency() &&
                                             emBranco(item(QStringLiteral("DIGITO_CODIGO_BARRA"))))))
            recusaCodigoBarras();
    }

    static bool temRegistro(const QString& m)
    {
        return kCredito.contains(m) || kPix.contains(m) || kBoleto.contains(m) || m == u"11" || kTributo.contains(m);
    }

    // ------------------------------------------------------------ records
    QString chave() const { return CompletaEspacosDireita(chaveEmpresa(), 20); }
    QString codigoBarras() const { return codigoBarrasBoleto(itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))); }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivo(parametro(QStringLiteral("CODIGO_CONVENIO_PAGAMENTO")),
                                            QStringLiteral("BANCO BRADESCO"), QStringLiteral("089"), QStringLiteral("01600"));
        r.at(172).alfa(pagamento(QStringLiteral("REMESSA_PIX")) == u"1" ? QStringLiteral("PIX") : QString(), 20)
         .at(192).brancos(49);
        return r;
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        QString versao = QStringLiteral("012");
        if (kCredito.contains(m) || kPix.contains(m)) versao = QStringLiteral("045");
        else if (kBoleto.contains(m)) versao = QStringLiteral("040");
        Registro r = inicioCabecalhoLote(versao, Primeiros(parametro(QStringLiteral("CODIGO_CONVENIO_PAGAMENTO")), 9));
        r.at(223).lit(QStringLiteral("01"))
         .at(225).brancos(16);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kCredito.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kPix.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            gravaSegmentoSeguinte([this] { return segmentoJ(QString(44, u'0'), vencimentoJ(), chave(), QString(20, u' ')); });
            gravaSegmentoSeguinte([this] { return segmentoJ52Pix(); });
        } else if (kBoleto.contains(m)) {
            gravaSegmento(segmentoJ(CompletaZerosEsquerda(codigoBarras(), 44), vencimentoJ(), chave(), QString(20, u' ')));
            gravaSegmentoSeguinte([this] {
                Registro r = inicioSegmentoJ52(codigoBanco(), QStringLiteral("00"));
                fimJ52Sacador(r);
                return r;
            });
        } else if (m == u"11") {
            gravaSegmento(segmentoO(codigoBanco(), chave(),
                                    CompletaZerosEsquerda(item(QStringLiteral("DATA_VENCIMENTO_BOLETO")), 8),
                                    CompletaZerosEsquerda(item(QStringLiteral("DATA_PAGAMENTO_BOLETO")), 8), valores_.valor));
            if (item(QStringLiteral("PAGAMENTO_FGTS")) == u"1")
                gravaSegmentoSeguinte([this] { return segmentoW(codigoBanco()); });
        } else if (kTributo.contains(m)) {
            gravaSegmento(segmentoN(chave(), {}));
        }
    }

    QString vencimentoJ() const { return DataDDMMAAAA(itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"))); }

    // The clearing house: TED, DOC, PIX or none, by the modality and by
    // whether the favoured party banks with Bradesco.
    QString camara(const QString& m) const
    {
        if (kPix.contains(m)) return QStringLiteral("009");
        if (bancoFornecedor237()) return QStringLiteral("000");
        if (m == u"03") return QStringLiteral("700");
        if (m == u"41" || m == u"43" || m == u"44") return QStringLiteral("018");
        return QStringLiteral("000");
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const bool pix = kPix.contains(m);
        const QString tipoConta = item(QStringLiteral("TIPO_CONTA_TITULO_PAGAR"));
        const QString finalidade = item(QStringLiteral("FINALIDADE_DOC"));

        Registro r = inicioSegmento(codigoBanco());
        r.at(14).lit(QStringLiteral("A"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).lit(camara(m));
        if (pix) r.at(21).brancos(23);
        else contaFavorecido(r);
        r.at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).campo(chave(), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(QStringLiteral("BRL"))
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).alfa(pix ? item(QStringLiteral("INFORMACAO_PIX")) : QString(), 40);
        if (m == u"03") r.at(218).num(finalidade, 2);
        else r.at(218).brancos(2);
        if (m == u"41" || m == u"43" || m == u"44") r.at(220).num(finalidade, 5);
        else r.at(220).brancos(5);
        QString poupanca;
        if (kTed.contains(m))
            poupanca = tipoConta == u"02" || tipoConta == u"12" ? QStringLiteral("PP") : QStringLiteral("CC");
        r.at(225).alfa(poupanca, 2)
         .at(227).brancos(3)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        const QString m = modalidadeLote();
        const bool pix = kPix.contains(m);
        Registro r = inicioSegmentoB(codigoBanco(), pix ? item(QStringLiteral("TIPO_CHAVE")) : QString());
        if (pix) {
            if (m == u"47") r.at(33).alfa(item(QStringLiteral("PIX_QRCODE")), 30);
            else r.at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30);
            r.at(63).alfa(item(QStringLiteral("INFORMACAO_PIX")), 65)
             .at(128).alfa(item(QStringLiteral("CHAVE_PIX")), 99);
        } else {
            enderecoFavorecido(r);
            valoresTituloB(r);
            r.at(211).brancos(15)
             .at(226).lit(QStringLiteral("0"));
        }
        r.at(227).brancos(14);
        return r;
    }

    // The J-52 of a PIX payment: the QR code and the key of "47".
    Registro segmentoJ52Pix() const
    {
        Registro r = inicioSegmentoJ52(codigoBanco(), QStringLiteral("01"));
        if (modalidadeLote() == u"45") {
            r.at(132).brancos(109);
        } else {
            r.at(132).alfa(item(QStringLiteral("PIX_QRCODE")), 79)
             .at(211).alfa(item(QStringLiteral("CHAVE_PIX")), 30);
        }
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(codigoBanco());
        r.at(60).lit(QStringLiteral("000000"))
         .at(66).brancos(175);
        return r;
    }

    Registro trailerArquivo() override { return trailerArquivoCnab(codigoBanco(), ContasTrailer::Zeros); }
};

}  // namespace

void GeraPagamentoEletronicoBradescoCNAB(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                         TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorBradescoCnab(ctx, janela, senha).Executa();
}

}  // namespace pagfor
