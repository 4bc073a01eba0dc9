// The invoice rules on the host's database with its demo data: the
// statements run, invoice numbers (unique, gapless when a save is rolled
// back), the defaults of a new invoice, the totals, the post checks, the
// expense summary and its apportioning, the discounts' keys and the
// financial summary.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "trade/exportorder/regras/InvoiceRegras.h"

#include "DespesasInvoice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Fixture for the invoice rules. On top of the base demo data it loads three lists of statements
// for invoice 901: its expenses, its payment orders and its released containers. The figures
// expected below, such as a forecast of 500 or 80000 received, depend on these rows.
class InvoiceRegrasTest : public BaseDemoTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the inserts that follow add to the database it
        // prepares.
        BaseDemoTest::SetUp();
        for (const char* sql : kDespesasInvoice901) executa(QString::fromUtf8(sql));
        for (const char* sql : kOrdemPagamento901) executa(QString::fromUtf8(sql));
        for (const char* sql : kContainerLiberado901) executa(QString::fromUtf8(sql));
    }

    // The rows of a catalogue statement with its parameters.
    db::Query& abre(const char* nome, std::initializer_list<std::pair<const char*, rtl::Variant>> params)
    {
        // Assigning q destroys the query of the previous call, so a reference returned by an
        // earlier abre is dead from here on. A test has to finish reading one result before it
        // opens the next.
        q = std::make_unique<db::Query>(base);
        q->SQL().setText(Sql(QString::fromLatin1(nome)).texto());
        for (const auto& [p, v] : params) q->ParamByName(QString::fromLatin1(p)).setValue(v);
        q->Open();
        return *q;
    }

    // Owns the query behind the reference that abre returns, which keeps it open after the call
    // until the next abre or the end of the test.
    std::unique_ptr<db::Query> q;
};

}  // namespace

TEST_F(InvoiceRegrasTest, EveryStatementRunsOnTheHostSchema)
{
    // Walks the whole catalogue, so a statement added there is covered without touching this test.
    // The trace names the one that fails.
    for (const Instrucao& i : CatalogoInvoice()) {
        SCOPED_TRACE(i.nome.toStdString());
        db::Query consulta(base);
        QString texto = i.texto();
        if (texto.trimmed().endsWith(u'=')) texto += u" 'M'"_s;   // lookups the window completes with a mode
        consulta.SQL().setText(texto);
        // Each parameter gets the value 1 whatever its meaning: the check is that the statement is
        // accepted by the schema and can be bound, not what it returns.
        for (int p = 0; p < consulta.ParamCount(); ++p) consulta.Params()[p].setValue(rtl::Variant(1));
        // One transaction per statement, always rolled back, so an insert, update or delete with
        // key 1 cannot change the data the next statement meets.
        conn->startTransaction();
        // The first six letters decide how the statement runs: a SELECT is opened, anything else
        // is executed. A query starting with another word, such as WITH, would therefore go
        // through ExecSQL.
        EXPECT_NO_THROW(texto.trimmed().left(6).toUpper() == u"SELECT"_s ? consulta.Open() : consulta.ExecSQL());
        conn->rollback();
    }
    // These searches are assembled by functions with their keys already in the text, so they are
    // run as plain text with no parameters to fill.
    for (const QString& s : {PesquisaContaContabil(2), PesquisaInvoicesDesconto(901),
                             PesquisaTitulosDesconto(base, 901, u"41/SA"_s)}) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_NO_THROW(valor(s));
    }
}

TEST_F(InvoiceRegrasTest, InvoiceNumbersFollowTheHeadCompanysCounter)
{
    // One state of the counter row and the number it must produce. A negative contador stands for
    // a NULL counter, and a null sufixo for a NULL suffix.
    struct Caso {
        const char* nome;
        int contador;
        const char* sufixo;
        const char* existente;   // a number some invoice already has
        const char* esperado;
        int contadorDepois;
    };
    // The third case shows the skip: from 41 the next number is 42/AB, invoice 902 already has it,
    // so the result is 43/AB and the counter is left at 43, not 42.
    const Caso casos[] = {
        {"suffix", 41, "AB", nullptr, "42/AB", 42},
        {"no suffix", 41, nullptr, nullptr, "42", 42},
        {"taken number skipped", 41, "AB", "42/AB", "43/AB", 43},
        {"empty counter starts at 1", -1, nullptr, nullptr, "1", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn->startTransaction();
        executa(u"UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET ULTIMO_NUMERO_INVOICE = :c, SUFIXO_NUMERACAO_INVOICE = :s "
                      "WHERE CODIGO_EMPRESA = 1"_s,
                      {{u"c"_s, c.contador < 0 ? rtl::Variant::null() : rtl::Variant(c.contador)},
                       {u"s"_s, c.sufixo ? rtl::Variant(QString::fromLatin1(c.sufixo)) : rtl::Variant::null()}});
        // The number is planted on an existing invoice, 902, so the clash is with a stored row and
        // not with the counter.
        if (c.existente)
            executa(u"UPDATE ZORPA_VEN.INVOICE SET NUMERO_INVOICE = :n WHERE ID_INVOICE = 902"_s,
                          {{u"n"_s, QString::fromLatin1(c.existente)}});
        EXPECT_EQ(ProximoNumeroInvoice(base, 1), QString::fromLatin1(c.esperado));
        // Read inside the same transaction, before the rollback, since the new counter value is
        // not committed at this point.
        EXPECT_EQ(valor(u"SELECT ULTIMO_NUMERO_INVOICE FROM ZORPA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 1"_s).toInt(),
                  c.contadorDepois);
        // Undoes the counter, the suffix and the number given to invoice 902, so that every case
        // starts from the same demo rows.
        conn->rollback();
    }
}

TEST_F(InvoiceRegrasTest, ARolledBackSaveGivesItsNumberBackAndABranchLeavesItsOwnRow)
{
    // Company 2 gets a counter row of its own, at 5 with suffix B, so that use of the wrong row
    // would show up as 6/B.
    executa(u"INSERT INTO ZORPA_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA, ULTIMO_NUMERO_INVOICE, SUFIXO_NUMERACAO_INVOICE) "
            "VALUES (2, 5, 'B')"_s);
    conn->startTransaction();
    EXPECT_EQ(ProximoNumeroInvoice(base, 1), "42/SA");   // company 2 is a branch of 1: the head office's counter
    conn->rollback();
    conn->startTransaction();
    EXPECT_EQ(ProximoNumeroInvoice(base, 1), "42/SA");   // the refused save left no gap
    // Committed this time, so number 42 is really used up in company 1's row.
    conn->commit();
    // Still 5 after both calls: taking a number for company 1 leaves the other company's row
    // alone.
    EXPECT_EQ(valor(u"SELECT ULTIMO_NUMERO_INVOICE FROM ZORPA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 2"_s).toInt(), 5);
    // For company 9 the function has to raise an exception and not return an empty or invented
    // number.
    EXPECT_THROW(ProximoNumeroInvoice(base, 9), rtl::Exception);
}

TEST_F(InvoiceRegrasTest, NewInvoiceCopiesTheLatestInvoiceOrTheProformasPorts)
{
    RegistroOrdem o;
    // The order as the window would hold it. Only these fields are supplied, so any other default
    // checked below has to come from the database.
    o.atual = {{u"ID_ORDEM_VENDA"_s, 901}, {u"CODIGO_EMPRESA"_s, 1}, {u"PERCENTUAL_COMISSAO"_s, 1.5},
               {u"TIPO_COMISSAO"_s, u"G"_s}, {u"DADOS_BANCO"_s, u"Conta do agente"_s},
               {u"NUMERO_REFERENCIA_FRIGORIFICO"_s, u"SA-0001"_s}, {u"NUMERO_PROFORMA"_s, u"PF-7"_s}};
    // Turns the list of name and value pairs into a map for lookup by field name; if a name came
    // twice, the later value would win.
    auto mapa = [](const Valores& v) {
        std::map<QString, rtl::Variant> m;
        for (const auto& [k, x] : v) m[k] = x;
        return m;
    };
    // Order 901 already has an invoice, so carrier, destination port and bank details are expected
    // from that invoice, while the number comes from the order's NUMERO_REFERENCIA_FRIGORIFICO.
    auto segunda = mapa(PadroesNovaInvoice(base, o, 77, u"Frigorífico"_s, false));
    EXPECT_EQ(segunda[u"NUMERO_INVOICE"_s].toString(), "SA-0001");
    EXPECT_EQ(segunda[u"ID_COMPANHIA_TRANSPORTE"_s].toInt(), 1);
    EXPECT_EQ(segunda[u"DESC_PORTO_DESTINO"_s].toString(), "Xangai");
    EXPECT_EQ(segunda[u"DADOS_BANCO"_s].toString(), "Banco Itaú S/A - conta 55010-4");
    // The order's own DADOS_BANCO goes to the commission's bank field. The invoice's DADOS_BANCO,
    // checked just above, keeps the text of the latest invoice.
    EXPECT_EQ(segunda[u"DADOS_BANCO_COMISSAO"_s].toString(), "Conta do agente");
    // With the last argument true the number stays empty, although the order still carries the
    // reference SA-0001.
    EXPECT_TRUE(mapa(PadroesNovaInvoice(base, o, 77, {}, true))[u"NUMERO_INVOICE"_s].isNullOrEmpty());

    // Order 902 has no invoice: the ports come from its proforma.
    executa(u"INSERT INTO ZORPA_VEN.PROFORMA (ID_PROFORMA, NUMERO_PROFORMA, CODIGO_EMPRESA, PORTO_ORIGEM, PORTO_DESTINO, "
            "PAIS_DESTINO, SITUACAO) VALUES (7, 'PF-7', 1, 1, 3, 3, 'V')"_s);
    // Only the order's key changes. NUMERO_PROFORMA is still PF-7, which is what leads to the
    // proforma just inserted.
    o.atual[u"ID_ORDEM_VENDA"_s] = 902;
    auto primeira = mapa(PadroesNovaInvoice(base, o, 78, {}, false));
    EXPECT_EQ(primeira[u"DESC_PORTO_ORIGEM"_s].toString(), "Santos");
    EXPECT_EQ(primeira[u"DESC_PORTO_DESTINO"_s].toString(), "San Antonio");
    EXPECT_EQ(primeira[u"MODO_TRANSPORTE"_s].toString(), "M");
    // Checked with count because operator[] would add the missing name with a null value and hide
    // the difference between absent and empty.
    EXPECT_EQ(primeira.count(u"ID_COMPANHIA_TRANSPORTE"_s), 0u);
}

TEST_F(InvoiceRegrasTest, TotalsOfAnInvoiceAndOfTheInvoiceWindow)
{
    // An invoice with no containers: its sums have no rows to work on and must come out as 0.
    executa(u"INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (5, 902, 'X')"_s);
    const TotaisInvoice vazia = CalculaTotaisInvoice(base, 5, 0);
    EXPECT_EQ(vazia.valorTotal + vazia.valorTotalNf + vazia.valorFrete + vazia.MoedaNacional(5), 0);

    const TotaisInvoice sem = CalculaTotaisInvoice(base, 901, 0);
    // Three product lines: 98125 + 76800 + 98125 = 273050.
    EXPECT_DOUBLE_EQ(sem.valorTotal, 12500 * 7.85 + 12000 * 6.4 + 12500 * 7.85);
    // With no outgoing invoice recorded yet, the national amount is the total times the given
    // rate.
    EXPECT_DOUBLE_EQ(sem.MoedaNacional(5.1), sem.valorTotal * 5.1);
    // The outgoing invoice hangs on sales order 68001. From here its 480000 replaces the
    // conversion by rate, which would have given 273050 x 5.1 = 1392555.
    executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, VALOR_TOTAL) VALUES (68001, 68001, 480000)"_s);
    // The two freight values are set on different tables and containers, so the result tells which
    // source was read.
    executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET VALOR_FRETE = 0.25 WHERE ID_CONTAINER = 902"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET VALOR_FRETE = 900 WHERE ID_CONTAINER = 901"_s);
    const TotaisInvoice com = CalculaTotaisInvoice(base, 901, 1);
    EXPECT_DOUBLE_EQ(com.valorTotal, sem.valorTotal);   // the outgoing invoice does not repeat the lines
    EXPECT_DOUBLE_EQ(com.MoedaNacional(5.1), 480000);
    // With 1 as the last argument the freight is the line's rate times its quantity, 12500 x 0.25
    // = 3125. The call below passes 0 and gets the container's own 900.
    EXPECT_DOUBLE_EQ(com.valorFrete, 12500 * 0.25);
    EXPECT_DOUBLE_EQ(CalculaTotaisInvoice(base, 901, 0).valorFrete, 900);

    // Traced: 1000 less the discount of 200 is 800, the commission is 10 % of that, 80, which
    // leaves 720, and the 300 already covered leave a balance of 420. The commission is taken
    // after the discount; on the gross value it would be 100.
    const TotaisJanela t = CalculaTotaisJanela(200, 1000, 10, 300);
    EXPECT_DOUBLE_EQ(t.liquido, 800);
    EXPECT_DOUBLE_EQ(t.comissao, 80);
    EXPECT_DOUBLE_EQ(t.total, 720);
    EXPECT_DOUBLE_EQ(t.saldo, 420);
}

TEST_F(InvoiceRegrasTest, PostChecksOfAnInvoice)
{
    executa(u"INSERT INTO ZORPA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (72, 'Inativo', 102)"_s);
    // Every supplier is moved to entity 102, so whichever one MIN picks below belongs to it.
    executa(u"UPDATE ZORPA_MAT.FORNECEDOR SET ID_ENTIDADE = 102"_s);
    const rtl::Variant fornecedor = valor(u"SELECT MIN(CODIGO_FORNECEDOR) FROM ZORPA_MAT.FORNECEDOR"_s);
    EXPECT_EQ(ChecaEntidadesInvoice(base, 70, rtl::Variant::null()), "");
    // Both parties are at fault here and the representative's message is returned, so that check
    // comes before the supplier's.
    EXPECT_EQ(ChecaEntidadesInvoice(base, 72, fornecedor), kComagInativo);
    EXPECT_EQ(ChecaEntidadesInvoice(base, 70, fornecedor), kDespachanteInativo);
    // Keys of 0 count as not filled in, like the null supplier above, and bring no message.
    EXPECT_EQ(ChecaEntidadesInvoice(base, 0, 0), "");

    struct Cambio {
        const char* cambio;
        rtl::Variant data, taxa;
        bool valido;
    };
    // With N both a date and a non-zero rate are required, so the first two cases each lack one of
    // them. With M neither is needed.
    for (const Cambio& c : {Cambio{"N", 46000.0, 0, false}, Cambio{"N", rtl::Variant::null(), 5.1, false},
                            Cambio{"N", 46000.0, 5.1, true}, Cambio{"M", rtl::Variant::null(), 0, true}})
        EXPECT_EQ(CambioValido(QString::fromLatin1(c.cambio), c.data, c.taxa), c.valido) << c.cambio;

    EXPECT_EQ(ModoTransporteDaDescricao(u"Aéreo"_s, u"M"_s), "A");
    // A description that matches no mode keeps the current one, here R, instead of clearing it.
    EXPECT_EQ(ModoTransporteDaDescricao(u"Outro"_s, u"R"_s), "R");

    // Invoice 902 has an invoiced container; its order pays no commission until it does.
    EXPECT_FALSE(InvoiceComContainerFaturado(base, 902, 1));
    // Order 903 is the one behind invoice 902. Setting its commission type and agent is the only
    // change between the false result above and the true one below.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET TIPO_COMISSAO = 'G', CODIGO_AGENTE = 70 WHERE ID_ORDEM_VENDA = 903"_s);
    EXPECT_TRUE(InvoiceComContainerFaturado(base, 902, 1));
    // The same invoice gives false when the last argument is 3, so that argument takes part in the
    // search.
    EXPECT_FALSE(InvoiceComContainerFaturado(base, 902, 3));
    EXPECT_FALSE(InvoiceComContainerFaturado(base, 901, 1));
}

TEST_F(InvoiceRegrasTest, ExpenseSummaryPerAccount)
{
    // Another invoice's forecast on the same account does not count.
    executa(u"INSERT INTO ZORPA_VEN.INVOICE_DESPESA_PREVISAO (ID_INVOICE_DESPESA_PREVISAO, ID_INVOICE, CODIGO_EMPRESA, "
            "CODIGO_CONTA_CONTABIL, VALOR) VALUES (9, 902, 1, 68001, 999)"_s);
    db::Query& d = abre("Q_Despesas", {{"ID_INVOICE", 901}});
    // Fatal on a wrong count, because the checks below read the two rows by position.
    ASSERT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(d.FieldByName("CONTA_CONTABIL").AsString(), "31001 - Fretes internacionais");
    EXPECT_DOUBLE_EQ(d.FieldByName("PREVISTO").AsFloat(), 500);
    EXPECT_DOUBLE_EQ(d.FieldByName("REALIZADO").AsFloat(), 450);
    // The difference is forecast less actual: 500 - 450 = 50.
    EXPECT_DOUBLE_EQ(d.FieldByName("DIFERENCA").AsFloat(), 50);
    d.Next();
    // The second account has a cost but no forecast. It is still listed, with the forecast as 0
    // and not null, so the difference works out as 0 - 80 = -80.
    EXPECT_DOUBLE_EQ(d.FieldByName("PREVISTO").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(d.FieldByName("DIFERENCA").AsFloat(), -80);
    // This call replaces the query behind d, which must not be read after this line.
    EXPECT_EQ(abre("Q_NotasDespesa", {{"id_invoice", 901}}).RecordCount(), 3);

    // A cost shared by two export invoices: equal parts in cents, the last one takes the rest.
    executa(u"UPDATE ZORPA_MAT.NOTA_ENTRADA_CUSTO SET VALOR = 100.01 WHERE SEQUENCIAL_NOTA_ENTRADA = 68003"_s);
    executa(u"INSERT INTO ZORPA_MAT.NOTA_ENTRADA_INVOICE (SEQUENCIAL_NOTA_ENTRADA, ID_INVOICE) VALUES (68003, 902)"_s);
    // Returns the share of the cost that falls to one invoice; the other two arguments stay fixed
    // so that only the invoice varies.
    auto rateio = [&](int invoice) {
        return valor(u"SELECT ZORPA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE(:i, 68002, 68003) FROM DUAL"_s, {{u"i"_s, invoice}})
            .toDouble();
    };
    // Half of 100.01 is 50.005, which rounds up to 50.01. The other invoice gets 100.01 - 50.01 =
    // 50.00, so the shares add up to the cost exactly.
    EXPECT_DOUBLE_EQ(rateio(901), 50.01);
    EXPECT_DOUBLE_EQ(rateio(902), 50.00);
    // With no matching cost the function gives null, not 0.
    EXPECT_TRUE(valor(u"SELECT ZORPA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE(901, 68002, 68001) FROM DUAL"_s).isNullOrEmpty());
}

TEST_F(InvoiceRegrasTest, ForecastAccountIsAnActiveLeafOfTheCompanyOrItsHeadOffice)
{
    // An account of company 3 alone, used to show that it is found for its owner but not for
    // company 2.
    executa(u"INSERT INTO ZORPA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, ATIVA) "
            "VALUES (68009, 39001, 'Conta da empresa 3', 3, 1)"_s);
    struct Caso {
        int conta, empresa;
        rtl::Variant esperado;
    };
    // Account 31001 is found for company 2 through its head office, company 1. Account 310 is
    // refused even for company 1, because it is not an active leaf.
    for (const Caso& c : {Caso{31001, 1, 68001}, Caso{31001, 2, 68001}, Caso{310, 1, rtl::Variant::null()},
                          Caso{39001, 2, rtl::Variant::null()}, Caso{39001, 3, 68009}}) {
        // Packs account and company into one number for the trace: 31001 with company 2 reads
        // 310012.
        SCOPED_TRACE(c.conta * 10 + c.empresa);
        const auto r = ContaContabilPrevisao(base, c.conta, c.empresa);
        EXPECT_EQ(r.has_value(), !c.esperado.isNullOrEmpty());
        // Guards the access to an empty optional; a missing result has already been reported by
        // the check above.
        if (r) {
            EXPECT_EQ(r->first.toInt(), c.esperado.toInt());
        }
    }
}

TEST_F(InvoiceRegrasTest, DiscountKeysComeFromTheTypedNumbersOfThisOrder)
{
    // What the user typed and the message expected. An empty mensagem means that both keys must be
    // resolved.
    struct Caso {
        double ordem;
        const char* invoice;
        const char* titulo;
        QString mensagem;
    };
    // In the last case the typed text contains quotes and an OR. It is compared as a whole with
    // the invoice numbers, matches none, and gives the same message as any unknown number.
    const Caso casos[] = {
        {901, "41/SA", "EXP-41/1", {}},
        {901, "38/SA", "EXP-38/1", kInvoiceInexistente},   // an invoice of order 903
        {901, "41/SA", "EXP-38/1", kTituloInexistente},    // a title of no container of 41/SA
        {901, "41/SA' OR '1'='1", "EXP-41/1", kInvoiceInexistente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.invoice);
        const ChavesDesconto k = ResolveDesconto(base, c.ordem, QString::fromLatin1(c.invoice), QString::fromLatin1(c.titulo));
        EXPECT_EQ(k.mensagem, c.mensagem);
        // The keys are compared only when no message is expected; the refused cases promise
        // nothing about them.
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(k.idInvoice.toInt(), 901);
            EXPECT_EQ(k.sequencialTitulo.toInt(), 68001);
        }
    }
    // The title lookup carries only the resolved key, never the typed text.
    EXPECT_TRUE(PesquisaTitulosDesconto(base, 901, u"41/SA' OR '1'='1"_s).isEmpty());
    // The typed 41/SA has become the key 901 at the end of the statement.
    EXPECT_TRUE(PesquisaTitulosDesconto(base, 901, u"41/SA"_s).endsWith(u"C.ID_INVOICE = 901)"_s));

    // Without a rate the function returns 0 and still gives the date. That same date is used for
    // the insert below, so the new rate is sure to fall on the day looked up.
    const auto [semTaxa, hoje] = TaxaDoDia(base, 3);   // no euro rate published
    EXPECT_EQ(semTaxa, 0);
    executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (3, :d, 5.12345)"_s,
                  {{u"d"_s, hoje}});
    // The rate comes back with all five decimals, not rounded to cents like the amounts.
    EXPECT_DOUBLE_EQ(TaxaDoDia(base, 3).first, 5.12345);
}

TEST_F(InvoiceRegrasTest, StoredAmountsAreRoundedToCentsHalfAwayFromZero)
{
    // 1.005 and 2.675 sit just below the half in binary: a binary rounding gives 1.00 and 2.67.
    EXPECT_DOUBLE_EQ(ArredondaCentavos(1.005), 1.01);
    EXPECT_DOUBLE_EQ(ArredondaCentavos(2.675), 2.68);
    // Negative amounts mirror the positive ones: the half moves away from zero, to -1.01, not up
    // to -1.00.
    EXPECT_DOUBLE_EQ(ArredondaCentavos(-1.005), -1.01);
    db::Query ins(base);
    // The catalogue's own insert is run with unrounded input, to show that the stored values obey
    // the rule as well as the function does.
    ins.SQL().setText(Sql(u"Upd_Desconto.Insert"_s).texto());
    for (const auto& [p, v] : std::initializer_list<std::pair<const char*, rtl::Variant>>{
             {"ID_ORDEM_VENDA_DESCONTO", 1}, {"ID_ORDEM_VENDA", 901}, {"ID_INVOICE", 901},
             {"SEQUENCIAL_TITULO_RECEBER", 68001}, {"VALOR", 2.675}, {"DATA_TAXA_CAMBIO", 46000.75},
             {"VALOR_TAXA_CAMBIO", 5.12345}, {"MOTIVO", u"Avaria"_s}})
        ins.ParamByName(QString::fromLatin1(p)).setValue(v);
    ins.ExecSQL();
    // No WHERE is needed, as the discount just inserted is the only row expected in the table.
    EXPECT_DOUBLE_EQ(valor(u"SELECT VALOR FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO"_s).toDouble(), 2.68);
    // The date was given as 46000.75. The fraction, the time of day, is dropped on saving.
    EXPECT_DOUBLE_EQ(valor(u"SELECT DATA_TAXA_CAMBIO FROM ZORPA_VEN.ORDEM_VENDA_DESCONTO"_s).toDouble(), 46000);
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_DESCONTO SET VALOR = 1500"_s, {});
    // 1500 x 5.12345 = 7685.175: the converted amount is shown with its third decimal, not rounded
    // to cents.
    EXPECT_DOUBLE_EQ(abre("Q_Desconto", {{"id_ordem_venda", 901}}).FieldByName("VALOR_MOEDA_NACIONAL").AsFloat(), 7685.175);
    // Removing the title takes the discount out of the list.
    executa(u"DELETE FROM ZORPA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 68001"_s);
    EXPECT_EQ(abre("Q_Desconto", {{"id_ordem_venda", 901}}).RecordCount(), 0);
}

TEST_F(InvoiceRegrasTest, FinancialSummaryAndPaymentOrders)
{
    db::Query& r = abre("Q_ResumoFinanceiro", {{"ID_ORDEM_VENDA", 901}});
    // The estimate comes to 196250 + 153600 = 349850, the base of most of the figures below.
    const double estimado = 25000 * 7.85 + 24000 * 6.4;
    struct Coluna {
        const char* nome;
        double valor;
    };
    // Received are 30000 + 50000 = 80000, so the open balance is 349850 - 80000 = 269850. The
    // debit of 120 lowers both net totals: 349730 on the estimate and 80000 - 120 = 79880 on the
    // payment orders.
    for (const Coluna& c : {Coluna{"VALOR_ESTIMADO_PREVISTO", estimado}, Coluna{"VALOR_ADTO_PREVISTO", 0},
                            Coluna{"VALOR_ADTO_RECEBIDO", 30000}, Coluna{"VALOR_SLD_RECEBIDO", 50000},
                            Coluna{"VALOR_MOV_DEBITO", 120}, Coluna{"VALOR_MOV_CREDITO", 0},
                            Coluna{"VALOR_SALDO_PREVISTO", estimado}, Coluna{"VALOR_SALDO_RECEBIDO", estimado - 80000},
                            Coluna{"VALOR_TOTAL_LIQUIDO", estimado - 120}, Coluna{"VALOR_TOTAL_LIQUIDO_OP", 79880}})
        EXPECT_DOUBLE_EQ(r.FieldByName(QString::fromLatin1(c.nome)).AsFloat(), c.valor) << c.nome;
    // A 30 % advance condition: ROUND(estimate x 30 / 100, 2).
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2 WHERE ID_ORDEM_VENDA = 901"_s);
    EXPECT_DOUBLE_EQ(abre("Q_ResumoFinanceiro", {{"ID_ORDEM_VENDA", 901}}).FieldByName("VALOR_ADTO_PREVISTO").AsFloat(),
                     104955);

    // Referenced by an item and by a movement, a payment order is listed once.
    db::Query& op = abre("Q_OrdensPagamento", {{"ID_ORDEM_VENDA", 901}});
    EXPECT_EQ(op.RecordCount(), 2);
    // Moves to payment order 68001, whose fields are read next; fatal, since the checks would
    // otherwise read another row.
    ASSERT_TRUE(op.Locate("ID_ORDEM_PAGAMENTO", rtl::Variant(68001)));
    EXPECT_EQ(op.FieldByName("DESCRICAO_MOEDA").AsString(), "US$ - Dólar americano");
    EXPECT_EQ(LegendasOrdemPagamento(op.FieldByName("CIFRA").AsString()).at(4), "Total Líquido (US$)");
    // With no currency symbol the caption keeps its brackets, empty.
    EXPECT_EQ(LegendasOrdemPagamento({}).at(0), "Adiantamentos ()");
    // The class belongs to the pair of order and payment order: for the same order 901, 68001 is a
    // balance and 701 an advance.
    EXPECT_EQ(abre("qryOPInvoice", {{"ID_ORDEM_VENDA", 901}, {"ID_ORDEM_PAGAMENTO", 68001}}).FieldByName("DESCRICAO_CLASSE").AsString(),
              "Saldo");
    EXPECT_EQ(abre("qryOPInvoice", {{"ID_ORDEM_VENDA", 901}, {"ID_ORDEM_PAGAMENTO", 701}}).FieldByName("DESCRICAO_CLASSE").AsString(),
              "Adiantamento");
    // The amount linked to 701 is the same 30000 that the summary reports as advance received.
    EXPECT_DOUBLE_EQ(abre("qryInvoiceContrato", {{"ID_ORDEM_VENDA", 901}, {"ID_ORDEM_PAGAMENTO", 701}})
                         .FieldByName("VALOR_VINCULADO_CONTRATO").AsFloat(),
                     30000);
    EXPECT_EQ(abre("qryResumoFinanceiroHistorico", {{"ID_ORDEM_VENDA", 901}}).FieldByName("DESC_TIPO_ESPECIE").AsString(), "DEB");
    db::Query& cc = abre("Q_ContratoCambio", {{"id_ordem_Venda", 901}});
    // 20000 at a rate of 5.25 makes 105000, and the whole 20000 is reported as applied.
    EXPECT_DOUBLE_EQ(cc.FieldByName("VALOR_REAIS").AsFloat(), 20000 * 5.25);
    EXPECT_DOUBLE_EQ(cc.FieldByName("VALOR_TOTAL_APLICADO").AsFloat(), 20000);
}

TEST_F(InvoiceRegrasTest, GeneratedOrdersOfAnInvoiceAndTheBillingCompanyLock)
{
    // The sales order goes in before its items, which refer to it by 68001. It starts in situation
    // A, not yet invoiced.
    executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, DATA_EMISSAO, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE) VALUES (68001, 1, 'A', 46008, 500, 70)"_s);
    executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE) "
            "VALUES (68001, 68001, 2001, 12500)"_s);
    executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE) "
            "VALUES (68002, 68001, 2002, 100)"_s);
    db::Query& p = abre("Q_PedidosGerados", {{"ID_INVOICE", 901}});
    EXPECT_EQ(p.RecordCount(), 2);   // every item of the container's sales order
    EXPECT_EQ(p.FieldByName("RAZAO_SOCIAL_CLIENTE").AsString(), "Shanghai Meat Trading Co.");
    EXPECT_FALSE(InvoiceComPedidoFaturado(base, 901));
    // Changing the situation from A to F is enough to turn the answer from false to true.
    executa(u"UPDATE ZORPA_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 68001"_s);
    EXPECT_TRUE(InvoiceComPedidoFaturado(base, 901));
}
