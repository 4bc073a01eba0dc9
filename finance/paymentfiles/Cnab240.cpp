/*
 * Writes a payment file as a file header, a run of batches and a file trailer, in fixed-width
 * records. escreveRegistros drives it: for each row of Q_Lote it writes the batch header, filters
 * the items already read down to that batch, lets the bank's subclass write each item's records,
 * and closes with the batch trailer. The other methods fill in the stretches of a record that
 * banks share, at 1-based positions, and the subclass completes them. They read the running
 * sequence, count, sum and item amounts from members, so they give correct records only when
 * called from within that loop.
 */
#include "finance/paymentfiles/Cnab240.h"

#include "db/Query.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Decimal.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

// The default adds the gross amount, leaving out surcharges and discounts; a bank whose trailer
// sums something else overrides this.
rtl::Currency EscritorCnab240::valorLote() const { return itemValor(u"VALOR_BRUTO"_s); }

QString EscritorCnab240::lote(const QString& campo) const
{
    // A closed or empty query gives an empty text instead of an error, and the counters built from
    // it then become 0.
    db::Query& q = janela().Q_Lote;
    return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString() : QString();
}

QString EscritorCnab240::chaveEmpresa() const
{
    // An item of type "D" with key 123 gives "D123". Only the outer blanks of the joined text are
    // trimmed.
    return rtl::Trim(item(u"TIPO"_s) + item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s));
}

Registro EscritorCnab240::inicioSegmento(const QString& banco) const
{
    // Reads sequencia_ at the moment of the call, so the sequence must already have been raised
    // for the record being built.
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(u"NUMERO_LOTE"_s).toLongLong(), 4)
     .at(8).lit(u"3"_s)
     .at(9).contador(sequencia_, 5);
    return r;
}

void EscritorCnab240::contaEmpresa(Registro& r) const
{
    // The account digit may have two characters, one for each of positions 71 and 72: "X7" puts X
    // in 71 and 7 in 72, while a single digit leaves an empty text for 72.
    const QString digitoConta = parametro(u"DIGITO_CONTA"_s);
    r.at(53).numPrim(parametro(u"CODIGO_AGENCIA"_s), 5)
     .at(58).alfaPrim(parametro(u"DIGITO_AGENCIA"_s), 1)
     .at(59).numPrim(parametro(u"NUMERO_CONTA"_s), 12)
     .at(71).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 1, 1)), 1)
     .at(72).alfaPrim(rtl::UpperCase(rtl::Copy(digitoConta, 2, 1)), 1);
}

void EscritorCnab240::contaFavorecido(Registro& r) const
{
    // Trimmed before it is split, because a leading blank would take position 42 and push the real
    // digit into 43.
    const QString digitoConta = rtl::Trim(item(u"DIGITO_CONTA_CORRENTE"_s));
    r.at(21).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
     .at(24).num(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5)
     .at(29).alfaPrim(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1)
     .at(30).num(item(u"CONTA_CORRENTE"_s), 12)
     .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
     .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1);
}

void EscritorCnab240::enderecoEmpresaLote(Registro& r, const QString& numero) const
{
    r.at(103).brancos(40)
     .at(143).nome(parametro(u"ENDERECO"_s), 30)
     .at(173).alfa(numero, 5)
     .at(178).brancos(15)
     .at(193).nome(parametro(u"CIDADE"_s), 20)
     .at(213).num(parametro(u"CEP"_s), 5)
     .at(218).num(parametro(u"COMPLEMENTO_CEP"_s), 3)
     .at(221).nome(parametro(u"UF"_s), 2);
}

Registro EscritorCnab240::inicioCabecalhoArquivoCnab(const QString& banco) const
{
    // The batch number is a fixed 0000 and the record type 0, since this record stands outside the
    // batches; the file trailer uses 9999 and 9 in the same places.
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).lit(u"0000"_s)
     .at(8).lit(u"0"_s)
     .at(9).brancos(9);
    return r;
}

Registro EscritorCnab240::inicioCabecalhoLoteCnab(const QString& banco, const QString& finalidade,
                                                  const QString& modalidade, const QString& versao) const
{
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(u"NUMERO_LOTE"_s).toLongLong(), 4)
     .at(8).lit(u"1"_s)
     .at(9).lit(u"C"_s)
     .at(10).num(finalidade, 2)
     .at(12).num(modalidade, 2)
     .at(14).campo(versao, 3)
     .at(17).brancos(1);
    return r;
}

Registro EscritorCnab240::cabecaTrailerLote(const QString& banco) const
{
    // qtdeLote_ already includes this trailer because it starts at 1. A batch of two one-record
    // items goes 1, 2 after the header, then 3 and 4: header, two details and trailer.
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).contador(lote(u"NUMERO_LOTE"_s).toLongLong(), 4)
     .at(8).lit(u"5"_s)
     .at(9).brancos(9)
     .at(18).contador(qtdeLote_, 6);
    return r;
}

Registro EscritorCnab240::inicioTrailerLote(const QString& banco) const
{
    // The sum must still be that of the batch being closed; escreveRegistros clears it only after
    // the trailer is written.
    Registro r = cabecaTrailerLote(banco);
    r.at(24).valor(somaLote_, 18)
     .at(42).zeros(18);
    return r;
}

Registro EscritorCnab240::trailerArquivoCnab(const QString& banco, ContasTrailer contas) const
{
    // The number of batches is read from Q_Lote, so the query has to be open still. One is added
    // to the record count for this trailer, which is built before it is written. Both endings fill
    // the record to 240: 6 zeros and 205 blanks from 30, or 211 blanks.
    Registro r(politica_.larguraRegistro);
    r.at(1).num(banco, 3)
     .at(4).lit(u"9999"_s)
     .at(8).lit(u"9"_s)
     .at(9).brancos(9)
     .at(18).contador(lote(u"QTDE_LOTES"_s).toLongLong(), 6)
     .at(24).contador(int64_t(senha().QtdeRegistros) + 1, 6);
    if (contas == ContasTrailer::Zeros) r.at(30).lit(u"000000"_s).at(36).brancos(205);
    else r.at(30).brancos(211);
    return r;
}

Registro EscritorCnab240::inicioSegmentoB(const QString& banco, const QString& campo15) const
{
    Registro r = inicioSegmento(banco);
    r.at(14).lit(u"B"_s)
     .at(15).alfa(campo15, 3)
     .at(18).tipoPessoa(item(u"TIPO_PESSOA_FAVORECIDO"_s))
     .at(19).digitos(item(u"CNPJ_FAVORECIDO"_s), 14);
    return r;
}

void EscritorCnab240::enderecoFavorecido(Registro& r) const
{
    // The postal code is split by position: 01310100 gives 01310 at 118 and 100 at 123.
    const QString cep = fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s));
    r.at(33).nomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 30)
     .at(63).brancos(20)
     .at(83).nomeLimpo(item(u"BAIRRO_FORNECEDOR"_s), 15)
     .at(98).nomeLimpo(item(u"CIDADE_FORNECEDOR"_s), 20)
     .at(118).num(rtl::Copy(cep, 1, 5), 5)
     .at(123).alfa(rtl::Copy(cep, 6, 3), 3)
     .at(126).alfa(rtl::UpperCase(item(u"UF_FORNECEDOR"_s)), 2);
}

void EscritorCnab240::valoresTituloB(Registro& r) const
{
    // Gross and discounts come from valores_, which escreveRegistros works out before the item's
    // records are written; the other amounts are read from the item itself.
    r.at(128).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
     .at(136).valor(valores_.valor, 15)
     .at(151).valor(itemValor(u"ABATIMENTO"_s), 15)
     .at(166).valor(valores_.descontos, 15)
     .at(181).valor(itemValor(u"VALOR_MORA"_s), 15)
     .at(196).zeros(15);
}

Registro EscritorCnab240::segmentoO(const QString& banco, const QString& chave, const QString& vencimento,
                                    const QString& pagamento, rtl::Currency valor) const
{
    // Fills the whole record to position 240, so the caller has nothing to add. The amount is a
    // parameter because each bank decides which value counts as paid.
    Registro r = inicioSegmento(banco);
    r.at(14).lit(u"O"_s)
     .at(15).lit(u"0"_s)
     .at(16).lit(u"00"_s)
     .at(18).nomeLimpo(item(u"CODIGO_BARRA_BOLETO"_s), 44)
     .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
     .at(92).campo(vencimento, 8)
     .at(100).campo(pagamento, 8)
     .at(108).valor(valor, 15)
     .at(123).campo(chave, 20)
     .at(143).alfaPrim(item(u"NOSSO_NUMERO"_s), 20)
     .at(163).brancos(78);
    return r;
}

Registro EscritorCnab240::segmentoW(const QString& banco) const
{
    // Also complete to 240. As a further segment of an item it needs its own sequence number,
    // which gravaSegmentoSeguinte provides.
    Registro r = inicioSegmento(banco);
    r.at(14).lit(u"W"_s)
     .at(15).lit(u"1"_s)
     .at(16).lit(u"1"_s)
     .at(17).brancos(160)
     .at(177).lit(u"01"_s)
     .at(179).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 6)
     .at(185).alfaPrim(item(u"TIPO_CONTRIBUINTE"_s), 2)
     .at(187).alfaPrim(ApenasAlfanumericos(item(u"ID_CONTRIBUINTE"_s)), 14)
     .at(201).alfaPrim(item(u"ID_FGTS"_s), 16)
     .at(217).numPrim(item(u"NUMERO_LACRE_CONECT_SOCIAL"_s), 9)
     .at(226).numPrim(item(u"DIGITO_LACRE_CONECT_SOCIAL"_s), 2)
     .at(228).brancos(13);
    return r;
}

Registro EscritorCnab240::inicioSegmentoJ52(const QString& banco, const QString& movimento) const
{
    Registro r = inicioSegmento(banco);
    r.at(14).lit(u"J"_s)
     .at(15).brancos(1)
     .at(16).campo(movimento, 2)
     .at(18).lit(u"52"_s)
     .at(20).tipoPessoa(item(u"TIPO_PESSOA_PAGADOR"_s))
     .at(21).digitos(item(u"CNPJ_CPF_PAGADOR"_s), 15)
     .at(36).nomeLimpo(item(u"RAZAO_SOCIAL_PAGADOR"_s), 40)
     .at(76).tipoPessoa(item(u"TIPO_PESSOA_FAVORECIDO"_s))
     .at(77).digitos(item(u"CNPJ_FAVORECIDO"_s), 15)
     .at(92).nomeLimpo(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 40);
    return r;
}

void EscritorCnab240::fimJ52Sacador(Registro& r) const
{
    // Continues where inicioSegmentoJ52 stops, at 132, and fills the record to 240.
    r.at(132).tipoPessoa(item(u"TIPO_PESSOA_SACADOR"_s))
     .at(133).digitos(item(u"CNPJ_CPF_SACADOR"_s), 15)
     .at(148).nomeLimpo(item(u"RAZAO_SOCIAL_SACADOR"_s), 40)
     .at(188).brancos(53);
}

void EscritorCnab240::tributoDarf(Registro& r, rtl::Currency valor, rtl::Currency multa, rtl::Currency juros,
                                  const QString& vencimento) const
{
    // Fine comes before interest here, both in the parameters and in the record, while tributoGare
    // has interest first. The types are the same, so swapped arguments would compile and put the
    // amounts in each other's place.
    r.at(160).valor(valor, 15)
     .at(175).valor(multa, 15)
     .at(190).valor(juros, 15)
     .at(205).num(vencimento, 8)
     .at(213).brancos(18);
}

void EscritorCnab240::tributoGps(Registro& r, rtl::Currency valor, rtl::Currency outras) const
{
    // Like the other tribute parts that run to 230, it ends in blanks and leaves 231-240 to the
    // caller.
    r.at(135).numPrim(item(u"EXERCICIO"_s), 6)
     .at(141).valor(valor, 15)
     .at(156).valor(outras, 15)
     .at(171).zeros(15)
     .at(186).brancos(45);
}

void EscritorCnab240::tributoDarfSimples(Registro& r, const QString& percentual, rtl::Currency valor,
                                         rtl::Currency multa, rtl::Currency juros) const
{
    // The percentage arrives as ready text of 7 positions, because its calculation differs by
    // bank.
    r.at(143).valor(itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s), 15)
     .at(158).campo(percentual, 7)
     .at(165).valor(valor, 15)
     .at(180).valor(multa, 15)
     .at(195).valor(juros, 15)
     .at(210).brancos(21);
}

void EscritorCnab240::tributoGare(Registro& r, const QString& vencimento, rtl::Currency valor, rtl::Currency juros,
                                  rtl::Currency multa) const
{
    // Interest and fine have 14 positions each, not the 15 of the main amount, and interest is
    // first.
    r.at(135).num(vencimento, 8)
     .at(143).digitos(item(u"INSCRICAO_ESTADUAL_TRIBUTO"_s), 12)
     .at(155).digitos(item(u"CODIGO_DIVIDA_ATIVA"_s), 13)
     .at(168).numPrim(item(u"EXERCICIO"_s), 6)
     .at(174).digitos(item(u"NUMERO_PARCELA_NOTIFICACAO"_s), 13)
     .at(187).valor(valor, 15)
     .at(202).valor(juros, 14)
     .at(216).valor(multa, 14)
     .at(230).brancos(1);
}

void EscritorCnab240::tributoVeiculo(Registro& r, const QString& opcao162, const QString& opcao163) const
{
    // The year takes 4 positions here, where GARE and GPS give the same field 6.
    r.at(135).numPrim(item(u"EXERCICIO"_s), 4)
     .at(139).digitos(item(u"RENAVAM"_s), 9)
     .at(148).alfaPrim(item(u"UNIDADE_FEDERATIVA"_s), 2)
     .at(150).digitos(item(u"CODIGO_MUNICIPIO"_s), 5)
     .at(155).digitos(item(u"PLACA"_s), 7)
     .at(162).alfaPrim(opcao162, 1)
     .at(163).alfa(opcao163, 1);
}

void EscritorCnab240::gravaSegmentoSeguinte(const std::function<Registro()>& segmento)
{
    // Raised before the record is built, which is why a function is passed instead of a finished
    // record: inicioSegmento would otherwise repeat the number of the segment before. If the
    // item's first segment is 1, this one is 2 and the next item starts at 3.
    ++sequencia_;
    gravaLinha(segmento());
    contaDetalhe();
    ++qtdeLote_;
}

ValoresItem EscritorCnab240::valoresSomaSimples() const
{
    ValoresItem v;
    v.valor = itemValor(u"VALOR_BRUTO"_s);
    if (item(u"TIPO"_s) != u"D") return v;

    v.acrescimos = itemValor(u"MULTA"_s) + itemValor(u"TAXA_BOLETO"_s) +
                   itemValor(u"DESPESAS"_s) + itemValor(u"VALOR_MORA"_s);

    // Times are dropped so that whole days are compared: a discount valid until the 10th still
    // counts for a payment at 14:00 on the 10th.
    const rtl::TDateTime pagamento = rtl::DateOf(dataPagamento());
    v.descontos = itemValor(u"ABATIMENTO"_s);
    if (rtl::DateOf(itemData(u"DATA_DESCONTO1"_s)) >= pagamento) {
        const rtl::Currency desconto = itemValor(u"DESCONTO"_s);
        // With type "P" the discount is a percentage of the gross: 1000.00 at 2.5 gives 25.00.
        // With any other type it is an amount and is added as it stands.
        v.descontos += item(u"TIPO_DESCONTO"_s) != u"P" ? desconto
                                                                    : (rtl::Decimal(v.valor) * rtl::Decimal(desconto)).divided(100, 2).toCurrency();
    }
    const rtl::TDateTime vencimento = rtl::DateOf(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s));
    // Due on the 20th, paid on the 15th and today the 10th gives 10 days of daily discount. The
    // second test keeps the number of days above zero.
    if (vencimento >= pagamento && vencimento > hoje())
        v.descontos += itemValor(u"DESCONTO_DIARIO"_s) * int64_t(vencimento - hoje());
    return v;
}

// The batch number has four digits.
void EscritorCnab240::checaContadoresDoLeiaute()
{
    db::Query& lotes = janela().Q_Lote;
    lotes.Close();
    lotes.ParamByName(u"SEQUENCIAL_PAGAMENTO"_s)
        .setValue(janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).Value());
    lotes.Open();
    // The count is taken before the query is closed, since lote() gives an empty text on a closed
    // one. 9999 batches pass and 10000 are refused.
    const int64_t quantidade = lotes.IsEmpty() ? 0 : lote(u"QTDE_LOTES"_s).toLongLong();
    lotes.Close();
    if (quantidade > 9999) recusaEstouro(4);
}

void EscritorCnab240::escreveRegistros()
{
    // The host's dataset is left as the validation read it, whatever happens.
    struct Todos {
        EscritorCnab240& e;
        // Runs on normal return and on an exception alike. Nothing may escape from it, because an
        // exception leaving a destructor ends the program.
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
    lotes.ParamByName(u"SEQUENCIAL_PAGAMENTO"_s)
        .setValue(janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).Value());
    lotes.Open();
    qtdeLote_ = 1;
    somaLote_ = {};

    // When the header is not written at opening, it waits for the first batch row, so that
    // cabecalhoArquivo can read fields of Q_Lote.
    bool primeiro = !cabecalhoNaAbertura();
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (primeiro) {
            gravaControle(cabecalhoArquivo());
            primeiro = false;
        }
        gravaControle(cabecalhoLote());
        ++qtdeLote_;

        // The filter is set from the current batch row before the item loop starts, and the
        // sequence restarts at 0 so that each batch numbers its records from 1.
        selecionaLote(lote(u"FINALIDADE_DOC"_s), modalidadeLote());
        sequencia_ = 0;
        db::Query& itensLote = itens();
        for (itensLote.First(); !itensLote.Eof(); itensLote.Next()) {
            ++sequencia_;
            // Must come before registrosItem, whose records use these amounts.
            valores_ = valoresItem();
            registrosItem();
            // Counts the item's first segment; gravaSegmentoSeguinte has already counted the
            // others. An item with segments A and B takes the batch count from 2 to 3 for B and to
            // 4 here: header, A, B and trailer.
            contaDetalhe();
            ++qtdeLote_;
            somaLote_ += valorLote();
        }

        gravaControle(trailerLote());
        // Reset only after the trailer has used both values, ready for the next batch.
        qtdeLote_ = 1;
        somaLote_ = {};
    }
    // Q_Lote is still open at this point, which the batch count in the file trailer depends on.
    gravaControle(trailerArquivo());
}

// The items were read once, for the validation; a batch is the rows of its
// service type and modality among them, in the same order. A null on
// either side matches nothing, as in SQL.
void EscritorCnab240::selecionaLote(const QString& finalidade, const QString& modalidade)
{
    mostraTodosItens();
    db::Query& q = itens();
    // Looked up once per batch and not for every row. FindField gives null when the column is
    // absent, and the filter then accepts no row.
    db::Field* campoFinalidade = q.FindField(u"FINALIDADE_DOC"_s);
    db::Field* campoModalidade = q.FindField(u"MODALIDADE_PAGAMENTO"_s);
    // Captured by value, since the filter goes on running after this method returns and its
    // parameters are gone.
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
    // Filtering is switched off before the handler is dropped, so no row is tested without one.
    // Calling this with no filter set changes nothing.
    q.setFiltered(false);
    q.OnFilterRecord = nullptr;
}

}  // namespace pagfor
