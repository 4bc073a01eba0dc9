// The export order rules on the host's database with its demo data: every
// statement of the catalogues runs, the list filters, the week list, the
// defaults of a new order, the tabs, the header exits with their messages,
// the locks, the shipping closure and the search window's preference.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/Etiquetas.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "trade/exportorder/regras/Impressao.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"
#include "trade/exportorder/regras/VinculosOrdem.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds one list reader to the demo-data base class, whose base, conn, valor and executa the tests
// below share. GoogleTest builds a new fixture object for each TEST_F, so a test must not count on
// rows another one has changed.
class RegrasTest : public BaseDemoTest {
protected:
    // The list's ids for a company, category and situation, as MainTable reads them.
    QStringList lista(int empresa, const char* categoria, const char* situacao)
    {
        // Key 0 asks for the whole list. A real id in the same parameter narrows it to one order,
        // as the list test does further down with 903.
        db::Query q(base);
        q.SQL().setText(ov::Sql("MainTable").texto());
        q.ParamByName("codigo_empresa").setValue(empresa);
        q.ParamByName("chave").setValue(0);
        q.ParamByName("categoria").setValue(QString::fromLatin1(categoria));
        q.ParamByName("situacao").setValue(QString::fromLatin1(situacao));
        q.Open();
        QStringList ids;
        // The ids are kept in cursor order, so a comparison with this list checks the statement's
        // sorting as well as its filter.
        for (; !q.Eof(); q.Next()) ids << q.FieldByName("ID_ORDEM_VENDA").AsString();
        return ids;
    }
};

}  // namespace

TEST_F(RegrasTest, EveryCatalogueStatementRunsOnTheHostSchema)
{
    int n = 0;
    // The catalogues come back by reference and their addresses are taken, so the loop walks the
    // catalogues themselves and copies no statement.
    for (const auto* cat : {&ov::CatalogoLista(), &ov::CatalogoDetalhe(), &ov::CatalogoLocaliza(), &ov::CatalogoGravacao(),
                            &ov::CatalogoVinculos(), &ov::CatalogoEtiquetas(),
                            &ov::CatalogoDocumentos(), &ov::CatalogoImpressao()}) {
        for (const ov::Instrucao& i : *cat) {
            SCOPED_TRACE(i.nome.toStdString());
            db::Query q(base);
            q.SQL().setText(i.texto());
            // The number 0 goes into every parameter, text and date ones too. The result rows do
            // not matter here: the test asks whether the host accepts the statement, its tables
            // and its columns.
            for (int p = 0; p < q.ParamCount(); ++p) q.Params()[p].setValue(rtl::Variant(0));
            // The first six letters choose the call: text that starts with SELECT is opened as a
            // cursor, and the rest, such as an UPDATE or a BEGIN block, is executed.
            const QString inicio = i.texto().trimmed().left(6).toUpper();
            // Every statement gets a transaction of its own that is rolled back, so a DELETE run
            // with key 0 cannot change what the next statement finds.
            conn->startTransaction();
            // A failed expectation does not stop the loop, so one run reports every broken
            // statement, each named by the trace set above.
            EXPECT_NO_THROW(inicio == QLatin1String("SELECT") ? q.Open() : q.ExecSQL());
            conn->rollback();
            ++n;
        }
    }
    // Without this lower bound, empty catalogues would make the loop run zero times and the test
    // pass.
    EXPECT_GT(n, 40);
}

TEST_F(RegrasTest, EveryStatementNameStandsOnceInTheWholeCatalogue)
{
    // Every part of every area, so that which SQL runs never depends on where it is looked up.
    QStringList nomes;
    // If the joint catalogue cannot be had, the test ends here instead of failing again in the
    // loop that reads it.
    ASSERT_NO_THROW(ov::Catalogo());
    for (const ov::Instrucao& i : ov::Catalogo()) {
        nomes << i.nome;
        // Addresses are compared, not texts. If two entries shared a name, the lookup could return
        // just one of them and the other would fail here, even with identical SQL.
        EXPECT_EQ(&ov::Sql(i.nome), &i) << i.nome.toStdString();
    }
    EXPECT_GT(nomes.size(), 400);
    // removeDuplicates returns how many entries it took out, so 0 means that all names differ. It
    // changes the list, which is why the size is checked first.
    EXPECT_EQ(nomes.removeDuplicates(), 0);
    // An unknown name must throw, so a mistyped name cannot end up running an empty statement.
    EXPECT_THROW(ov::Sql(u"NaoExiste"_s), std::exception);
    // The areas' names that once stood twice, each with the SQL its caller runs.
    EXPECT_TRUE(ov::Sql(u"MainTable"_s).texto().contains(u"ZORPA_VEN.ORDEM_VENDA O"_s));
    // The prefix is part of the name: "OC.MainTable" and "MainTable" are two entries with
    // different SQL. The fragments searched for are case-sensitive, so changing the case of a
    // table name in the SQL breaks these checks.
    EXPECT_TRUE(ov::Sql(u"OC.MainTable"_s).texto().contains(u"V_ORDEM_COMPRA_DIRETA"_s));
    EXPECT_TRUE(ov::Sql(u"Q_Parametros"_s).texto().contains(u"zorpa_pcp.parametros"_s));
    EXPECT_TRUE(ov::Sql(u"OC.Q_Parametros"_s).texto().contains(u"PARAMETRO_MATERIAIS"_s));
    EXPECT_TRUE(ov::Sql(u"Q_Invoice"_s).texto().contains(u":id_invoice"_s));
    EXPECT_TRUE(ov::Sql(u"OP.PesquisaBanco"_s).texto().contains(u"ORDER BY NOME"_s));
}

TEST_F(RegrasTest, ListByCompanySituationAndCategory)
{
    EXPECT_EQ(lista(1, "C", "A"), (QStringList{"902", "901"}));   // newest first
    EXPECT_EQ(lista(1, "C", "F"), (QStringList{"903"}));
    // AB is the union of the two lists above: 902 and 901 are open, 903 is closed, and the order
    // by newest first holds across both.
    EXPECT_EQ(lista(1, "C", "AB"), (QStringList{"903", "902", "901"}));
    EXPECT_EQ(lista(1, "S", "AB"), (QStringList{"904"}));
    EXPECT_TRUE(lista(2, "C", "AB").isEmpty());   // no export parameters row
    // The first flag alone gives A and the second alone gives F. With neither set the filter gives
    // AB, so an empty choice shows everything and not an empty list.
    EXPECT_EQ(ov::SituacaoFiltro(true, false), "A");
    EXPECT_EQ(ov::SituacaoFiltro(false, true), "F");
    EXPECT_EQ(ov::SituacaoFiltro(false, false), "AB");

    db::Query q(base);
    q.SQL().setText(ov::Sql("MainTable").texto());
    q.ParamByName("codigo_empresa").setValue(1);
    // With a key, company, category and situation must still match: 903 is a closed order of
    // category C, so AB lets it through where A would not.
    q.ParamByName("chave").setValue(903);
    q.ParamByName("categoria").setValue(u"C"_s);
    q.ParamByName("situacao").setValue(u"AB"_s);
    q.Open();
    // The field checks below need a current record, so the test stops here if the key finds none
    // or several.
    ASSERT_EQ(q.RecordCount(), 1);
    // The expected text is built from the same day number with the same conversion, so this fixes
    // the user prefix and the date format. A change of either in the SQL shows up here.
    EXPECT_EQ(q.FieldByName("FECHAMENTO").AsString(), "DEMO - " + rtl::ToQDateTime(45990.625).toString("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(q.FieldByName("QTD_INVOICE").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("CONTAINER").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("DESCRICAO_TIPO_COMISSAO").AsString(), "Sem Comissão");
    EXPECT_EQ(q.FieldByName("TIPO_EXPORTACAO_KNRA").AsString(), "08");
    EXPECT_EQ(q.FieldByName("DESCRICAO_PRODUTO").AsString(), "FROZEN BONELESS BEEF - STRIPLOIN");
    EXPECT_EQ(q.FieldByName("CIFRA_MOEDA_NACIONAL").AsString(), "R$");
}

TEST_F(RegrasTest, WeeksAndNewOrderDefaults)
{
    db::MemDataSet semanas;
    ov::PreencheSemanas(semanas);
    // The fill leaves the cursor on the first record, which is why the next check can read week 1
    // without calling First.
    ASSERT_EQ(semanas.RecordCount(), 52);
    EXPECT_EQ(semanas.FieldByName("SEMANA").AsString(), "Week 01");
    semanas.Last();
    EXPECT_EQ(semanas.FieldByName("NUMERO_SEMANA").AsInteger(), 52);
    EXPECT_EQ(semanas.FieldByName("SEMANA").AsString(), "Week 52");
    // A second fill of the same data set must replace the weeks. If it appended, the count would
    // be 104.
    ov::PreencheSemanas(semanas);
    EXPECT_EQ(semanas.RecordCount(), 52);

    db::MemDataSet o;
    // The defaults are written by field name, so the data set declares the columns that
    // AplicaPadroes fills. A new default for another column needs that column added here as well.
    for (const char* c : {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "PERCENTUAL_COMISSAO", "VALOR_ADIANTAMENTO", "EXIGENCIA"})
        o.FieldDefs().Add(c, db::FieldType::Float);
    for (const char* c : {"TIPO_CONSIGNATARIO", "TIPO_COMISSAO", "USUARIO_CRIACAO", "PRE_PAGAMENTO", "CATEGORIA", "TIPO",
                          "TIPO_EXPORTACAO_KNRA", "CIFRA_MOEDA_NACIONAL"})
        o.FieldDefs().Add(c, db::FieldType::String, 30);
    o.CreateDataSet();
    // Append opens the new record that the defaults are written into. Without it there would be no
    // row to fill.
    o.Append();
    // The currency symbol is not a constant of the rules: it is read from the database first and
    // handed in with the other values, then checked in CIFRA_MOEDA_NACIONAL.
    ov::AplicaPadroes(o, {7, 1, "DEMO", ov::CifraMoedaNacional(base)});
    EXPECT_EQ(o.FieldByName("TIPO").AsString(), "ED");
    EXPECT_EQ(o.FieldByName("CATEGORIA").AsString(), "C");
    EXPECT_EQ(o.FieldByName("TIPO_CONSIGNATARIO").AsString(), "N");
    EXPECT_EQ(o.FieldByName("TIPO_COMISSAO").AsString(), "G");
    EXPECT_EQ(o.FieldByName("PRE_PAGAMENTO").AsString(), "P");
    EXPECT_EQ(o.FieldByName("CIFRA_MOEDA_NACIONAL").AsString(), "R$");
    // The export type has no default and stays blank, so the user has to choose it.
    EXPECT_TRUE(o.FieldByName("TIPO_EXPORTACAO_KNRA").Value().isNullOrEmpty());
    EXPECT_EQ(o.FieldByName("PERCENTUAL_COMISSAO").AsFloat(), 0);
}

TEST_F(RegrasTest, TabsShowByCategoryTypeAndLoadOnce)
{
    // The plain case: category C, type ED and all four flags off shows the six tabs listed here,
    // production among them, but not the purchase order tab.
    const ov::Abas ed = ov::AbasVisiveis("C", "ED", false, false, false, false);
    EXPECT_TRUE(ed.invoices && ed.financeiro && ed.documentos && ed.docsAnexos && ed.ordensPagamento && ed.producao);
    EXPECT_FALSE(ed.ordemCompra);
    // Type IC swaps tabs: purchase order comes in, production and finance go out, and invoices
    // stay.
    const ov::Abas ic = ov::AbasVisiveis("C", "IC", true, true, true, false);
    EXPECT_TRUE(ic.ordemCompra && ic.contraMarca && ic.invoices);
    EXPECT_FALSE(ic.producao || ic.financeiro);
    // "Sem Contrato" hides five tabs and keeps production and purchase orders as they were.
    const ov::Abas s = ov::AbasVisiveis("S", "ED", false, false, true, false);
    EXPECT_FALSE(s.invoices || s.financeiro || s.documentos || s.docsAnexos || s.ordensPagamento);
    EXPECT_TRUE(s.producao);
    EXPECT_FALSE(s.ordemCompra);

    // The invoice grid's transport captions.
    const ov::ColunasTransporte aereo = ov::ColunasModoTransporte("A");
    // The three captions are compared as one list, so a failure prints them all together.
    EXPECT_EQ(QStringList({aereo.navio, aereo.numero, aereo.data}), QStringList({"No. Vôo", "Número AWB", "Data AWB"}));
    EXPECT_TRUE(aereo.deadLineVisivel);
    const ov::ColunasTransporte rodo = ov::ColunasModoTransporte("R");
    EXPECT_EQ(QStringList({rodo.navio, rodo.numero, rodo.data}),
              QStringList({"No. Veículo", "Número Doc. Transporte", "Data Doc. Transporte"}));
    // Road transport has no deadline column, while air transport keeps it. The caller has to apply
    // this flag along with the captions.
    EXPECT_FALSE(rodo.deadLineVisivel);
    EXPECT_EQ(ov::ColunasModoTransporte("M").numero, "Número BL");
    // An unknown letter gives a result marked as not valid instead of an exception, so the caller
    // must test valido before using the captions.
    EXPECT_FALSE(ov::ColunasModoTransporte("X").valido);

    ov::CarregaAbas c;
    // PrecisaCarregar answers and records in one call: the first question about a tab says yes and
    // marks it as loaded, the second says no. Asking without then loading would leave the tab
    // empty.
    EXPECT_TRUE(c.PrecisaCarregar(ov::Aba::Invoices));
    EXPECT_FALSE(c.PrecisaCarregar(ov::Aba::Invoices));
    // Payment orders are the exception and say yes on both calls, so that tab is read again at
    // each visit.
    EXPECT_TRUE(c.PrecisaCarregar(ov::Aba::OrdensPagamento));
    EXPECT_TRUE(c.PrecisaCarregar(ov::Aba::OrdensPagamento));
    // Reinicia forgets what was loaded, as is needed when another order becomes current. Otherwise
    // the invoices tab would go on showing the previous order's rows.
    c.Reinicia();
    EXPECT_TRUE(c.PrecisaCarregar(ov::Aba::Invoices));
}

TEST_F(RegrasTest, CountryMarketPortAndLanguageExits)
{
    // China: one market, filled and locked. Chile: two, the first filled, free. Brazil: none.
    ov::Saida china = ov::SaidaPais(base, 160);
    // A Saida carries the values to write under their field names, plus a message and flags. The
    // exit itself changes no record, so the results can be checked without a form.
    EXPECT_EQ(china.valor("DESCRICAO_PAIS").toString(), "China");
    EXPECT_EQ(china.valor("ID_DESTINO_ABATE").toDouble(), 1);
    EXPECT_TRUE(china.mercadoTravado);
    ov::Saida chile = ov::SaidaPais(base, 493);
    EXPECT_EQ(chile.valor("ID_DESTINO_ABATE").toDouble(), 2);
    EXPECT_FALSE(chile.mercadoTravado);
    // Chile's second market stays when the order has it; China's market gives way to Chile's first.
    EXPECT_TRUE(ov::SaidaPais(base, 493, 3).valor("ID_DESTINO_ABATE").isEmpty());
    EXPECT_EQ(ov::SaidaPais(base, 493, 1).valor("ID_DESTINO_ABATE").toDouble(), 2);
    ov::Saida brasil = ov::SaidaPais(base, 105);
    EXPECT_TRUE(brasil.valor("ID_DESTINO_ABATE").isNull());
    EXPECT_FALSE(brasil.mercadoTravado);
    // An unknown country gives a message and a null code but does not cancel the exit, so the user
    // may leave the field. The language exit further down does cancel.
    ov::Saida nada = ov::SaidaPais(base, 999);
    EXPECT_EQ(nada.mensagem, "País não cadastrado no Sistema");
    EXPECT_TRUE(nada.valor("CODIGO_PAIS").isNull());
    EXPECT_FALSE(nada.cancela);

    ov::Saida cm = ov::SaidaMercado(base, 493, 2);
    EXPECT_EQ(cm.valor("QUANTIDADE_MAXIMA_PESO").toDouble(), 27000);
    // Market 2 exists, but for country 493. The pair of country and market is what is looked up,
    // so the same market is refused for country 160.
    EXPECT_EQ(ov::SaidaMercado(base, 160, 2).mensagem, "Destino não cadastrado ou inativo!");
    // The missing country is tested before the pair, so the user is told to enter the country and
    // not that the market is unknown.
    EXPECT_EQ(ov::SaidaMercado(base, rtl::Variant::null(), 2).mensagem, "Informe o País");

    EXPECT_EQ(ov::SaidaPorto(base, 160, 2).valor("DESCRICAO_PORTO").toString(), "Xangai");
    // Port 3 is refused for country 160 with one message that covers both an unknown port and a
    // port of another country. This refusal sets cancela and erro together.
    const ov::Saida outroPais = ov::SaidaPorto(base, 160, 3);
    EXPECT_EQ(outroPais.mensagem, "Porto não cadastrado no Sistema ou não corresponte ao país informado!");
    EXPECT_TRUE(outroPais.cancela && outroPais.erro);
    EXPECT_EQ(ov::SaidaPorto(base, rtl::Variant::null(), 2).mensagem, "Informe o País de Origem!");
    // An emptied port field is accepted: the name comes back blank and no lookup has to succeed.
    EXPECT_EQ(ov::SaidaPorto(base, 160, rtl::Variant(QString())).valor("DESCRICAO_PORTO").toString(), "");

    const ov::Saida idioma = ov::SaidaIdioma(base, 77);
    EXPECT_EQ(idioma.mensagem, "Idioma não cadastrado no Sistema!");
    EXPECT_TRUE(idioma.cancela);
    EXPECT_TRUE(idioma.valor("ID_IDIOMA").isNull());
    EXPECT_EQ(ov::SaidaIdioma(base, 2).valor("DESCRICAO_IDIOMA").toString(), "Espanhol");
}

TEST_F(RegrasTest, PartyExitsRefuseInactiveEntitiesAndDefaultTheBuyer)
{
    // The refusal still brings the name, so a caller that looks only at the values would accept an
    // inactive importer. cancela and mensagem have to be read too.
    const ov::Saida inativo = ov::SaidaParte(base, ov::Parte::Importador, 502);
    EXPECT_EQ(inativo.mensagem,
              "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    EXPECT_TRUE(inativo.cancela);
    EXPECT_EQ(inativo.valor("RAZAO_SOCIAL_CLIENTE").toString(), "Cairo Foods");
    // The same entity in another role gives the same sentence with the role's own name in it. The
    // trailing blank is part of the text compared.
    EXPECT_EQ(ov::SaidaParte(base, ov::Parte::Consignatario, 502).mensagem,
              "Atenção! Esse Consignatário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    const ov::Saida ativo = ov::SaidaParte(base, ov::Parte::Importador, 500);
    EXPECT_TRUE(ativo.mensagem.isEmpty());
    EXPECT_FALSE(ativo.cancela);
    // An unknown code only empties the name.
    const ov::Saida desconhecido = ov::SaidaParte(base, ov::Parte::Agente, 12345);
    EXPECT_FALSE(desconhecido.cancela);
    EXPECT_TRUE(desconhecido.valor("RAZAO_SOCIAL_AGENTE").isNull());
    EXPECT_TRUE(ov::AgentePossuiTipoComissao(base, 70));
    EXPECT_FALSE(ov::AgentePossuiTipoComissao(base, 71));

    // Company 1 obliges a buyer: an importer without buyer brings its entity.
    const ov::Saida comprador = ov::CompradorPadrao(base, 1, 501, rtl::Variant::null());
    EXPECT_EQ(comprador.valor("CODIGO_COMPRADOR").toDouble(), 101);
    EXPECT_EQ(comprador.valor("NOME_COMPRADOR").toString(), "Comercial Andina Ltda");
    // An empty set of values means that nothing is to be written. Company 3 brings no buyer, and
    // in the next line an order that already has buyer 100 keeps it.
    EXPECT_TRUE(ov::CompradorPadrao(base, 3, 501, rtl::Variant::null()).valores.empty());
    EXPECT_TRUE(ov::CompradorPadrao(base, 1, 501, 100).valores.empty());
}

TEST_F(RegrasTest, TypedValuesAreBoundNeverPasted)
{
    int comAspas = 0;
    // The log sees the SQL text of each statement. A typed value found in that text was joined
    // into the SQL, while a bound one travels beside it, so the count must stay 0.
    const int t = conn->addStatementLog([&](const db::StatementLogEntry& e) {
        if (e.sql.contains(QLatin1String("O'Brien")) || e.sql.contains(QLatin1String("'1'='1"))) ++comAspas;
    });
    // A text where a number is expected fails as the number it is not.
    EXPECT_THROW(ov::SaidaParte(base, ov::Parte::Importador, rtl::Variant("1' OR '1'='1")), std::exception);
    // A text column takes the quote as plain data: the query runs, finds no such code and gives a
    // null description. Pasted into the SQL, the same quote would have ended the literal early.
    EXPECT_TRUE(ov::SaidaIncoterms(base, rtl::Variant("O'Brien")).valor("DESCRICAO_INCOTERMS").isNull());
    EXPECT_TRUE(ov::SaidaFormaPagamento(base, 1, rtl::Variant("O'Brien")).valores.empty());
    // The callback holds a reference to the local counter, so it is taken off the connection
    // before the counter goes out of scope.
    conn->removeStatementLog(t);
    EXPECT_EQ(comAspas, 0);
}

TEST_F(RegrasTest, CommissionAndCurrencyLocksAndPrePayment)
{
    EXPECT_EQ(ov::QuantidadeInvoices(base, 901), 1);
    EXPECT_EQ(ov::QuantidadeInvoices(base, 902), 0);
    EXPECT_EQ(ov::kMensagemComissao,
              "Não é possivel aterar a comissão de uma ordem de venda que ja gerou invoices!\rAltere a comissão dentro do detalhe invoice!");
    EXPECT_TRUE(ov::MoedaTravada(base, 903));    // a released, invoiced container
    EXPECT_FALSE(ov::MoedaTravada(base, 901));
    // Pre-payment needs both conditions: a payment form that allows it and no value in the last
    // argument. ADV30 with 5 fails the second, CAD fails the first.
    EXPECT_TRUE(ov::PrePagamentoHabilitado(base, "ADV30", rtl::Variant::null()));
    EXPECT_FALSE(ov::PrePagamentoHabilitado(base, "ADV30", 5));
    EXPECT_FALSE(ov::PrePagamentoHabilitado(base, "CAD", rtl::Variant::null()));
    // Payment forms are looked up per company: ADV30 has no description under company 3 and has
    // one under company 1.
    EXPECT_EQ(ov::SaidaFormaPagamento(base, 3, "ADV30").valor("DESCRICAO_FORMA_PAGAMENTO").isNull(), true);
    EXPECT_EQ(ov::SaidaFormaPagamento(base, 1, "ADV30").valor("DESCRICAO_FORMA_PAGAMENTO").toString(),
              "30% advance, 70% against documents");
}

TEST_F(RegrasTest, ShippingClosureAndUndo)
{
    // A half is exact in binary, so the day number can be compared with == after its trip through
    // the database.
    const double quando = 46100.5;
    const QString texto = ov::EncerramentoExpedicao(base, 901, true, "DEMO", quando);
    EXPECT_EQ(texto, "DEMO - " + rtl::ToQDateTime(quando).toString("dd/MM/yyyy HH:mm:ss"));
    // The columns are read back with separate queries, because the returned text alone would not
    // prove that anything was stored.
    EXPECT_EQ(valor("SELECT DATA_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toDouble(), quando);
    EXPECT_EQ(valor("SELECT USUARIO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(), "DEMO");
    EXPECT_EQ(valor("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toDouble(), 1);
    // With false the same call undoes the closure: it returns an empty text, sets date and user
    // back to null and leaves the situation at 0. The date passed in is not stored.
    EXPECT_EQ(ov::EncerramentoExpedicao(base, 901, false, "DEMO", quando), "");
    EXPECT_TRUE(valor("SELECT DATA_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").isNull());
    EXPECT_TRUE(valor("SELECT USUARIO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").isNull());
    EXPECT_EQ(valor("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toDouble(), 0);
}

TEST(RegrasBusca, PreferenceMessagesAndTempFolder)
{
    // The settings live in a file inside a temporary folder that is removed at the end, so the
    // test leaves the user's own preferences alone.
    QTemporaryDir dir;
    QSettings s(dir.filePath("prefs.ini"), QSettings::IniFormat);
    // Reading has a side effect: when the key is absent, the default is stored as well as
    // returned, as the next line shows.
    EXPECT_EQ(ov::LePreferencia(s), "\"INVOICE\"");   // first use writes it, quotes included
    EXPECT_EQ(s.value("Preferencias/OrdemVendaExportacao/localizadorPrincipal").toString(), "\"INVOICE\"");
    ov::GravaPreferencia(s, 2);
    EXPECT_EQ(ov::LePreferencia(s), "\"CONTAINER\"");
    EXPECT_EQ(ov::IndicePreferencia(ov::LePreferencia(s)), 2);
    // The index is found by comparing the whole stored text, quotes included, so CONTAINER without
    // them gives -1.
    EXPECT_EQ(ov::IndicePreferencia("CONTAINER"), -1);
    ov::GravaPreferencia(s, 0);
    EXPECT_EQ(ov::LePreferencia(s), "\"ORDEM VENDA\"");

    EXPECT_EQ(ov::kMensagemLocaliza, "Informe a Origem, Campo, Operador e conteúdo a ser buscado!");
    EXPECT_EQ(ov::MensagemChaveAusente(1),
              "Não foi encontrado a referência para a Invoice com a \"Origem\" escolhida.\rDê preferência a \"Origem\" Invoice!");
    EXPECT_EQ(ov::MensagemChaveAusente(2),
              "Não foi encontrado a referência para o Container com a \"Origem\" escolhida.\rDê preferência a \"Origem\" Container!");
    EXPECT_EQ(ov::ChaveDaAcao(2), "ID_CONTAINER");

    // The result ends in a slash, so file names can be appended directly, and the folder exists
    // when the call returns. The second path is the fallback and is not needed here.
    EXPECT_EQ(ov::PastaTemporaria(dir.path(), "/nao/usada"), dir.path() + "/ZORPA/");
    EXPECT_TRUE(QDir(dir.path() + "/ZORPA").exists());
    // An unusable temp folder falls back.
    QFile bloqueio(dir.filePath("arquivo"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString alternativa = dir.filePath("alt");
    // The folder alt did not exist before the call, so the fallback has to create both levels.
    EXPECT_EQ(ov::PastaTemporaria(dir.filePath("arquivo"), alternativa), alternativa + "/ZORPA/");
    EXPECT_TRUE(QDir(alternativa + "/ZORPA").exists());
}

TEST_F(RegrasTest, SearchSourcesFollowCompanyAndSituation)
{
    auto conta = [&](const char* fonte, const char* situacao) {
        db::Query q(base);
        q.SQL().setText(ov::Sql(fonte).texto());
        q.ParamByName("codigo_empresa").setValue(1);
        q.ParamByName("Situacao").setValue(QString::fromLatin1(situacao));
        q.Open();
        return q.RecordCount();
    };
    // The search takes no category, so order 904 of category S counts with 901 and 902, which
    // makes 3. AB adds the closed 903, which makes 4.
    EXPECT_EQ(conta("Localiza.Q_OrdemVenda", "A"), 3);
    EXPECT_EQ(conta("Localiza.Q_OrdemVenda", "AB"), 4);
    EXPECT_EQ(conta("Localiza.Q_Invoice", "A"), 1);
    EXPECT_EQ(conta("Localiza.Q_Invoice", "F"), 1);
    // Two of the three containers belong to A, so the situation filter reaches containers as well
    // as orders and invoices.
    EXPECT_EQ(conta("Localiza.Q_Container", "A"), 2);
    EXPECT_EQ(conta("Localiza.Q_Container", "AB"), 3);
}

TEST_F(RegrasTest, PackageStandInsKeepTheirContracts)
{
    // Release and undo: the container shows its sales order, then none.
    executa("BEGIN zorpa_ven.pkg_container.liberar_expedicao_faturamento(901, 901, 1); END;");
    // The number is kept before the undo, because the undo clears this column and the number is
    // still needed to show that the order row is gone too.
    const rtl::Variant pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901");
    ASSERT_FALSE(pedido.isNullOrEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", {{"p", pedido}}).toDouble(), 1);
    EXPECT_THROW(executa("BEGIN zorpa_ven.pkg_container.liberar_expedicao_faturamento(902, 901, 0); END;"), std::exception);
    executa("BEGIN zorpa_ven.pkg_container.desfazer_liberar_exped_fat(901); END;");
    EXPECT_TRUE(valor("SELECT SEQUENCIAL_PEDIDO FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 901").isNull());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", {{"p", pedido}}).toDouble(), 0);

    // Three copies of a container with two lines onto another invoice.
    executa("BEGIN zorpa_ven.pkg_container.copiar(901, 902, 3); END;");
    // One container was already on invoice 902, and three copies make 4.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER WHERE ID_INVOICE = 902").toDouble(), 4);
    // The container already there has one line and each of the three copies brings two, so 7 lines
    // are expected. Copies without their lines would leave 1.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.CONTAINER_PRODUTO P, ZORPA_VEN.CONTAINER C "
                    "WHERE P.ID_CONTAINER = C.ID_CONTAINER AND C.ID_INVOICE = 902").toDouble(), 1 + 3 * 2);

    // Items listed under key 1 are copied; an empty list is an error.
    EXPECT_THROW(executa("BEGIN zorpa_ven.pkg_ordem_venda.copiar_itens_ordem_venda(902); END;"), std::exception);
    executa("INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 901)");
    executa("INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 902)");
    executa("BEGIN zorpa_ven.pkg_ordem_venda.copiar_itens_ordem_venda(902); END;");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 902").toDouble(), 3);

    // Weekend due dates move to Monday (03/01/2026 is a Saturday).
    for (const auto& [dia, esperado] : std::vector<std::pair<QString, QString>>{
             {"03/01/2026", "05/01/2026"}, {"04/01/2026", "05/01/2026"}, {"05/01/2026", "05/01/2026"}, {"09/01/2026", "09/01/2026"}})
        EXPECT_EQ(valor("SELECT TO_CHAR(ZORPA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(1, TO_DATE(:d, 'DD/MM/YYYY')), 'DD/MM/YYYY') FROM DUAL",
                        {{"d", dia}}).toString(), esperado) << dia.toStdString();

    // Contract balance: its value less the other movements.
    executa("INSERT INTO ZORPA_FIN.CONTRATO_CAMBIO (ID_CONTRATO_CAMBIO, NUMERO_CONTRATO, VALOR_CONTRATO) VALUES (1, 'C-1', 1000)");
    executa("INSERT INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_CONTRATO_CAMBIO, VALOR) VALUES (1, 1, 300)");
    executa("INSERT INTO ZORPA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, ID_CONTRATO_CAMBIO, VALOR) VALUES (2, 1, 200)");
    // The first argument names the movement to leave out: without movement 1 the balance is 1000 -
    // 200 = 800. This lets a movement being edited see the balance as if it were not yet booked.
    EXPECT_EQ(valor("SELECT ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(1, 1) FROM DUAL").toDouble(), 800);
    // With NULL nothing is left out: 1000 - 300 - 200 = 500.
    EXPECT_EQ(valor("SELECT ZORPA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(NULL, 1) FROM DUAL").toDouble(), 500);
}

TEST_F(RegrasTest, ABlockThatCommitsEndsTheTransactionTheLayerSees)
{
    base.StartTransaction();
    ASSERT_TRUE(base.InTransaction());
    db::Query q(base);
    q.SQL().setText("BEGIN UPDATE ZORPA_VEN.ORDEM_VENDA SET DESCRICAO = 'x' WHERE ID_ORDEM_VENDA = 901; COMMIT; END;");
    q.ExecSQL();
    // The layer must notice that the block closed the transaction. If it still believed one was
    // open, a later rollback would seem to undo work that is already permanent.
    EXPECT_FALSE(base.InTransaction());
    // The stand-ins the windows call commit nothing of their own.
    base.StartTransaction();
    q.SQL().setText(ov::Sql("AtualizaEmpresaProducaoProforma").texto());
    q.ParamByName("ID_ORDEM_VENDA").setValue(901);
    q.ParamByName("ID_PROFORMA").setValue(1);
    q.ExecSQL();
    // The transaction is still the caller's after the call, so a window can roll back this change
    // together with its others.
    EXPECT_TRUE(base.InTransaction());
    base.Rollback();
}
