#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QStringList kCredito = {"01", "02", "03", "04", "05", "10"};
const QStringList kBoleto = {"30", "31"};
const QStringList kTributo = {"16", "17", "18", "21", "22", "23", "24"};

class EscritorBrasil : public EscritorFebraban240 {
public:
    EscritorBrasil(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorFebraban240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

private:
    QString codigoBanco() const override { return QStringLiteral("001"); }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = item(QStringLiteral("MODALIDADE_PAGAMENTO"));
        const QString servico = item(QStringLiteral("FINALIDADE_DOC"));
        checaTituloLiquidado();
        if (item(QStringLiteral("TIPO")) == u"D") {
            if (m == u"04" && servico != u"30")
                logItem(QStringLiteral("Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"));
            if (m == u"05" && servico == u"20")
                logItem(QStringLiteral("Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"));
            if (kBoleto.contains(m) && servico != u"98")
                logItem(QStringLiteral("Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"));
            if (kBoleto.contains(m) && servico == u"98" && emBranco(item(QStringLiteral("CAMPO_LIVRE"))))
                logItem(QStringLiteral("Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"));
        }
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        if (!emBranco(m) && !kCredito.contains(m) && !kBoleto.contains(m) && m != u"11" && !kTributo.contains(m))
            recusaModalidade();
        const ValoresItem v = valoresSomaSimples();
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos,
                                  kBoleto.contains(m) ? v.valor - v.acrescimos + v.descontos : rtl::Currency(),
                                  itemValor(QStringLiteral("VALOR_DOCUMENTO")), itemValor(QStringLiteral("ABATIMENTO")),
                                  itemValor(QStringLiteral("VALOR_MORA")), itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_OUTRAS_ENTIDADES")),
                                  itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"))});
        checaReceitaBruta18();
        if (kBoleto.contains(m) && !codigoBarrasCompleto()) recusaCodigoBarras();
    }

    // A boleto whose code can be written: a due date to build it from, or
    // a check digit as read, and 44 positions (a short code would be
    // zero-filled into another code).
    bool codigoBarrasCompleto() const
    {
        rtl::TDateTime vencimento = 0;
        if (itemValor(QStringLiteral("VALOR_DOCUMENTO")) == rtl::Currency()) {
            if (!DataDeTexto(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), vencimento)) return false;
        } else if (emBranco(item(QStringLiteral("DIGITO_CODIGO_BARRA")))) {
            return false;
        }
        return codigoBarrasBoleto(vencimento).size() >= 44;
    }

    // ------------------------------------------------------------ records
    // The agreement: its first 9 characters zero-filled, then the product.
    QString convenio() const
    {
        return CompletaZerosEsquerda(Primeiros(parametro(QStringLiteral("CODIGO_CONVENIO_PAGAMENTO")), 9), 9) +
               QStringLiteral("0126");
    }
    // The company-use key: the item's key alone, as a name.
    QString chave() const { return CampoNome(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")), 20); }
    QString vencimento() const { return CompletaZerosEsquerda(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8); }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivo(convenio(), QStringLiteral("BANCO DO BRASIL"), QStringLiteral("030"),
                                            QStringLiteral("00000"));
        r.at(172).brancos(54)
         .at(226).lit(QStringLiteral("000"))
         .at(229).brancos(12);
        return r;
    }

    Registro cabecalhoLote() override
    {
        Registro r = inicioCabecalhoLote(QStringLiteral("020"), convenio());
        r.at(223).brancos(18);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kCredito.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kBoleto.contains(m)) {
            gravaSegmento(segmentoJ(CompletaZerosEsquerda(codigoBarras(), 44), vencimento(), chave(),
                                    CompletaEspacosDireita(Primeiros(item(QStringLiteral("NOSSO_NUMERO")), 20), 20)));
            gravaSegmentoSeguinte([this] {
                Registro r = inicioSegmentoJ52(CompletaZerosEsquerda(parametro(QStringLiteral("CODIGO_BANCO")), 3),
                                               QStringLiteral("00"));
                fimJ52Sacador(r);
                return r;
            });
        } else if (m == u"11") {
            gravaSegmento(segmentoO(codigoBanco(), chave(), vencimento(), DataDDMMAAAA(dataPagamento()), valores_.valor));
            if (item(QStringLiteral("PAGAMENTO_FGTS")) == u"1")
                gravaSegmentoSeguinte([this] { return segmentoW(codigoBanco()); });
        } else if (kTributo.contains(m)) {
            FormaN forma;
            forma.receitaNumerica = true;
            forma.referenciaNumerica = true;
            gravaSegmento(segmentoN(chave(), forma));
        }
    }

    // Built from the due date held as text when the slip's value is 0.
    QString codigoBarras() const
    {
        rtl::TDateTime data = 0;
        if (itemValor(QStringLiteral("VALOR_DOCUMENTO")) == rtl::Currency() &&
            !DataDeTexto(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), data))
            throw rtl::EConvertError(QStringLiteral("'%1' não é uma data válida")
                                         .arg(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO"))));
        return codigoBarrasBoleto(data);
    }

    // The clearing house: none within the bank or for salary and savings
    // credits; else the item's, TED ("018") only from 5000.00 on.
    QString camara() const
    {
        const QString m = item(QStringLiteral("MODALIDADE_PAGAMENTO"));
        if (rtl::StrToIntDef(rtl::Trim(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))), 0) == 1) return QStringLiteral("000");
        if (m == u"02" || m == u"04" || m == u"05") return QStringLiteral("000");
        const QString codigo = item(QStringLiteral("CODIGO_COMPENSACAO"));
        if (codigo != u"018")
            return fw::RemoveAcentos(CompletaZerosEsquerda(rtl::UpperCase(Primeiros(codigo, 3)), 3));
        const rtl::Currency limite = rtl::Currency::fromCents(500000);
        return itemValor(QStringLiteral("VALOR_DOCUMENTO")) >= limite || itemValor(QStringLiteral("VALOR_BRUTO")) >= limite
                   ? QStringLiteral("018")
                   : QStringLiteral("700");
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const QString digitoConta = rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE")));
        Registro r = inicioSegmento(codigoBanco());
        r.at(14).lit(QStringLiteral("A"))
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).campo(camara(), 3);
        if (m == u"10") {
            r.at(21).brancos(23);
        } else {
            r.at(21).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
             .at(24).num(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5);
            if (m == u"03") r.at(29).brancos(1);
            else r.at(29).alfaPrim(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1);
            r.at(30).num(item(QStringLiteral("CONTA_CORRENTE")), 12)
             .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
             .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1);
        }
        r.at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(QStringLiteral("BRL"))
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(52)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        Registro r = inicioSegmentoB(codigoBanco());
        enderecoFavorecido(r);
        valoresTituloB(r);
        r.at(211).brancos(30);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(codigoBanco());
        if (kBoleto.contains(modalidadeLote()))
            r.at(60).lit(QStringLiteral("000000")).at(66).brancos(165);
        else
            r.at(60).brancos(171);
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override { return trailerArquivoCnab(codigoBanco(), ContasTrailer::Zeros); }
};

}  // namespace

void GeraPagamentoEletronicoBrasil(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                   TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorBrasil(ctx, janela, senha).Executa();
}

}  // namespace pagfor
