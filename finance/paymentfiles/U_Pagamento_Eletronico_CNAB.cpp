#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QStringList kModalidadesA = {"01", "03", "05", "41", "43"};
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesN = {"16", "17", "18"};
// Modalities whose batches carry the account-credit layout version.
const QStringList kModalidadesCredito = {"01", "02", "03", "05", "41", "43", "44", "45", "47"};

class EscritorCnabGenerico : public EscritorCnab240 {
public:
    EscritorCnabGenerico(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                         TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

protected:
    QString banco() const { return parametro(QStringLiteral("CODIGO_BANCO")); }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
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
        const QString modalidade = item(QStringLiteral("MODALIDADE_PAGAMENTO"));
        if (emBranco(item(QStringLiteral("FINALIDADE_DOC"))))
            logItem(QStringLiteral("Finalidade DOC (tipo de serviço) não preenchida!"));
        if (!emBranco(modalidade) && !kModalidadesA.contains(modalidade) && !kModalidadesJ.contains(modalidade) &&
            modalidade != u"11" && !kModalidadesN.contains(modalidade))
            logItem(QStringLiteral("Modalidade de pagamento ") + modalidade +
                    QStringLiteral(" não é aceita pelo leiaute CNAB 240 deste banco!"));

        const ValoresItem v = valoresSomaSimples();
        const rtl::Currency zero;
        bool negativo = v.valor < zero || v.acrescimos < zero || v.descontos < zero;
        for (const QString& campo : {QStringLiteral("VALOR_DOCUMENTO"), QStringLiteral("ABATIMENTO"),
                                     QStringLiteral("VALOR_MORA"), QStringLiteral("MULTA"),
                                     QStringLiteral("VALOR_OUTRAS_ENTIDADES"),
                                     QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")})
            negativo = negativo || itemValor(campo) < zero;
        if (kModalidadesJ.contains(modalidade)) negativo = negativo || v.valor - v.acrescimos + v.descontos < zero;
        if (negativo) logItem(QStringLiteral("Valor negativo não pode ser enviado no arquivo de remessa!"));

        if (modalidade == u"18" && itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")) == zero)
            logItem(QStringLiteral("O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"));
        // A code short of 44 digits would be zero-filled into another code.
        if (modalidade == u"30" && codigoBarrasMontado().size() < 44)
            logItem(QStringLiteral("A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"));
    }

    // ------------------------------------------------------------ records
    // Positions 18-32: the company's registration type and number.
    void inscricaoEmpresa(Registro& r) const
    {
        r.at(18).num(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA")), 1)
         .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(banco());
        inscricaoEmpresa(r);
        r.at(33).alfa(parametro(QStringLiteral("CODIGO_CONVENIO_PAGAMENTO")), 20);
        contaEmpresa(r);
        r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30)
         .at(103).nome(parametro(QStringLiteral("BANCO")), 30)
         .at(133).brancos(10)
         .at(143).lit(QStringLiteral("1"))
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
         .at(164).num(parametro(QStringLiteral("VERSAO_LEIAUTE_ARQUIVO_PAGFOR")), 3)
         .at(167).num(parametro(QStringLiteral("DENSIDADE_GRAVACAO_PAGFOR")), 5)
         .at(172).alfa(pagamento(QStringLiteral("REMESSA_PIX")) == u"1" ? QStringLiteral("PIX") : QString(), 20)
         .at(192).brancos(49);
        return r;
    }

    QString versaoLote() const
    {
        const QString m = modalidadeLote();
        if (kModalidadesCredito.contains(m))
            return rtl::StrToIntDef(rtl::Trim(banco()), 0) == 41 ? parametro(QStringLiteral("VERSAO_LEIAUTE_ARQUIVO_PAGFOR"))
                                                               : QStringLiteral("045");
        if (kModalidadesJ.contains(m)) return QStringLiteral("040");
        if (m == u"11") return QStringLiteral("012");
        const db::Query& q = itens();
        if (q.Active() && !q.IsEmpty() && item(QStringLiteral("PAGAMENTO_FGTS")) == u"1") return QStringLiteral("012");
        static const QStringList tributos = {"16", "17", "18", "21", "22", "23", "24"};
        return tributos.contains(m) ? QStringLiteral("012") : QString();
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        const QString versao = versaoLote();
        Registro r = inicioCabecalhoLoteCnab(banco(), lote(QStringLiteral("FINALIDADE_DOC")), m,
                                             versao.isEmpty() ? QString() : CompletaZerosEsquerda(versao, 3));
        inscricaoEmpresa(r);
        r.at(33).alfa(CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("CODIGO_CONVENIO_PAGAMENTO")), 9), 9), 20);
        contaEmpresa(r);
        r.at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
        enderecoEmpresaLote(r);
        r.at(223).alfa(kModalidadesCredito.contains(m) ? QStringLiteral("01") : QString(), 2)
         .at(225).brancos(16);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kModalidadesA.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
            gravaSegmentoSeguinte([this] { return segmentoJ52(); });
        } else if (m == u"11") {
            gravaSegmento(segmentoO());
            if (item(QStringLiteral("PAGAMENTO_FGTS")) == u"1") gravaSegmentoSeguinte([this] { return segmentoW(); });
        } else if (kModalidadesN.contains(m)) {
            gravaSegmento(segmentoN());
        }
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const QString tipoConta = item(QStringLiteral("TIPO_CONTA_TITULO_PAGAR"));
        QString poupanca;
        if (m == u"41" || m == u"43")
            poupanca = tipoConta == u"02" || tipoConta == u"12" ? QStringLiteral("PP") : QStringLiteral("CC");

        Registro r = inicioSegmento(banco());
        r.at(14).lit(QStringLiteral("A"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).num(item(QStringLiteral("CODIGO_COMPENSACAO")), 3);
        contaFavorecido(r);
        r.at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(chaveEmpresa(), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(QStringLiteral("BRL"))
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(40)
         .at(218).num(item(QStringLiteral("COMP_TIPO_SERVICO")), 2)
         .at(220).num(item(QStringLiteral("FINALIDADE_DOC")), 5)
         .at(225).alfa(poupanca, 2)
         .at(227).brancos(3)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        Registro r = inicioSegmentoB(banco());
        enderecoFavorecido(r);
        valoresTituloB(r);
        r.at(211).brancos(15)
         .at(226).lit(QStringLiteral("0"))
         .at(227).zeros(6)
         .at(233).brancos(8);
        return r;
    }

    // The boleto's 44 digits: as read from the slip, or built from the
    // title when the slip's value is 0.
    QString codigoBarras() const { return CompletaZerosEsquerda(codigoBarrasMontado(), 44); }

    QString codigoBarrasMontado() const
    {
        const QString bancoBoleto = item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
        const QString campoLivre = item(QStringLiteral("CAMPO_LIVRE"));
        const rtl::Currency valorDocumento = itemValor(QStringLiteral("VALOR_DOCUMENTO"));
        const QString codigo =
            valorDocumento != rtl::Currency()
                ? CodigoBarrasInformado(bancoBoleto, item(QStringLiteral("DIGITO_CODIGO_BARRA")),
                                        item(QStringLiteral("FATOR_VENCIMENTO")), valorDocumento, campoLivre)
                : CodigoBarrasCalculado(bancoBoleto, itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")),
                                        itemValor(QStringLiteral("VALOR_BRUTO")), campoLivre);
        return rtl::UpperCase(fw::RemoveAcentos(codigo));
    }

    Registro segmentoJ() const
    {
        Registro r = inicioSegmento(banco());
        r.at(14).lit(QStringLiteral("J"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).campo(codigoBarras(), 44)
         .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).data(itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")))
         .at(100).valor(valores_.valor - valores_.acrescimos + valores_.descontos, 15)
         .at(115).valor(valores_.descontos, 15)
         .at(130).valor(valores_.acrescimos, 15)
         .at(145).data(dataPagamento())
         .at(153).valor(valores_.valor, 15)
         .at(168).zeros(15)
         .at(183).alfa(chaveEmpresa(), 20)
         .at(203).brancos(20)
         .at(223).num(item(QStringLiteral("CODIGO_INDICE")), 2)
         .at(225).brancos(16);
        return r;
    }

    Registro segmentoJ52() const
    {
        Registro r = inicioSegmentoJ52(banco(), QStringLiteral("00"));
        fimJ52Sacador(r);
        return r;
    }

    Registro segmentoO() const
    {
        Registro r = inicioSegmento(banco());
        r.at(14).lit(QStringLiteral("O"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).alfa(rtl::UpperCase(fw::RemoveAcentos(Primeiros(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44))), 44)
         .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_BOLETO")), 8)
         .at(100).num(item(QStringLiteral("DATA_PAGAMENTO_BOLETO")), 8)
         .at(108).valor(valores_.valor, 15)
         .at(123).alfa(chaveEmpresa(), 20)
         .at(143).alfaPrim(item(QStringLiteral("NOSSO_NUMERO")), 20)
         .at(163).brancos(78);
        return r;
    }

    // The FGTS complement; its bank is the payment's.
    Registro segmentoW() const
    {
        Registro r(240);
        r.at(1).numPrim(pagamento(QStringLiteral("CODIGO_BANCO")), 3)
         .at(4).contador(lote(QStringLiteral("NUMERO_LOTE")).toLongLong(), 4)
         .at(8).lit(QStringLiteral("3"))
         .at(9).contador(sequencia_, 5)
         .at(14).lit(QStringLiteral("W"))
         .at(15).lit(QStringLiteral("1"))
         .at(16).lit(QStringLiteral("1"))
         .at(17).brancos(160)
         .at(177).lit(QStringLiteral("01"))
         .at(179).numPrim(item(QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL")), 9)
         .at(188).numPrim(item(QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL")), 2)
         .at(190).brancos(51);
        return r;
    }

    // Share of the gross revenue in hundredths of a percent, halves to even.
    QString percentualReceita() const
    {
        const int64_t bruto = itemValor(QStringLiteral("VALOR_BRUTO")).raw();
        const int64_t receita = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")).raw();
        if (receita == 0) throw rtl::EConvertError(QStringLiteral("Divisão por zero"));
        const __int128 num = __int128(bruto) * 10000;
        __int128 q = num / receita;
        __int128 resto = num % receita;
        if (resto < 0) resto = -resto;
        const __int128 dobro = resto * 2;
        const __int128 divisor = receita < 0 ? -__int128(receita) : __int128(receita);
        const bool negativo = (num < 0) != (receita < 0);
        if (dobro > divisor || (dobro == divisor && q % 2 != 0)) q += negativo ? -1 : 1;
        return rtl::FormatFloat(QStringLiteral("0000000"), double(q));
    }

    Registro segmentoN() const
    {
        const QString m = modalidadeLote();
        const rtl::Currency moraOutras = itemValor(QStringLiteral("VALOR_MORA")) +
                                         itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES"));
        Registro r = inicioSegmento(banco());
        r.at(14).lit(QStringLiteral("N"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).alfa(chaveEmpresa(), 20)
         .at(38).brancos(20)
         .at(58).nome(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valores_.valor, 15)
         .at(111).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 6)
         .at(117).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2)
         .at(119).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14)
         .at(133).alfaPrim(m, 2);
        if (m == u"16") {
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8)
             .at(143).alfaPrim(item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")), 17);
            tributoDarf(r, valores_.valor, itemValor(QStringLiteral("MULTA")), moraOutras,
                        item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")));
        } else if (m == u"17") {
            tributoGps(r, valores_.valor, itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES")));
        } else {
            r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 8);
            tributoDarfSimples(r, percentualReceita(), valores_.valor, itemValor(QStringLiteral("MULTA")), moraOutras);
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(banco());
        r.at(60).lit(QStringLiteral("000000"))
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
    EscritorCnabGenerico(ctx, janela, senha).Executa();
}

}  // namespace pagfor
