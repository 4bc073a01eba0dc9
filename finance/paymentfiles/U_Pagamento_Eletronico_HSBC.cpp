#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

namespace pagfor {

namespace {

const QString kBanco = QStringLiteral("399");
const QString kModalidade = QStringLiteral("MODALIDADE_PAGAMENTO");
const QString kVerifiqueConta =
    QStringLiteral("Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!");

int comoNumero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

// The last 14 digits of a CNPJ or CPF (characters 2-15 of its 15 digits).
QString ultimos14(const QString& documento) { return rtl::Copy(fw::FormataNumero15(documento), 2, 14); }

bool boleto(const QString& modalidade) { return modalidade == u"30" || modalidade == u"31"; }

class EscritorHSBC : public EscritorCnab240 {
public:
    EscritorHSBC(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.tagPrograma = QStringLiteral("/*PRG #7325*/");
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = item(kModalidade);
        const int bancoFornecedor = comoNumero(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")));
        const QString agencia = item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
        const QString conta = item(QStringLiteral("CONTA_CORRENTE"));
        const QString digitoConta = item(QStringLiteral("DIGITO_CONTA_CORRENTE"));

        checaTituloLiquidado();
        checaCnpjCpf();
        checaModalidadeEmBranco();
        static const QStringList comBanco = {"01", "02", "03", "05", "07", "30", "31", "34"};
        if (comBanco.contains(m) && emBranco(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))))
            logItem(QStringLiteral("Código banco fornecedor incorreto!"));
        if ((m == u"01" || boleto(m)) && bancoFornecedor == 399 &&
            (agencia.isEmpty() || emBranco(conta) || digitoConta.isEmpty()))
            logItem(kVerifiqueConta);
        if (m == u"02" && emBranco(agencia)) logItem(QStringLiteral("Verifique a Agencia e dígito da Agência!"));
        if (m == u"03" && (emBranco(agencia) || emBranco(conta) || digitoConta.isEmpty())) logItem(kVerifiqueConta);
        if (boleto(m) && bancoFornecedor == 399 && emBranco(item(QStringLiteral("CARTEIRA"))))
            logItem(QStringLiteral("O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 30 ou 31!"));
        if (m == u"03" && bancoFornecedor == 399 && comoNumero(item(QStringLiteral("FINALIDADE_DOC"))) != 50 &&
            emBranco(item(QStringLiteral("NOSSO_NUMERO"))))
            logItem(QStringLiteral("O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"));

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        const rtl::Currency bruto = itemValor(QStringLiteral("VALOR_BRUTO"));
        const rtl::Currency valor = boleto(m) ? bruto - a.acrescimos() + a.reducoes() : bruto - a.acrescimos();
        checaValoresNaoNegativos({bruto, a.acrescimos(), a.reducoes(), valor, itemValor(QStringLiteral("VALOR_DOCUMENTO"))});
        // Without its check digit the bar code of segment J is one short.
        if (boleto(m) && emBranco(item(QStringLiteral("DIGITO_CODIGO_BARRA")))) recusaCodigoBarras();
    }

    // ------------------------------------------------------------ amounts
    rtl::Currency valorCredito() const { return itemValor(QStringLiteral("VALOR_BRUTO")) - ajustes_.acrescimos(); }
    rtl::Currency valorBoleto() const { return valorCredito() + ajustes_.reducoes(); }
    rtl::Currency descontoBoleto() const
    {
        return ajustes_.reducoes() > rtl::Currency() ? ajustes_.reducoes() : rtl::Currency();
    }
    rtl::Currency acrescimoBoleto() const
    {
        return ajustes_.reducoes() <= rtl::Currency() && ajustes_.acrescimos() > rtl::Currency() ? ajustes_.acrescimos()
                                                                                                 : rtl::Currency();
    }


    rtl::Currency valorLote() const override { return boleto(modalidadeLote()) ? valorBoleto() : valorCredito(); }
    bool cabecalhoNaAbertura() const override { return true; }

    // ------------------------------------------------------------ records
    // Positions 18-72 of the file and batch headers; the batch header
    // keeps only the first character of the account digit.
    enum class DigitoConta { Inteiro, Primeiro };
    void empresa(Registro& r, DigitoConta forma) const
    {
        const QString digito = rtl::UpperCase(parametro(QStringLiteral("DIGITO_CONTA_HSBC")));
        r.at(18).lit(QStringLiteral("2"))
         .at(19).num(ultimos14(parametro(QStringLiteral("CNPJ_EMPRESA"))), 14)
         .at(33).num(parametro(QStringLiteral("IDENTIFICACAO_EMPRESA")), 6)
         .at(39).brancos(14)
         .at(53).num(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
         .at(58).brancos(1)
         .at(59).num(parametro(QStringLiteral("NUMERO_CONTA_HSBC")), 12)
         .at(71).alfa(forma == DigitoConta::Primeiro ? Primeiros(digito, 1) : digito, 1)
         .at(72).brancos(1)
         .at(73).nome(parametro(QStringLiteral("RAZAO_SOCIAL_EMPRESA")), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
        empresa(r, DigitoConta::Inteiro);
        r.at(103).nome(parametro(QStringLiteral("BANCO")), 30)
         .at(133).brancos(10)
         .at(143).lit(QStringLiteral("1"))
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(QStringLiteral("NUMERO_PAGAMENTO")), 6)
         .at(164).lit(QStringLiteral("020"))
         .at(167).lit(QStringLiteral("01600"))
         .at(172).lit(QStringLiteral("CPG"))
         .at(175).lit(QStringLiteral("Y2K"))
         .at(178).brancos(3)
         .at(181).brancos(11)
         .at(192).brancos(49);
        return r;
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        Registro r = inicioCabecalhoLoteCnab(kBanco, boleto(m) ? QStringLiteral("01") : lote(QStringLiteral("FINALIDADE_DOC")), m, QStringLiteral("020"));
        empresa(r, DigitoConta::Primeiro);
        enderecoEmpresaLote(r);
        r.at(223).lit(QStringLiteral("N"))
         .at(224).brancos(17);
        return r;
    }

    void registrosItem() override
    {
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        if (boleto(modalidadeLote())) {
            gravaSegmento(segmentoJ());
        } else {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            if (item(kModalidade) == u"34") gravaSegmentoSeguinte([this] { return segmentoD(); });
        }
        senha().ValorTotalGerado += itemValor(QStringLiteral("VALOR_BRUTO")).toDouble();
    }

    Registro inicio(const QString& segmento) const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento);
        return r;
    }

    Registro segmentoA() const
    {
        const QString m = item(kModalidade);
        QString agencia = CompletaZerosEsquerda(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5);
        if (m == u"05" || m == u"07" || m == u"34") agencia = QStringLiteral("00000");
        QString conta = CompletaZerosEsquerda(item(QStringLiteral("CONTA_CORRENTE_HSBC")), 12);
        QString digito = Primeiros(rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE_HSBC"))), 1);
        if (m == u"02" || m == u"34") {
            conta = QString(12, u'0');
            digito = QStringLiteral("0");
        } else if (m == u"07") {
            conta = QString(12, u'1');
            digito = QStringLiteral("1");
        }
        Registro r = inicio(QStringLiteral("A"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).nome(item(QStringLiteral("CODIGO_COMPENSACAO")), 3)
         .at(21).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
         .at(24).campo(agencia, 5)
         .at(29).brancos(1)
         .at(30).campo(conta, 12)
         .at(42).alfa(digito, 1)
         .at(43).brancos(1)
         .at(44).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(74).alfa(rtl::Trim(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO"))), 16)
         .at(90).brancos(4)
         .at(94).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
         .at(102).lit(QStringLiteral("R$ "))
         .at(105).brancos(17)
         .at(122).valor(valorCredito(), 13)
         .at(135).lit(QStringLiteral("N"))
         .at(136).brancos(30)
         .at(166).brancos(12)
         .at(178).brancos(40)
         .at(218).brancos(12)
         .at(230).lit(QStringLiteral("0"))
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        const QString cep = rtl::UpperCase(item(QStringLiteral("CEP_FORNECEDOR")));
        Registro r = inicio(QStringLiteral("B"));
        r.at(15).brancos(3)
         .at(18).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
         .at(19).num(ultimos14(item(QStringLiteral("CNPJ_FAVORECIDO"))), 14)
         .at(33).nomeLimpo(item(QStringLiteral("ENDERECO_FORNECEDOR")), 30)
         .at(63).brancos(5)
         .at(68).brancos(15)
         .at(83).nomeLimpo(item(QStringLiteral("BAIRRO_FORNECEDOR")), 15)
         .at(98).nomeLimpo(item(QStringLiteral("CIDADE_FORNECEDOR")), 20)
         .at(118).alfa(rtl::Copy(cep, 1, 5), 5)
         .at(123).alfa(rtl::Copy(cep, 7, 3), 3)
         .at(126).alfa(rtl::UpperCase(item(QStringLiteral("UF_FORNECEDOR"))), 2)
         .at(128).brancos(113);
        return r;
    }

    // Social-security payment: the contributor, the parameter and the period.
    Registro segmentoD() const
    {
        Registro r = inicio(QStringLiteral("D"));
        r.at(15).brancos(25)
         .at(40).num(ultimos14(item(QStringLiteral("CNPJ_FAVORECIDO"))), 14)
         .at(54).num(item(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")), 4)
         .at(58).num(rtl::Copy(item(QStringLiteral("DATA_VENCIMENTO")), 3, 6), 6)
         .at(64).valor(valorCredito(), 15)
         .at(79).zeros(15)
         .at(94).valor(ajustes_.acrescimos(), 15)
         .at(109).brancos(132);
        return r;
    }

    Registro segmentoJ() const
    {
        Registro r = inicio(QStringLiteral("J"));
        r.at(15).lit(QStringLiteral("0"))
         .at(16).lit(QStringLiteral("00"))
         .at(18).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
         .at(21).lit(QStringLiteral("9"))
         .at(22).campo(Primeiros(item(QStringLiteral("DIGITO_CODIGO_BARRA")), 1), 1)
         .at(23).num(item(QStringLiteral("FATOR_VENCIMENTO")), 4)
         .at(27).valor(itemValor(QStringLiteral("VALOR_DOCUMENTO")), 10)
         .at(37).alfa(rtl::UpperCase(fw::RemoveAcentos(item(QStringLiteral("CAMPO_LIVRE")))), 25)
         .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
         .at(92).num(item(QStringLiteral("DATA_VENCIMENTO")), 8)
         .at(100).brancos(2)
         .at(102).valor(valorBoleto(), 13)
         .at(115).brancos(2)
         .at(117).valor(descontoBoleto(), 13)
         .at(130).brancos(2)
         .at(132).valor(acrescimoBoleto(), 13)
         .at(145).data(dataPagamento())
         .at(153).brancos(2)
         .at(155).valor(itemValor(QStringLiteral("VALOR_DOCUMENTO")), 13)
         .at(168).brancos(2)
         .at(170).zeros(13)
         .at(183).nome(Primeiros(item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")), 20), 20)
         .at(203).brancos(20)
         .at(223).brancos(2)
         .at(225).lit(QStringLiteral("N"))
         .at(226).brancos(15);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = cabecaTrailerLote(kBanco);
        r.at(24).brancos(3)
         .at(27).valor(somaLote_, 15);
        if (boleto(modalidadeLote()))
            r.at(42).brancos(1).at(43).zeros(15).at(58).brancos(183);
        else
            r.at(42).brancos(199);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(kBanco, ContasTrailer::Brancos);
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoHSBC(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorHSBC(ctx, janela, senha).Executa();
}

}  // namespace pagfor
