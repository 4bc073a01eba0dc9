#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kBanco = QStringLiteral("033");
const QString kModalidade = QStringLiteral("MODALIDADE_PAGAMENTO");

// The forms of payment this layout writes, with the batch's layout version.
enum class Forma { Nenhuma, Credito, Boleto, OrdemCredito, Tributo, Conta };

Forma forma(const QString& modalidade)
{
    static const QStringList credito = {"01", "03", "05", "10", "20"};
    static const QStringList tributo = {"16", "17", "18", "22", "23", "24", "25", "26", "27"};
    if (credito.contains(modalidade)) return Forma::Credito;
    if (modalidade == u"30" || modalidade == u"31") return Forma::Boleto;
    if (modalidade == u"35") return Forma::OrdemCredito;
    if (tributo.contains(modalidade)) return Forma::Tributo;
    if (modalidade == u"11") return Forma::Conta;
    return Forma::Nenhuma;
}

class EscritorSantander : public EscritorCnab240 {
public:
    EscritorSantander(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO", "NOSSO_NUMERO"};
        p.tagPrograma = QStringLiteral("/*PRG #7990*/");
        p.extensao = QStringLiteral(".TXT");
        p.sufixoSucesso = QStringLiteral(" gerado!");
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString modalidade = rtl::Trim(item(kModalidade));
        if (item(QStringLiteral("TIPO")) == u"D") {
            checaTituloLiquidado();
            checaCnpjCpf();
            if (modalidade.isEmpty())
                logItem(QStringLiteral("Modalidade/Lançamento de pagamento inválida ou não preenchida!"));
            if (emBranco(item(QStringLiteral("FINALIDADE_DOC"))))
                logItem(QStringLiteral("\"Tipo de Serviço\" inválido ou não preenchido!"));
            if ((modalidade == u"13" || modalidade == u"19" || modalidade == u"28") &&
                emBranco(item(QStringLiteral("LINHA_DIGITAVEL_BOLETO"))))
                logItem(QStringLiteral("\"Pagamento\" obriga que seja informado a linha digitável do boleto!"));
        } else if (emBranco(item(QStringLiteral("FINALIDADE_DOC")))) {
            // A transfer without a service type belongs to no batch.
            logItem(QStringLiteral("\"Tipo de Serviço\" inválido ou não preenchido!"));
        }
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        const Forma f = forma(item(kModalidade));
        if (!modalidade.isEmpty() && f == Forma::Nenhuma) recusaModalidade();
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        const rtl::Currency bruto = itemValor(QStringLiteral("VALOR_BRUTO"));
        checaValoresNaoNegativos({bruto, bruto - a.acrescimos() + a.reducoes(), a.acrescimos(), a.reducoes(),
                                  itemValor(QStringLiteral("ABATIMENTO")), itemValor(QStringLiteral("DESCONTO")),
                                  itemValor(QStringLiteral("VALOR_MORA")), itemValor(QStringLiteral("MULTA")),
                                  itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"))});
        checaReceitaBruta18();
        // A code short of 44 digits would be zero-filled into another code.
        if ((f == Forma::Boleto || f == Forma::Conta) &&
            rtl::Trim(item(QStringLiteral("CODIGO_BARRA_BOLETO"))).size() < 44)
            recusaCodigoBarras();
        if (f == Forma::OrdemCredito && convenio9().isEmpty())
            logItem(QStringLiteral("O código do convênio Santander ") + parametro(QStringLiteral("CODIGO_CONVENIO_SANTANDER")) +
                    QStringLiteral(" não cabe nos 9 dígitos do segmento I!"));
    }

    // The company's agreement in 9 digits: the 20-digit code is the bank
    // ("0033"), the agency (4 digits) and the agreement (12 digits); its
    // agreement part, when it fits in 9 digits. Empty when it does not.
    QString convenio9() const
    {
        const QString codigo = rtl::Trim(parametro(QStringLiteral("CODIGO_CONVENIO_SANTANDER")));
        if (codigo.isEmpty() || codigo.size() > 20 || SomenteDigitos(codigo) != codigo) return {};
        const QString completo = CompletaZerosEsquerda(codigo, 20);
        return completo.mid(8, 3) == u"000" ? completo.right(9) : QString();
    }

    // ------------------------------------------------------------ amounts
    // Payment value: the gross; document value: with surcharges and discounts.
    rtl::Currency valorPagamento() const { return itemValor(QStringLiteral("VALOR_BRUTO")); }
    rtl::Currency valorDocumento() const { return valorPagamento() - ajustes_.acrescimos() + ajustes_.reducoes(); }


    // ------------------------------------------------------------ records
    // Positions 18-71 of the file and batch headers.
    void empresa(Registro& r) const
    {
        const int inscricao = rtl::StrToIntDef(rtl::Trim(parametro(QStringLiteral("TIPO_INSCRICAO_EMPRESA"))), 0);
        r.at(18).lit(inscricao == 2 ? QStringLiteral("2") : QStringLiteral("1"))
         .at(19).digitos(parametro(QStringLiteral("CNPJ_EMPRESA")), 14)
         .at(33).num(parametro(QStringLiteral("CODIGO_CONVENIO_SANTANDER")), 20)
         .at(53).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
         .at(58).num(rtl::UpperCase(Primeiros(parametro(QStringLiteral("DIGITO_AGENCIA")), 1)), 1)
         .at(59).numPrim(parametro(QStringLiteral("NUMERO_CONTA")), 12)
         .at(71).num(rtl::UpperCase(Primeiros(parametro(QStringLiteral("DIGITO_CONTA")), 1)), 1);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
        empresa(r);
        r.at(72).brancos(1)
         .at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30)
         .at(103).alfa(QStringLiteral("Banco Santander"), 30)
         .at(133).brancos(10)
         .at(143).lit(QStringLiteral("1"))
         .at(144).data(agora_)
         .at(152).hora(ctx_.agora())
         .at(158).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
         .at(164).lit(QStringLiteral("060"))
         .at(167).lit(QStringLiteral("00000"))
         .at(172).brancos(20)
         .at(192).brancos(20)
         .at(212).brancos(19)
         .at(231).brancos(10);
        return r;
    }

    Registro cabecalhoLote() override
    {
        QString versao;
        switch (forma(modalidadeLote())) {
        case Forma::Credito: versao = QStringLiteral("031"); break;
        case Forma::Boleto:
        case Forma::OrdemCredito: versao = QStringLiteral("030"); break;
        case Forma::Tributo:
        case Forma::Conta: versao = QStringLiteral("010"); break;
        case Forma::Nenhuma:
            // Refused by the validation; never a batch without its records.
            throw ErroLeiaute("Forma de pagamento sem registros no leiaute Santander");
        }
        Registro r = inicioCabecalhoLoteCnab(
            kBanco, lote(QStringLiteral("FINALIDADE_DOC")),
            forma(modalidadeLote()) == Forma::OrdemCredito ? QStringLiteral("35") : modalidadeLote(), versao);
        empresa(r);
        r.at(72).brancos(1)
         .at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
        enderecoEmpresaLote(r, QStringLiteral("00000"));
        r.at(223).brancos(8)
         .at(231).brancos(10);
        return r;
    }

    void registrosItem() override
    {
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::SoAntesDoVencimento);
        switch (forma(modalidadeLote())) {
        case Forma::Credito:
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            break;
        case Forma::Boleto:
            gravaSegmento(segmentoJ());
            gravaSegmentoSeguinte([this] { return segmentoJ52(); });
            break;
        case Forma::OrdemCredito:
            gravaSegmento(segmentoI());
            break;
        case Forma::Tributo:
            gravaSegmento(segmentoN());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            break;
        case Forma::Conta:
            gravaSegmento(segmentoO());
            break;
        case Forma::Nenhuma:
            throw ErroLeiaute("Forma de pagamento sem registros no leiaute Santander");
        }
        senha().ValorTotalGerado += valorPagamento().toDouble();
    }

    // Positions 1-17 of segments A, I, J and O.
    Registro inicio(const QString& segmento) const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento)
         .at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"));
        return r;
    }

    // The company-use key: the item's key without its type letter.
    QString chave() const { return CampoNome(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")), 20); }

    Registro segmentoA() const
    {
        const QString digitoConta = rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE")));
        Registro r = inicio(QStringLiteral("A"));
        r.at(18).num(item(QStringLiteral("CODIGO_COMPENSACAO")), 3)
         .at(21).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
         .at(24).numPrim(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5)
         .at(29).brancos(1)
         .at(30).numPrim(item(QStringLiteral("CONTA_CORRENTE")), 12)
         .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
         .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1)
         .at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))), 20)
         .at(94).num(item(QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO")), 8)
         .at(102).lit(QStringLiteral("BRL"))
         .at(105).zeros(15)
         .at(120).valor(valorPagamento(), 15)
         .at(135).num(item(QStringLiteral("NOSSO_NUMERO")), 20)
         .at(155).zeros(8)
         .at(163).valor(valorPagamento(), 15)
         .at(178).alfaPrim(item(QStringLiteral("OBSERVACAO_PAGFOR")), 40)
         .at(218).brancos(12)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    // After each segment A and each segment N.
    Registro segmentoB() const
    {
        Registro r = inicioSegmentoB(kBanco);
        r.at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30)
         .at(63).brancos(5)
         .at(68).brancos(15)
         .at(83).nomeLimpo(item(QStringLiteral("BAIRRO_FORNECEDOR")), 15)
         .at(98).nomeLimpo(item(QStringLiteral("CIDADE_FORNECEDOR")), 20)
         .at(118).numPrim(fw::FormataNumero8(item(QStringLiteral("CEP_FORNECEDOR"))), 8)
         .at(126).alfa(rtl::UpperCase(item(QStringLiteral("UF_FORNECEDOR"))), 2)
         .at(128).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(136).valor(valorDocumento(), 15)
         .at(151).valor(itemValor(QStringLiteral("ABATIMENTO")), 15)
         .at(166).valor(itemValor(QStringLiteral("DESCONTO")), 15)
         .at(181).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
         .at(196).valor(itemValor(QStringLiteral("MULTA")), 15)
         .at(211).campo(rtl::FormatDateTime(QStringLiteral("hhnn"), ctx_.agora()), 4)
         .at(215).brancos(11)
         .at(226).lit(QStringLiteral("0183"))
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(2)
         .at(233).brancos(8);
        return r;
    }

    Registro segmentoJ() const
    {
        Registro r = inicio(QStringLiteral("J"));
        r.at(18).numPrim(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
         .at(62).alfaPrim(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(100).valor(valorDocumento(), 15)
         .at(115).zeros(15)
         .at(130).zeros(15)
         .at(145).num(item(QStringLiteral("DATA_PAGAMENTO_SEM_FORMATO")), 8)
         .at(153).valor(valorPagamento(), 15)
         .at(168).valor(valorDocumento(), 15)
         .at(183).campo(chave(), 20)
         .at(203).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 20)
         .at(223).brancos(2)
         .at(225).brancos(6)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoJ52() const
    {
        Registro r = inicioSegmentoJ52(parametro(QStringLiteral("CODIGO_BANCO")), QStringLiteral("00"));
        fimJ52Sacador(r);
        return r;
    }

    // Identified credit order.
    Registro segmentoI() const
    {
        Registro r = inicio(QStringLiteral("I"));
        r.at(18).brancos(15)
         .at(33).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 40)
         .at(73).alfa(QStringLiteral("OCT identificada"), 40)
         .at(113).valor(valorDocumento(), 15)
         .at(128).data(dataPagamento())
         .at(136).campo(chave(), 20)
         .at(156).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 20)
         .at(176).num(convenio9(), 9)
         .at(185).brancos(46)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoO() const
    {
        Registro r = inicio(QStringLiteral("O"));
        r.at(18).numPrim(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
         .at(62).alfaPrim(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(100).data(dataPagamento())
         .at(108).valor(valorPagamento(), 15)
         .at(123).campo(chave(), 20)
         .at(143).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 20)
         .at(163).brancos(68)
         .at(231).brancos(10);
        return r;
    }

    // Tribute without a bar code: a common beginning, the middle of the
    // batch's form of payment, a common end.
    Registro segmentoN() const
    {
        const QString m = modalidadeLote();
        const rtl::Currency valor = valorPagamento();
        Registro r = inicio(QStringLiteral("N"));
        r.at(18).campo(chave(), 20)
         .at(38).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 20)
         .at(58).alfaPrim(item(QStringLiteral("NOME_CONTRIBUINTE")), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valor, 15)
         .at(111).alfaPrim(item(QStringLiteral("CODIGO_RECEITA_TRIBUTO")), 6);
        if (m == u"17")
            r.at(117).digitos(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2);
        else
            r.at(117).numPrim(item(QStringLiteral("TIPO_CONTRIBUINTE")), 2);
        r.at(119).digitos(item(QStringLiteral("ID_CONTRIBUINTE")), 14);

        if (m == u"17") {   // social security (GPS)
            r.at(133).lit(QStringLiteral("17"));
            tributoGps(r, valor, ajustes_.acrescimos());
        } else if (m == u"16") {   // federal tax (DARF)
            r.at(133).lit(QStringLiteral("16"))
             .at(135).data(dataPagamento())
             .at(143).numPrim(item(QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")), 17);
            // No fine here: its place is zeros.
            tributoDarf(r, valor, rtl::Currency(), ajustes_.acrescimos(),
                        item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")));
        } else if (m == u"18") {   // simplified federal tax (DARF Simples)
            const rtl::Currency receita = itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"));
            r.at(133).lit(QStringLiteral("18"))
             .at(135).data(dataPagamento());
            tributoDarfSimples(r, PercentualReceita(valorDocumento(), receita), valor,
                               itemValor(QStringLiteral("MULTA")), itemValor(QStringLiteral("VALOR_MORA")));
        } else if (m == u"22" || m == u"23" || m == u"24") {   // state tax (GARE)
            r.at(133).campo(m, 2);
            tributoGare(r, item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), valor,
                        itemValor(QStringLiteral("VALOR_MORA")), itemValor(QStringLiteral("MULTA")));
        } else {   // "25", "26", "27": vehicle tax, licensing, insurance
            const QString forma = rtl::Trim(m);
            r.at(133).digitos(m, 2);
            tributoVeiculo(r, forma == u"25" ? item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")) : QStringLiteral("5"),
                           forma == u"26" ? QStringLiteral("1") : QString());
            r.at(164).digitos(item(QStringLiteral("NOVO_RENAVAM")), 12)
             .at(176).brancos(55);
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
        return trailerArquivoCnab(kBanco, ContasTrailer::Brancos);
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoSantander(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                      TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorSantander(ctx, janela, senha).Executa();
}

}  // namespace pagfor
