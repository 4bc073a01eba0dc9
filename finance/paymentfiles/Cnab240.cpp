#include "finance/paymentfiles/Cnab240.h"

#include "db/Query.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Text.h"

namespace pagfor {

rtl::Currency EscritorCnab240::valorLote() const { return itemValor(QStringLiteral("VALOR_BRUTO")); }

QString EscritorCnab240::lote(const QString& campo) const
{
    db::Query& q = janela().Q_Lote;
    return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString() : QString();
}

QString EscritorCnab240::chaveEmpresa() const
{
    return rtl::Trim(item(QStringLiteral("TIPO")) + item(QStringLiteral("SEQUENCIAL_ITEM_PAGAMENTO")));
}

Registro EscritorCnab240::inicioSegmento(const QString& banco) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(QStringLiteral("NUMERO_LOTE")).toLongLong(), 4)
     .at(8).lit(QStringLiteral("3"))
     .at(9).contador(sequencia_, 5);
    return r;
}

void EscritorCnab240::contaEmpresa(Registro& r) const
{
    const QString digitoConta = parametro(QStringLiteral("DIGITO_CONTA"));
    r.at(53).numPrim(parametro(QStringLiteral("CODIGO_AGENCIA")), 5)
     .at(58).alfaPrim(parametro(QStringLiteral("DIGITO_AGENCIA")), 1)
     .at(59).numPrim(parametro(QStringLiteral("NUMERO_CONTA")), 12)
     .at(71).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 1, 1)), 1)
     .at(72).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 2, 1)), 1);
}

void EscritorCnab240::contaFavorecido(Registro& r) const
{
    const QString digitoConta = rtl::Trim(item(QStringLiteral("DIGITO_CONTA_CORRENTE")));
    r.at(21).num(item(QStringLiteral("CODIGO_BANCO_FORNECEDOR")), 3)
     .at(24).num(item(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")), 5)
     .at(29).alfaPrim(item(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR")), 1)
     .at(30).num(item(QStringLiteral("CONTA_CORRENTE")), 12)
     .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
     .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1);
}

void EscritorCnab240::enderecoEmpresaLote(Registro& r, const QString& numero) const
{
    r.at(103).brancos(40)
     .at(143).nome(parametro(QStringLiteral("ENDERECO")), 30)
     .at(173).alfa(numero, 5)
     .at(178).brancos(15)
     .at(193).nome(parametro(QStringLiteral("CIDADE")), 20)
     .at(213).num(parametro(QStringLiteral("CEP")), 5)
     .at(218).num(parametro(QStringLiteral("COMPLEMENTO_CEP")), 3)
     .at(221).nome(parametro(QStringLiteral("UF")), 2);
}

Registro EscritorCnab240::inicioCabecalhoArquivoCnab(const QString& banco) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).lit(QStringLiteral("0000"))
     .at(8).lit(QStringLiteral("0"))
     .at(9).brancos(9);
    return r;
}

Registro EscritorCnab240::inicioCabecalhoLoteCnab(const QString& banco, const QString& finalidade,
                                                  const QString& modalidade, const QString& versao) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(QStringLiteral("NUMERO_LOTE")).toLongLong(), 4)
     .at(8).lit(QStringLiteral("1"))
     .at(9).lit(QStringLiteral("C"))
     .at(10).num(finalidade, 2)
     .at(12).num(modalidade, 2)
     .at(14).campo(versao, 3)
     .at(17).brancos(1);
    return r;
}

Registro EscritorCnab240::cabecaTrailerLote(const QString& banco) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(QStringLiteral("NUMERO_LOTE")).toLongLong(), 4)
     .at(8).lit(QStringLiteral("5"))
     .at(9).brancos(9)
     .at(18).contador(qtdeLote_, 6);
    return r;
}

Registro EscritorCnab240::inicioTrailerLote(const QString& banco) const
{
    Registro r = cabecaTrailerLote(banco);
    r.at(24).valor(somaLote_, 18)
     .at(42).zeros(18);
    return r;
}

Registro EscritorCnab240::trailerArquivoCnab(const QString& banco, ContasTrailer contas) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).lit(QStringLiteral("9999"))
     .at(8).lit(QStringLiteral("9"))
     .at(9).brancos(9)
     .at(18).contador(lote(QStringLiteral("QTDE_LOTES")).toLongLong(), 6)
     .at(24).contador(int64_t(senha().QtdeRegistros) + 1, 6);
    if (contas == ContasTrailer::Zeros) r.at(30).lit(QStringLiteral("000000")).at(36).brancos(205);
    else r.at(30).brancos(211);
    return r;
}

Registro EscritorCnab240::inicioSegmentoB(const QString& banco, const QString& campo15) const
{
    Registro r = inicioSegmento(banco);
    r.at(14).lit(QStringLiteral("B"))
     .at(15).alfa(campo15, 3)
     .at(18).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
     .at(19).digitos(item(QStringLiteral("CNPJ_FAVORECIDO")), 14);
    return r;
}

void EscritorCnab240::enderecoFavorecido(Registro& r) const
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

void EscritorCnab240::valoresTituloB(Registro& r) const
{
    r.at(128).num(item(QStringLiteral("DATA_VENCIMENTO_SEM_FORMATO")), 8)
     .at(136).valor(valores_.valor, 15)
     .at(151).valor(itemValor(QStringLiteral("ABATIMENTO")), 15)
     .at(166).valor(valores_.descontos, 15)
     .at(181).valor(itemValor(QStringLiteral("VALOR_MORA")), 15)
     .at(196).zeros(15);
}

Registro EscritorCnab240::segmentoO(const QString& banco, const QString& chave, const QString& vencimento,
                                    const QString& pagamento, rtl::Currency valor) const
{
    Registro r = inicioSegmento(banco);
    r.at(14).lit(QStringLiteral("O"))
     .at(15).lit(QStringLiteral("0"))
     .at(16).lit(QStringLiteral("00"))
     .at(18).nomeLimpo(item(QStringLiteral("CODIGO_BARRA_BOLETO")), 44)
     .at(62).nome(item(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")), 30)
     .at(92).campo(vencimento, 8)
     .at(100).campo(pagamento, 8)
     .at(108).valor(valor, 15)
     .at(123).campo(chave, 20)
     .at(143).alfaPrim(item(QStringLiteral("NOSSO_NUMERO")), 20)
     .at(163).brancos(78);
    return r;
}

Registro EscritorCnab240::segmentoW(const QString& banco) const
{
    Registro r = inicioSegmento(banco);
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

Registro EscritorCnab240::inicioSegmentoJ52(const QString& banco, const QString& movimento) const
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

void EscritorCnab240::fimJ52Sacador(Registro& r) const
{
    r.at(132).tipoPessoa(item(QStringLiteral("TIPO_PESSOA_SACADOR")))
     .at(133).digitos(item(QStringLiteral("CNPJ_CPF_SACADOR")), 15)
     .at(148).nomeLimpo(item(QStringLiteral("RAZAO_SOCIAL_SACADOR")), 40)
     .at(188).brancos(53);
}

void EscritorCnab240::tributoDarf(Registro& r, rtl::Currency valor, rtl::Currency multa, rtl::Currency juros,
                                  const QString& vencimento) const
{
    r.at(160).valor(valor, 15)
     .at(175).valor(multa, 15)
     .at(190).valor(juros, 15)
     .at(205).num(vencimento, 8)
     .at(213).brancos(18);
}

void EscritorCnab240::tributoGps(Registro& r, rtl::Currency valor, rtl::Currency outras) const
{
    r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 6)
     .at(141).valor(valor, 15)
     .at(156).valor(outras, 15)
     .at(171).zeros(15)
     .at(186).brancos(45);
}

void EscritorCnab240::tributoDarfSimples(Registro& r, const QString& percentual, rtl::Currency valor,
                                         rtl::Currency multa, rtl::Currency juros) const
{
    r.at(143).valor(itemValor(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA")), 15)
     .at(158).campo(percentual, 7)
     .at(165).valor(valor, 15)
     .at(180).valor(multa, 15)
     .at(195).valor(juros, 15)
     .at(210).brancos(21);
}

void EscritorCnab240::tributoGare(Registro& r, const QString& vencimento, rtl::Currency valor, rtl::Currency juros,
                                  rtl::Currency multa) const
{
    r.at(135).num(vencimento, 8)
     .at(143).digitos(item(QStringLiteral("INSCRICAO_ESTADUAL_TRIBUTO")), 12)
     .at(155).digitos(item(QStringLiteral("CODIGO_DIVIDA_ATIVA")), 13)
     .at(168).numPrim(item(QStringLiteral("EXERCICIO")), 6)
     .at(174).digitos(item(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO")), 13)
     .at(187).valor(valor, 15)
     .at(202).valor(juros, 14)
     .at(216).valor(multa, 14)
     .at(230).brancos(1);
}

void EscritorCnab240::tributoVeiculo(Registro& r, const QString& opcao162, const QString& opcao163) const
{
    r.at(135).numPrim(item(QStringLiteral("EXERCICIO")), 4)
     .at(139).digitos(item(QStringLiteral("RENAVAM")), 9)
     .at(148).alfaPrim(item(QStringLiteral("UNIDADE_FEDERATIVA")), 2)
     .at(150).digitos(item(QStringLiteral("CODIGO_MUNICIPIO")), 5)
     .at(155).digitos(item(QStringLiteral("PLACA")), 7)
     .at(162).alfaPrim(opcao162, 1)
     .at(163).alfa(opcao163, 1);
}

void EscritorCnab240::gravaSegmentoSeguinte(const std::function<Registro()>& segmento)
{
    ++sequencia_;
    gravaLinha(segmento());
    contaDetalhe();
    ++qtdeLote_;
}

ValoresItem EscritorCnab240::valoresSomaSimples() const
{
    ValoresItem v;
    v.valor = itemValor(QStringLiteral("VALOR_BRUTO"));
    if (item(QStringLiteral("TIPO")) != u"D") return v;

    v.acrescimos = itemValor(QStringLiteral("MULTA")) + itemValor(QStringLiteral("TAXA_BOLETO")) +
                   itemValor(QStringLiteral("DESPESAS")) + itemValor(QStringLiteral("VALOR_MORA"));

    const rtl::TDateTime pagamento = rtl::DateOf(dataPagamento());
    v.descontos = itemValor(QStringLiteral("ABATIMENTO"));
    if (rtl::DateOf(itemData(QStringLiteral("DATA_DESCONTO1"))) >= pagamento) {
        const rtl::Currency desconto = itemValor(QStringLiteral("DESCONTO"));
        v.descontos += item(QStringLiteral("TIPO_DESCONTO")) != u"P" ? desconto
                                                                    : v.valor.mulRounded(desconto.toDouble() / 100.0);
    }
    const rtl::TDateTime vencimento = rtl::DateOf(itemData(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")));
    if (vencimento >= pagamento && vencimento > hoje())
        v.descontos += itemValor(QStringLiteral("DESCONTO_DIARIO")) * int64_t(vencimento - hoje());
    return v;
}

// The batch number has four digits.
void EscritorCnab240::checaContadoresDoLeiaute()
{
    db::Query& lotes = janela().Q_Lote;
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .setValue(janela().Q_Pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).Value());
    lotes.Open();
    const int64_t quantidade = lotes.IsEmpty() ? 0 : lote(QStringLiteral("QTDE_LOTES")).toLongLong();
    lotes.Close();
    if (quantidade > 9999) recusaEstouro(4);
}

void EscritorCnab240::escreveRegistros()
{
    // The host's dataset is left as the validation read it, whatever happens.
    struct Todos {
        EscritorCnab240& e;
        ~Todos()
        {
            try {
                e.mostraTodosItens();
            } catch (...) {
            }
        }
    } todos{*this};
    if (cabecalhoNaAbertura()) gravaControle(cabecalhoArquivo());
    db::Query& lotes = janela().Q_Lote;
    lotes.Close();
    lotes.ParamByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))
        .setValue(janela().Q_Pagamento.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO")).Value());
    lotes.Open();
    qtdeLote_ = 1;
    somaLote_ = {};

    bool primeiro = !cabecalhoNaAbertura();
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (primeiro) {
            gravaControle(cabecalhoArquivo());
            primeiro = false;
        }
        gravaControle(cabecalhoLote());
        ++qtdeLote_;

        selecionaLote(lote(QStringLiteral("FINALIDADE_DOC")), modalidadeLote());
        sequencia_ = 0;
        db::Query& itensLote = itens();
        for (itensLote.First(); !itensLote.Eof(); itensLote.Next()) {
            ++sequencia_;
            valores_ = valoresItem();
            registrosItem();
            contaDetalhe();
            ++qtdeLote_;
            somaLote_ += valorLote();
        }

        gravaControle(trailerLote());
        qtdeLote_ = 1;
        somaLote_ = {};
    }
    gravaControle(trailerArquivo());
}

// The items were read once, for the validation; a batch is the rows of its
// service type and modality among them, in the same order. A null on
// either side matches nothing, as in SQL.
void EscritorCnab240::selecionaLote(const QString& finalidade, const QString& modalidade)
{
    mostraTodosItens();
    db::Query& q = itens();
    db::Field* campoFinalidade = q.FindField(QStringLiteral("FINALIDADE_DOC"));
    db::Field* campoModalidade = q.FindField(QStringLiteral("MODALIDADE_PAGAMENTO"));
    q.OnFilterRecord = [=](db::DataSet&, bool& aceita) {
        aceita = !finalidade.isEmpty() && !modalidade.isEmpty() && campoFinalidade && campoModalidade &&
                 !campoFinalidade->IsNull() && !campoModalidade->IsNull() &&
                 campoFinalidade->AsString() == finalidade && campoModalidade->AsString() == modalidade;
    };
    q.setFiltered(true);
}

void EscritorCnab240::mostraTodosItens()
{
    db::Query& q = itens();
    q.setFiltered(false);
    q.OnFilterRecord = nullptr;
}

}  // namespace pagfor
