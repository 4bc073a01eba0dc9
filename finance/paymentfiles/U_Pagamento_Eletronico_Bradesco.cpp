#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kForma = QStringLiteral("MODALIDADE_PAGAMENTO");
// The forms of payment this layout has a detail for.
const QStringList kFormas = {"01", "02", "03", "05", "07", "08", "30", "31"};

PoliticaRemessa politicaBradesco()
{
    PoliticaRemessa p;
    p.tagPrograma = QStringLiteral("/*PRG #7326*/");
    p.larguraRegistro = 500;
    p.checaCnpjCpf = true;
    p.guardaValorTotal = true;
    p.semItens = PoliticaRemessa::SemItens::NadaAntesDoNome;
    return p;
}

QString aaaammdd(rtl::TDateTime data) { return rtl::FormatDateTime(QStringLiteral("yyyymmdd"), data); }

int numeroOuZero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

class EscritorBradesco : public EscritorRemessa {
public:
    EscritorBradesco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politicaBradesco())
    {
    }

protected:
    QString forma() const { return item(kForma); }
    bool formaEm(std::initializer_list<const char*> formas) const
    {
        const QString f = forma();
        for (const char* x : formas)
            if (f == QLatin1String(x)) return true;
        return false;
    }
    bool bancoBradesco() const { return numeroOuZero(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))) == 237; }

    // The item's amounts: surcharges and discounts by the expenses-or-fine
    // rule, none for a boleto by bar code whose slip value is 0.
    struct Valores {
        rtl::Currency pagamento;
        rtl::Currency acrescimos;
        rtl::Currency descontos;
        rtl::Currency documento;
    };
    Valores valores() const
    {
        Valores v;
        v.pagamento = itemValor(QStringLiteral("VALOR_BRUTO"));
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        v.acrescimos = a.acrescimos();
        v.descontos = a.reducoes();
        if (item(QStringLiteral("TIPO")) == u"D" && forma() == u"31" &&
            itemValor(QStringLiteral("VALOR_DOCUMENTO")) == rtl::Currency())
            v.acrescimos = v.descontos = {};
        v.documento = v.pagamento - v.acrescimos + v.descontos;
        return v;
    }

    // The first 10 characters of the title number less their first "-"
    // and their first "/".
    QString numeroTituloLimpo() const
    {
        QString n = Primeiros(item(QStringLiteral("NUMERO_TITULO")), 10);
        n = rtl::StringReplace(n, QStringLiteral("-"), QString(), 0);
        return rtl::StringReplace(n, QStringLiteral("/"), QString(), 0);
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const auto branco = [this](const QString& campo) { return emBranco(item(campo)); };
        const QString agenciaContaCompleta =
            QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");
        const bool agenciaContaEmBranco = branco(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")) || branco(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")) ||
                                          branco(QStringLiteral("CONTA_CORRENTE")) || branco(QStringLiteral("DIGITO_CONTA_CORRENTE"));

        checaTituloLiquidado();
        checaCnpjCpf();
        checaModalidadeEmBranco();
        if (formaEm({"03", "07", "08", "31"}) && branco(QStringLiteral("CODIGO_BANCO_FORNECEDOR")))
            logItem(QStringLiteral("Código banco fornecedor incorreto!"));
        if (forma() == u"31" && bancoBradesco() && agenciaContaEmBranco) logItem(agenciaContaCompleta);
        if (forma() == u"02" && (branco(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")) || branco(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"))))
            logItem(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
        if (formaEm({"01", "05"}) && agenciaContaEmBranco) logItem(agenciaContaCompleta);
        if (formaEm({"03", "07", "08"}) &&
            (branco(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")) || branco(QStringLiteral("CONTA_CORRENTE")) || branco(QStringLiteral("DIGITO_CONTA_CORRENTE"))))
            logItem(QStringLiteral("Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"));
        if (forma() == u"31" && bancoBradesco() && branco(QStringLiteral("CARTEIRA")))
            logItem(QStringLiteral("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"));
        if (forma() == u"31" && bancoBradesco() && branco(QStringLiteral("NOSSO_NUMERO")))
            logItem(QStringLiteral("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"));
        checaNumeroTitulo01();
        if (forma() == u"31") {
            const QString chave = item(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) != u"237"
                                           ? QStringLiteral("CAMPO_LIVRE")
                                           : QStringLiteral("NOSSO_NUMERO"));
            if (rtl::Trim(chave).size() <= 4 || branco(QStringLiteral("DIGITO_CODIGO_BARRA")) || branco(QStringLiteral("CODIGO_INDICE")))
                recusaCodigoBarras();
            if (branco(QStringLiteral("FATOR_VENCIMENTO")))
                logItem(QStringLiteral("O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"));
        }

        // What the layout cannot carry: a form without a detail, amounts below zero.
        if (!emBranco(forma()) && !kFormas.contains(forma()))
            logItem(QStringLiteral("Modalidade de pagamento ") + forma() +
                    QStringLiteral(" não é aceita pelo leiaute CNAB 500 deste banco!"));
        const Valores v = valores();
        checaValoresNaoNegativos({v.pagamento, v.acrescimos, v.descontos, v.documento,
                                  itemValor(QStringLiteral("VALOR_DOCUMENTO"))});
    }

    // ------------------------------------------------------------ records
    Registro cabecalho() const
    {
        Registro r(500);
        r.at(1).lit(QStringLiteral("0"))
         .at(2).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 8)
         .at(10).lit(QStringLiteral("2"))
         .at(11).num(fw::FormataNumero15(parametro(QStringLiteral("CNPJ_EMPRESA"))), 15)
         .at(26).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 40)
         .at(66).lit(QStringLiteral("20"))
         .at(68).lit(QStringLiteral("1"))
         .at(69).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 5)
         .at(74).lit(QStringLiteral("00000"))
         .at(79).num(aaaammdd(hoje()), 8)
         .at(87).hora(agora_)
         .at(93).brancos(5)
         .at(98).brancos(3)
         .at(101).brancos(5)
         .at(106).lit(QStringLiteral("0"))
         .at(107).brancos(74)
         .at(181).brancos(80)
         .at(261).brancos(234)
         .at(495).lit(QStringLiteral("000001"));
        return r;
    }

    // Columns 99-119: the supplier's agency and account.
    void agenciaConta(Registro& r) const
    {
        if (formaEm({"01", "03", "05", "07", "08"}) || (forma() == u"31" && bancoBradesco())) {
            r.at(99).num(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5)
             .at(104).alfa(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1)
             .at(105).num(item(QStringLiteral("CONTA_CORRENTE")), 13)
             .at(118).alfaPrim(rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE"))) + QStringLiteral("  "), 2);
        } else if (forma() == u"02") {
            r.at(99).num(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5)
             .at(104).num(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1)
             .at(105).zeros(13)
             .at(118).brancos(2);
        } else {
            r.at(99).zeros(5)
             .at(104).brancos(1)
             .at(105).zeros(13)
             .at(118).brancos(2);
        }
    }

    // Columns 374-413: what the form of payment adds.
    void informacaoComplementar(Registro& r) const
    {
        r.at(374);
        if (formaEm({"02"})) {
            r.nomeLimpo(item(QStringLiteral("INSTRUCAO")), 40);
        } else if (formaEm({"03", "07", "08"})) {
            r.alfa(rtl::UpperCase(Primeiros(fw::RemoveAcentos(item(QStringLiteral("CAMPO_LIVRE"))), 1)), 1)
             .at(375).lit(QStringLiteral("000000"))
             .at(381).num(item(QStringLiteral("FINALIDADE_DOC")), 2)
             .at(383).num(item(QStringLiteral("TIPO_CONTA_TITULO_PAGAR")), 2)
             .at(385).brancos(29);
        } else if (forma() == u"31") {
            r.alfa(rtl::UpperCase(Primeiros(item(QStringLiteral("CAMPO_LIVRE")), 25)), 25)
             .at(399).alfaPrim(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1)
             .at(400).alfaPrim(item(QStringLiteral("CODIGO_INDICE")), 1)
             .at(401).brancos(13);
        } else if (forma() == u"30" && !bancoBradesco()) {
            r.nomeLimpo(item(QStringLiteral("CAMPO_LIVRE")), 25)
             .at(399).alfaPrim(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1)
             .at(400).alfaPrim(item(QStringLiteral("MOEDA")), 1)
             .at(401).alfa(item(QStringLiteral("RECONHECIMENTO_DIVIDA")), 2)
             .at(403).alfa(item(QStringLiteral("CODIGO_MOTIVO_ALEGACAO")), 4)
             .at(407).brancos(7);
        } else {
            r.brancos(40);     // "01", "05", and "30" of Bradesco itself
        }
    }

    Registro detalhe(const Valores& v) const
    {
        const bool favNulo = itemVariante(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")).isNullOrEmpty();
        const QString inscricao =
            TipoPessoa(item(favNulo ? QStringLiteral("TIPO_PESSOA") : QStringLiteral("TIPO_PESSOA_FAVORECIDO")));
        const QString documento =
            inscricao == u"2"
                ? fw::FormataNumero15(item(favNulo ? QStringLiteral("CGC_FORNECEDOR") : QStringLiteral("CNPJ_FAVORECIDO")))
                : item(favNulo ? QStringLiteral("CPF_FORNECEDOR") : QStringLiteral("CPF_FAVORECIDO"));
        const bool transferencia = item(QStringLiteral("TIPO")) == u"T";
        const bool boletoBradesco = forma() == u"31" && bancoBradesco();
        const rtl::Currency zero;
        const QString tipoDocumento = item(QStringLiteral("TIPO_DOCUMENTO"));
        const bool tituloNumerico = forma() == u"01" && (tipoDocumento == u"01" || tipoDocumento == u"03");
        // The discount date, or the due date for a title with discounts and no discount date.
        const QString dataDesconto =
            itemVariante(QStringLiteral("DATA_DESCONTO")).isNullOrEmpty() && v.descontos != zero
                ? item(QStringLiteral("DATA_VENCIMENTO"))
                : item(QStringLiteral("DATA_DESCONTO"));

        Registro r(500);
        r.at(1).lit(QStringLiteral("1"))
         .at(2).lit(inscricao)
         .at(3).num(documento, 15)
         .at(18).nome(item(favNulo ? QStringLiteral("RAZAO_SOCIAL_FORNECEDOR") : QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(48).alfa(favNulo ? CampoNomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 40) : QString(), 40)
         .at(88).num(favNulo ? Primeiros(fw::FormataNumero8(item(QStringLiteral("CEP_FORNECEDOR"))), 8)
                             : QStringLiteral("00000000"),
                     8)
         .at(96).num(formaEm({"01", "02", "05"}) ? QStringLiteral("237") : item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3);
        agenciaConta(r);
        r.at(120).alfa(forma() == u"30" ? rtl::Trim(item(QStringLiteral("CODIGO_RASTREAMENTO")))
                                       : rtl::Trim(item(QStringLiteral("TIPO")) + item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))),
                       16)
         .at(136).num(boletoBradesco ? item(QStringLiteral("CARTEIRA")) : QStringLiteral("000"), 3)
         .at(139).num(boletoBradesco ? item(QStringLiteral("NOSSO_NUMERO")) : QStringLiteral("000000000000"), 12)
         .at(151).brancos(15)
         .at(166).num(item(QStringLiteral("DATA_VENCIMENTO")), 8)
         .at(174).num(item(QStringLiteral("DATA_EMISSAO")), 8)
         .at(182).num(dataDesconto, 8)
         .at(190).lit(QStringLiteral("0"))
         .at(191).num(forma() == u"31" ? item(QStringLiteral("FATOR_VENCIMENTO")) : QStringLiteral("0000"), 4)
         .at(195).valor(transferencia ? zero
                                      : forma() == u"31" ? itemValor(QStringLiteral("VALOR_DOCUMENTO")) : v.documento,
                        10)
         .at(205).valor(v.pagamento, 15)
         .at(220).valor(v.descontos != zero ? v.descontos : zero, 15)
         .at(235).valor(v.descontos == zero && v.acrescimos != zero ? v.acrescimos : zero, 15)
         .at(250).num(transferencia ? QStringLiteral("01") : forma() != u"01" ? QStringLiteral("04") : tipoDocumento, 2)
         .at(252).num(tituloNumerico ? fw::RemoveAcentos(numeroTituloLimpo()) : QStringLiteral("0000000000"), 10)
         .at(262).brancos(2)
         .at(264).num(forma(), 2)
         .at(266).num(aaaammdd(dataPagamento()), 8)
         .at(274).brancos(3)
         .at(277).lit(QStringLiteral("01"))
         .at(279).brancos(10)
         .at(289).lit(forma() == u"30" ? QStringLiteral("5") : QStringLiteral("0"))
         .at(290).lit(QStringLiteral("00"))
         .at(292).alfa(item(QStringLiteral("HORA_CONSULTA_SALDO")), 4)
         .at(296).brancos(15)
         .at(311).brancos(15)
         .at(326).brancos(6)
         .at(332).brancos(40)
         .at(372).brancos(1)
         .at(373).brancos(1);
        informacaoComplementar(r);
        r.at(414).lit(QStringLiteral("00"))
         .at(416).alfa(rtl::Trim(fw::RemoveAcentos(item(QStringLiteral("NUMERO_TITULO")))), 35)
         .at(451).brancos(22)
         .at(473).lit(item(QStringLiteral("ORIGEM")) == u"L" ? QStringLiteral("00298") : QStringLiteral("00000"))
         .at(478).brancos(1)
         .at(479).num(formaEm({"01", "05"}) ? item(QStringLiteral("TIPO_CONTA")) : QStringLiteral("0"), 1)
         .at(480).num(parametro(QStringLiteral("CONTA_COMPLEMENTAR")), 7)
         .at(487).brancos(8)
         .at(495).contador(sequencia_, 6);
        return r;
    }

    Registro trailer() const
    {
        Registro r(500);
        r.at(1).lit(QStringLiteral("9"))
         .at(2).contador(sequencia_, 6)
         .at(8).valor(totalGerado_, 17)
         .at(25).brancos(470)
         .at(495).contador(Estado().QtdeDetalhes + 2, 6);
        return r;
    }

    void escreveRegistros() override
    {
        gravaLinha(cabecalho());
        sequencia_ = 1;
        totalGerado_ = {};
        senha().ValorTotalGerado = 0;
        EstadoRemessa& estado = Estado();
        estado.QtdeDetalhes = 0;

        db::Query& q = itens();
        q.First();
        senha().ValorTotalPagar = q.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat();
        for (; !q.Eof(); q.Next()) {
            ++sequencia_;
            const Valores v = valores();
            gravaLinha(detalhe(v));
            totalGerado_ += v.pagamento;
            senha().ValorTotalGerado = totalGerado_.toDouble();
            estado.QtdeDetalhes += 1;
        }
        ++sequencia_;
        gravaLinha(trailer());
    }

private:
    int sequencia_ = 0;
    rtl::Currency totalGerado_;
};

}  // namespace

void GeraPagamentoEletronicoBradesco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorBradesco(ctx, janela, senha).Executa();
}

}  // namespace pagfor
