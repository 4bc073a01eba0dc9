// The container window's rules on the demo database: its statements, the
// repair of lines read without a key, the reading of the lines before and
// after a release, the defaults and the before-post checks of a line, the
// price check's column and the indirect export's invoice lookup.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/ContainerJanela.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests set up rows with plain SQL, call the `ov` rules and read the tables back, so a rule is
// judged by what it stored as well as by what it returned. Container 901 and its lines come from
// the demo data, while container 77 is built here. Both key repair tests insert 77 and count its
// lines exactly, so each must start from data that does not hold it yet.
class ContainerJanelaTest : public BaseDemoTest {
protected:
    // The window's lines of a container: key, company, product, criteria, total, lines without key.
    std::vector<std::vector<rtl::Variant>> linhas(double idContainer)
    {
        // Runs the window's own statement rather than a copy of it. The tests read the result by
        // position, [3] for the criteria, [4] for the total and [5] for the lines without key, so
        // a new column belongs at the end.
        db::Query q(base);
        q.SQL().setText(ov::SqlProdutosContainer());
        q.ParamByName(u"id_container"_s).setValue(idContainer);
        q.Open();
        std::vector<std::vector<rtl::Variant>> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back({q.FieldByName(u"ID_CONTAINER_PRODUTO"_s).Value(), q.FieldByName(u"CODIGO_EMPRESA"_s).Value(),
                         q.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value(), q.FieldByName(u"CRITERIOS"_s).Value(),
                         q.FieldByName(u"VALOR_TOTAL"_s).Value(), q.FieldByName(u"TOTAL_SEM_ID"_s).Value()});
        return r;
    }

    // A line of container 77 without a key.
    void linhaSemChave(int empresa, int produto, const char* local)
    {
        // The key column is left out of the insert and stays null, which is the state the repair
        // looks for.
        executa(u"INSERT INTO ZORPA_VEN.CONTAINER_PRODUTO (ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR,"
                 " LOCAL_EXPEDICAO) VALUES (77, :e, :p, 10, 2, :l)"_s,
                 {{u"e"_s, empresa}, {u"p"_s, produto}, {u"l"_s, QString::fromLatin1(local)}});
    }
    void containerSemChaves()
    {
        // Four lines in three groups of company, product and place: (1, 2001, L) twice, (1, 2001,
        // A) and (2, 2002, L). That is why the tests expect 4 lines without key but 3 keys given.
        executa(u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, NUMERO_CONTAINER) VALUES (77, 901, 'TEST0000077')"_s);
        linhaSemChave(1, 2001, "L");
        linhaSemChave(1, 2001, "L");   // same company, product and place: one key for both
        linhaSemChave(1, 2001, "A");
        linhaSemChave(2, 2002, "L");
        // The criterion names its line only by company and product. Just one line of the container
        // has company 2 and product 2002, so the key it must receive is unambiguous.
        executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER, CODIGO_EMPRESA,"
                 " SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (7701, 77, 2, 2002, 5)"_s);
    }
    // Counts rows, not groups, so it gives 4 where the repair reports 3.
    rtl::Variant semChave() { return valor(u"SELECT COUNT(1) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 77 AND ID_CONTAINER_PRODUTO IS NULL"_s); }
};

}  // namespace

TEST_F(ContainerJanelaTest, EveryStatementRunsAndNamesAreUnique)
{
    // Names already taken by the other five catalogues; a statement of the window must not reuse
    // one.
    QStringList outros;
    for (const auto* cat : {&ov::CatalogoLista(), &ov::CatalogoDetalhe(), &ov::CatalogoLocaliza(), &ov::CatalogoGravacao(),
                            &ov::CatalogoContainers()})
        for (const ov::Instrucao& i : *cat) outros << i.nome;
    for (const ov::Instrucao& i : ov::CatalogoContainerJanela()) {
        // The expectations below do not stop the loop, so the trace tells which statement failed.
        SCOPED_TRACE(i.nome.toStdString());
        EXPECT_FALSE(outros.contains(i.nome));
        db::Query q(base);
        q.SQL().setText(i.texto());
        // Each parameter gets the same number whatever it stands for. The statement only has to
        // run; what it finds or changes is not looked at.
        for (int p = 0; p < q.ParamCount(); ++p) q.Params()[p].setValue(rtl::Variant(901));
        // One transaction for each statement, rolled back at once, so an insert or delete of the
        // catalogue cannot alter what the next statement meets.
        conn->startTransaction();
        // The first six letters choose the call: "SELECT" is opened as a cursor, anything else is
        // executed. A query starting with WITH would therefore go to ExecSQL.
        const QString inicio = i.texto().trimmed().left(6).toUpper();
        EXPECT_NO_THROW(inicio == u"SELECT"_s ? q.Open() : q.ExecSQL());
        conn->rollback();
    }
}

TEST_F(ContainerJanelaTest, KeyRepairGivesKeysAndMovesTheCriteria)
{
    containerSemChaves();
    ASSERT_EQ(linhas(77).front()[5].toInt(), 4);   // every row says how many lack a key

    // No transaction open: a short one of its own, committed.
    EXPECT_EQ(ov::ReparaChavesProdutos(base, 77), 3);
    // The repair must close the transaction it opened, or the caller's next startTransaction would
    // meet one already running.
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(semChave().toInt(), 0);
    // Three distinct keys with no null left means that the two equal lines share one and the other
    // two lines have their own.
    EXPECT_EQ(valor(u"SELECT COUNT(DISTINCT ID_CONTAINER_PRODUTO) FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 77"_s)
                  .toInt(),
              3);
    // Company 2 has a single line in this container, so the query yields exactly one key to
    // compare with the criterion's.
    const rtl::Variant chave2 = valor(
        u"SELECT ID_CONTAINER_PRODUTO FROM ZORPA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 77 AND CODIGO_EMPRESA = 2"_s);
    EXPECT_EQ(valor(u"SELECT ID_CONTAINER_PRODUTO FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CRITERIO_EXP_CONTAINER = 7701"_s)
                  .toDouble(),
              chave2.toDouble());
    const auto l = linhas(77);
    for (const auto& r : l) EXPECT_EQ(r[5].toInt(), 0);
    // Only the line of company 2 has a criterion, so it alone reads "Sim".
    for (const auto& r : l) EXPECT_EQ(r[3].toString(), r[1].toInt() == 2 ? u"Sim"_s : u"Não"_s);
    // A second run gives out no keys, so the repair may be called again on the same container.
    EXPECT_EQ(ov::ReparaChavesProdutos(base, 77), 0);   // nothing left to do
}

TEST_F(ContainerJanelaTest, KeyRepairInsideAnOpenTransactionEndsWithIt)
{
    // Inserted before the transaction starts, so the four lines survive the rollback below and can
    // be repaired a second time.
    containerSemChaves();
    // The caller's transaction rolled back: no key and no moved criterion remain.
    conn->startTransaction();
    // A write of the caller's own next to the repair. Had the repair committed, 'OUTRO' would
    // outlast the rollback; the test reads the old number back at the end.
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET NUMERO_CONTAINER = 'OUTRO' WHERE ID_CONTAINER = 77"_s);
    EXPECT_EQ(ov::ReparaChavesProdutos(base, 77), 3);
    EXPECT_TRUE(conn->inTransaction());   // no commit of its own
    // The keys are already visible inside the open transaction, although nothing is committed yet.
    EXPECT_EQ(semChave().toInt(), 0);
    conn->rollback();
    // All four lines are without key again, and the criterion has lost the key it was given.
    EXPECT_EQ(semChave().toInt(), 4);
    EXPECT_TRUE(valor(u"SELECT ID_CONTAINER_PRODUTO FROM ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CRITERIO_EXP_CONTAINER = 7701"_s)
                    .isNull());
    EXPECT_EQ(valor(u"SELECT NUMERO_CONTAINER FROM ZORPA_VEN.CONTAINER WHERE ID_CONTAINER = 77"_s).toString(), u"TEST0000077"_s);

    // Committed by its owner: the keys stay.
    conn->startTransaction();
    // Starts from the same four lines, since the rollback undid the first repair; this time the
    // owner's commit makes the keys last.
    ov::ReparaChavesProdutos(base, 77);
    conn->commit();
    EXPECT_EQ(semChave().toInt(), 0);
}

TEST_F(ContainerJanelaTest, LinesBeforeAndAfterARelease)
{
    executa(u"INSERT INTO ZORPA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER_PRODUTO, ID_CONTAINER,"
             " CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (7702, 902, 901, 1, 2002, 5)"_s);
    // The shipped quantity 9 is there to be ignored: unit kind 'P' takes the weight. 100.004 x
    // 7.855 is 785.53142, stored as 785.53, while 9 x 7.855 would give 70.695.
    executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET PESO_EXPEDIDO = 100.004, QUANTIDADE_EXPEDIDO = 9, TIPO_UNIDADE = 'P',"
             " VALOR = 7.855 WHERE ID_CONTAINER_PRODUTO = 901"_s);
    auto antes = linhas(901);
    // Stops the test here if the count is wrong, because the lines are then read by index.
    ASSERT_EQ(antes.size(), 2u);
    EXPECT_EQ(antes[0][0].toInt(), 901);
    EXPECT_DOUBLE_EQ(antes[0][4].toDouble(), 785.53);   // 100.004 x 7.855, rounded to cents
    EXPECT_EQ(antes[0][3].toString(), u"Não"_s);
    EXPECT_EQ(antes[1][3].toString(), u"Sim"_s);

    // Released: only the lines of the sales order the release made.
    executa(u"UPDATE ZORPA_VEN.CONTAINER SET USUARIO_LIBERACAO_EXPEDICAO = 'DEMO', SEQUENCIAL_PEDIDO = 66 WHERE ID_CONTAINER = 901"_s);
    executa(u"UPDATE ZORPA_VEN.CONTAINER_PRODUTO SET SEQUENCIAL_PEDIDO = 66 WHERE ID_CONTAINER_PRODUTO = 902"_s);
    const auto depois = linhas(901);
    ASSERT_EQ(depois.size(), 1u);
    EXPECT_EQ(depois[0][0].toInt(), 902);
}

TEST_F(ContainerJanelaTest, NewLineDefaults)
{
    // Turns the list into a map for lookup by field name; a field listed twice would keep its last
    // value. Reading with [] adds an absent field, so absence has to be tested with count.
    auto mapa = [](const std::vector<ov::PadraoContainer>& p) {
        std::map<QString, rtl::Variant> m;
        for (const auto& v : p) m[v.campo] = v.valor;
        return m;
    };
    // Container 901's invoice bills through company 1, which already ships sequence 1 there.
    auto m = mapa(ov::PadroesNovaLinha(base, 5001, 901, 901, 901, u"METODO_J"_s));
    EXPECT_EQ(m[u"ID_CONTAINER_PRODUTO"_s].toInt(), 5001);
    EXPECT_EQ(m[u"CODIGO_EMPRESA"_s].toInt(), 1);
    EXPECT_EQ(m[u"SEQUENCIA_EMBARQUE"_s].toInt(), 1);
    // Depends on the method passed in: METODO_J gives 1, and METODO_A further down gives 0.
    EXPECT_EQ(m[u"PERMITE_CARREGAR_PRODUCAO_DIA"_s].toInt(), 1);
    EXPECT_EQ(m[u"TIPO_UNIDADE"_s].toString(), u"P"_s);
    EXPECT_EQ(m[u"DESCRICAO_TIPO_UNIDADE"_s].toString(), u"Peso"_s);
    EXPECT_EQ(m[u"LOCAL_EXPEDICAO"_s].toString(), u"L"_s);
    for (const char* zero : {"QUANTIDADE", "VALOR", "VALOR_DESCONTO_TRANSFERENCIA", "DESATIVAR_CONTRATO",
                             "DESATIVAR_TOLERANCIA_EXPEDICAO"})
        EXPECT_EQ(m[QString::fromLatin1(zero)].toInt(), 0) << zero;

    // Another method, and a container without its invoice row: no company, no sequence.
    m = mapa(ov::PadroesNovaLinha(base, 5002, 78787, 901, 901, u"METODO_A"_s));
    EXPECT_EQ(m[u"PERMITE_CARREGAR_PRODUCAO_DIA"_s].toInt(), 0);
    // The two fields are missing from the list altogether, rather than listed with a null value.
    EXPECT_EQ(m.count(u"CODIGO_EMPRESA"_s), 0u);
    EXPECT_EQ(m.count(u"SEQUENCIA_EMBARQUE"_s), 0u);
}

// Each case breaks one thing of a good line; the checks answer in their order.
TEST_F(ContainerJanelaTest, LineChecksInTheirOrder)
{
    // Fixes the order item's prices so that the good line's 7.85 and 7.1 match them exactly.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET VALOR_UNITARIO = 7.85, VALOR_UNITARIO_FOB = 7.1 WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    // Company 7 must exist, or the cases using it would end at the company check and never reach
    // the price and sequence checks. The condition keeps the insert from adding it twice.
    executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) SELECT 7, 'Filial Sete' FROM DUAL"
             " WHERE NOT EXISTS (SELECT 1 FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 7)"_s);
    // Product code and company name are read from the database, so the expected messages follow
    // whatever the demo data holds.
    const QString codigo2001 = valor(u"SELECT CODIGO_PRODUTO FROM ZORPA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 2001"_s).toString();
    const QString empresa1 = valor(u"SELECT RAZAO_SOCIAL FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s).toString();
    // A line that passes each check, so a refusal can only come from what the case changed. It is
    // built anew on each call because the check also writes into the line.
    auto boa = [&] {
        ov::LinhaJanela l;
        l.idContainerProduto = 5001;
        l.idContainer = 901;
        l.idOrdemVenda = 901;
        l.codigoEmpresa = 1;
        l.codigoEmpresaAnterior = 1;
        l.sequenciaEmbarque = 1;
        l.codigoProduto = codigo2001;
        l.quantidade = 10;
        l.valor = 7.85;
        l.valorUnitarioFob = 7.1;
        l.tipoUnidade = u"P"_s;
        l.descricaoTipoUnidade = u"Peso"_s;
        l.inserindo = true;
        return l;
    };
    // With transfer type 'F' an empty sequence is refused, and with 0 the prices must match the
    // order's. Cases that need other rules change their own copy.
    ov::ParametrosLinha fixo{u"F"_s, 0};
    // An empty `mensagem` means that the line is accepted; `erro` then plays no part.
    struct Caso {
        const char* nome;
        std::function<void(ov::LinhaJanela&, ov::ParametrosLinha&)> muda;
        QString mensagem;
        bool erro;
    };
    const std::vector<Caso> casos{
        {"aceita", [](auto&, auto&) {}, {}, false},
        {"empresa vazia", [](auto& l, auto&) { l.codigoEmpresa = rtl::Variant::null(); }, u"Informe uma empresa válida !"_s, false},
        {"empresa inexistente", [](auto& l, auto&) { l.codigoEmpresa = 999; }, u"Informe uma empresa válida !"_s, false},
        {"empresa inexistente antes da sequência",
         [](auto& l, auto&) {
             // Two faults at once: the answer names the company, which shows that it is checked
             // before the sequence.
             l.codigoEmpresa = 999;
             l.sequenciaEmbarque = rtl::Variant::null();
         },
         u"Informe uma empresa válida !"_s, false},
        {"sequência vazia", [](auto& l, auto&) { l.sequenciaEmbarque = rtl::Variant::null(); },
         u"Informe uma sequência de produção válida !"_s, false},
        {"transferência 'I' propõe a sequência de novo",
         [](auto& l, auto& p) {
             // The same empty sequence was refused under 'F' in the case before; under 'I' it is
             // filled in and the line passes.
             l.sequenciaEmbarque = rtl::Variant::null();
             p.tipoTransferencia = u"I"_s;
         },
         {}, false},
        {"produto fora da ordem", [](auto& l, auto&) { l.codigoProduto = u"NAOEXISTE"_s; },
         u"Produto inexistente nesta ordem de venda !"_s, true},
        {"preço fora da ordem", [](auto& l, auto&) { l.valor = 9.99; }, ov::kValorUnitarioNaoPertence, false},
        {"preço FOB fora da ordem", [](auto& l, auto&) { l.valorUnitarioFob = 1; }, ov::kValorFobNaoPertence, false},
        {"preços livres quando a empresa permite",
         [](auto& l, auto& p) {
             // Both prices are refused one at a time in the cases above, and the flag lets both
             // through together.
             l.valor = 9.99;
             l.valorUnitarioFob = 1;
             p.permiteAlterarVlrContainer = 1;
         },
         {}, false},
        {"preço antes da sequência de outra empresa",
         [](auto& l, auto&) {
             // Company 7 with sequence 1 is a fault by itself, as the last case shows. The wrong
             // price is reported first, so prices are checked before the sequence's use by another
             // company.
             l.codigoEmpresa = 7;
             l.valor = 9.99;
         },
         ov::kValorUnitarioNaoPertence, false},
        {"sequência de outra empresa", [](auto& l, auto&) { l.codigoEmpresa = 7; },
         u"A sequência 1 já foi informada para a empresa 1 - "_s + empresa1 +
             u"\rInforme uma seqência posterior ainda não usada!"_s,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ov::LinhaJanela l = boa();
        ov::ParametrosLinha p = fixo;
        c.muda(l, p);
        const ov::Recusa r = ov::ChecaLinhaJanela(base, l, p);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // A refusal counts as true, and its `erro` is compared only then.
        if (r) {
            EXPECT_EQ(r.erro, c.erro);
        }
    }

    // What an accepted line takes: its product key, its total, its unit kind, the product's production-day flag.
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET PERMITE_CARREGAR_PRODUCAO_DIA = 1 WHERE SEQUENCIAL_PRODUTO = 2001"_s);
    // The kind 'P' and the description "Unidade" disagree on purpose. The total is worked out
    // first, by 'P': 3 x 7.85 = 23.55, not 4 x 7.85 = 31.40. Only afterwards does the description
    // turn the kind into 'U', so swapping the two steps would change the total.
    ov::LinhaJanela l = boa();
    l.descricaoTipoUnidade = u"Unidade"_s;
    l.quantidadeExpedido = 4;
    l.pesoExpedido = 3;
    ASSERT_FALSE(ov::ChecaLinhaJanela(base, l, fixo));
    EXPECT_EQ(l.sequencialProduto.toInt(), 2001);
    EXPECT_DOUBLE_EQ(l.valorTotal.toDouble(), 3 * 7.85);   // by the unit kind read, 'P': the weight
    EXPECT_EQ(l.tipoUnidade, u"U"_s);
    EXPECT_EQ(l.permiteCarregarProducaoDia.toInt(), 1);
    // The product still has its flag at 1, but a line being edited does not pick it up.
    l = boa();
    l.inserindo = false;
    ASSERT_FALSE(ov::ChecaLinhaJanela(base, l, fixo));
    EXPECT_TRUE(l.permiteCarregarProducaoDia.isNullOrEmpty());   // only a new line takes it

    // 'I' proposes again only for a new line or a changed company.
    l = boa();
    // Neither new nor moved to another company, so nothing is proposed and the line keeps its 5.
    l.inserindo = false;
    l.sequenciaEmbarque = 5;
    EXPECT_FALSE(ov::PropoeSequencia(base, l).has_value());
    // Differs from the previous company 1. The proposal is 1 + 1 = 2, taken from the stored lines;
    // the 5 on the line itself does not count.
    l.codigoEmpresa = 7;
    EXPECT_EQ(ov::PropoeSequencia(base, l)->toInt(), 2);   // a new company: the largest plus 1
}

TEST_F(ContainerJanelaTest, PriceCheckTakesOnlyItsTwoColumns)
{
    // The two prices differ so that a mix-up of columns shows: 7.1 fails against the unit price
    // and passes against the FOB price.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET VALOR_UNITARIO = 7.85, VALOR_UNITARIO_FOB = 7.1 WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    const QString codigo = valor(u"SELECT CODIGO_PRODUTO FROM ZORPA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 2001"_s).toString();
    EXPECT_TRUE(ov::ValorCampoOVItem(base, codigo, u"valor_unitario"_s, 7.85, 901));
    EXPECT_FALSE(ov::ValorCampoOVItem(base, codigo, u"valor_unitario"_s, 7.1, 901));
    EXPECT_TRUE(ov::ValorCampoOVItem(base, codigo, u"VALOR_UNITARIO_FOB"_s, 7.1, 901));
    // The right price under another sales order does not match, since the search is limited to the
    // order given.
    EXPECT_FALSE(ov::ValorCampoOVItem(base, codigo, u"valor_unitario"_s, 7.85, 902));
    // An item without a FOB price takes a line without one.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET VALOR_UNITARIO_FOB = NULL WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    // In SQL a comparison with null is not true, so an absent price on both sides has to be
    // matched as a case of its own.
    EXPECT_TRUE(ov::ValorCampoOVItem(base, codigo, u"valor_unitario_fob"_s, rtl::Variant::null(), 901));
    EXPECT_FALSE(ov::ValorCampoOVItem(base, codigo, u"valor_unitario_fob"_s, 7.1, 901));
    // A column name cannot be bound as a parameter, so the name is held to the two known ones. Any
    // other raises an exception instead of answering false, even when it contains a valid name.
    for (const char* campo : {"quantidade", "valor_unitario = valor_unitario or 1", "1=1 --", ""})
        EXPECT_THROW(ov::ValorCampoOVItem(base, codigo, QString::fromLatin1(campo), 7.85, 901), rtl::Exception) << campo;
}

TEST_F(ContainerJanelaTest, InboundInvoiceLookupOffersTheSuppliersOpenElectronicInvoices)
{
    // Keeps the keys in the order the statement returns them, so the expected lists check the
    // sorting as well.
    auto chaves = [&](double fornecedor, double container) {
        db::Query q(base);
        q.SQL().setText(ov::SqlPesquisaNotaEntrada(fornecedor, container));
        q.Open();
        QList<int> r;
        for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(u"Chave"_s).AsInteger();
        return r;
    };
    // Newest first; the model-1 invoice 7803 is not offered.
    EXPECT_EQ(chaves(780, 901), (QList<int>{7802, 7801}));
    // Situation 'C' takes the invoice out of the offer although its row remains.
    executa(u"UPDATE ZORPA_MAT.NOTA_ENTRADA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_ENTRADA = 7802"_s);
    EXPECT_EQ(chaves(780, 901), (QList<int>{7801}));
    // Referenced by this container: gone here, still offered to another.
    executa(u"INSERT INTO ZORPA_VEN.CONTAINER_EXPORT_INDIRETA (ID_CONTAINER_EXPORT_INDIRETA, ID_CONTAINER, SEQUENCIAL_NOTA_ENTRADA)"
             " VALUES (1, 901, 7801)"_s);
    // The reference counts per container: 7801 is gone for 901 and still there for 902.
    EXPECT_TRUE(chaves(780, 901).isEmpty());
    EXPECT_EQ(chaves(780, 902), (QList<int>{7801}));
    EXPECT_TRUE(chaves(781, 902).isEmpty());   // another supplier's
    // A company the user may not see keeps its invoices to itself.
    executa(u"INSERT INTO ZORPA.USUARIO_EMPRESA (LOGIN, CODIGO_EMPRESA) VALUES ('DEMO', 2)"_s);
    EXPECT_TRUE(chaves(780, 902).isEmpty());
    // The count still finds the reference after the user's company row emptied the lookup above;
    // the delete then clears it for this container.
    EXPECT_EQ(ov::NotasExportacaoIndireta(base, 901), 1);
    ov::ExcluiNotasExportacaoIndireta(base, 901);
    EXPECT_EQ(ov::NotasExportacaoIndireta(base, 901), 0);
}

TEST_F(ContainerJanelaTest, WindowStateRules)
{
    using N = rtl::Variant;
    // Inputs first, then the three buttons expected. An invoice or an outgoing invoice blocks
    // adding and deleting but leaves editing; a sales order blocks all three.
    struct Caso {
        N nota, notaSaida, pedido;
        bool adiciona, altera, exclui;
    };
    for (const Caso& c : std::vector<Caso>{{N::null(), N::null(), N::null(), true, true, true},
                                           {N(u"1234"_s), N::null(), N::null(), false, true, false},
                                           {N::null(), N(77), N::null(), false, true, false},
                                           {N::null(), N::null(), N(55), false, false, false}}) {
        const ov::BotoesProdutos b = ov::RegraBotoesProdutos(c.nota, c.notaSaida, c.pedido);
        EXPECT_EQ(b.adiciona, c.adiciona);
        EXPECT_EQ(b.altera, c.altera);
        EXPECT_EQ(b.exclui, c.exclui);
    }
    // Stuffing: "Local" shows "Quantidade", "Armazem" and "Ambos" hide it, only "Ambos" shows "Expedir".
    EXPECT_TRUE(ov::RegraEstufagem(0, N::null()).quantidadeVisivel);
    // The first argument is the option's index: 0 "Local", 1 "Armazem", 2 "Ambos".
    EXPECT_FALSE(ov::RegraEstufagem(0, N::null()).armazem);
    EXPECT_FALSE(ov::RegraEstufagem(1, N::null()).quantidadeVisivel);
    EXPECT_FALSE(ov::RegraEstufagem(1, N::null()).expedirVisivel);
    EXPECT_TRUE(ov::RegraEstufagem(2, N::null()).expedirVisivel);
    EXPECT_TRUE(ov::RegraEstufagem(2, N::null()).armazem);
    EXPECT_EQ(ov::RegraEstufagem(2, N::null()).descricao, u"Ambos"_s);
    // With no option chosen, -1, the second argument decides: "12" shows the quantity and "0"
    // hides it.
    EXPECT_TRUE(ov::RegraEstufagem(-1, N(u"12"_s)).quantidadeVisivel);
    EXPECT_FALSE(ov::RegraEstufagem(-1, N(u"0"_s)).quantidadeVisivel);

    // Exchange: negotiated and released, the sales order's situation decides.
    auto c = ov::RegraCambio(u"M"_s, N::null(), QString());
    EXPECT_TRUE(c.radio);
    EXPECT_FALSE(c.dataTaxa);
    // An empty optional is not the same as false: here the rule gives no answer for the values,
    // while 'F' below answers false.
    EXPECT_FALSE(c.valores.has_value());
    c = ov::RegraCambio(u"N"_s, N::null(), QString());
    EXPECT_TRUE(c.dataTaxa);
    // With the second argument filled the situation takes effect: 'A' opens the date and the
    // values, 'F' closes them and the radio too.
    c = ov::RegraCambio(u"N"_s, N(46000), u"A"_s);
    EXPECT_TRUE(c.dataTaxa);
    EXPECT_EQ(c.valores, std::optional<bool>(true));
    c = ov::RegraCambio(u"N"_s, N(46000), u"F"_s);
    EXPECT_FALSE(c.radio);
    EXPECT_FALSE(c.dataTaxa);
    EXPECT_EQ(c.valores, std::optional<bool>(false));
    EXPECT_EQ(ov::LegendaFreteCompanhia(u"A"_s), u"Frete Aéreo"_s);
    // A code without a caption of its own falls back to the general one.
    EXPECT_EQ(ov::LegendaFreteCompanhia(u"X"_s), u"Frete Companhia"_s);
}
