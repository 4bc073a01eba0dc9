// The produced labels' rules on the host's database with its demo data
// (order 911 of company 3 holds the boxes, 912 sells the striploin and
// releases company 3 alone): the labels list and its marks, the transfer's
// checks and moves, the barcode reading and the reader's settings.

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/Etiquetas.h"

#include <deque>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ov;

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. With it a failed comparison shows the text itself in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test works on its own in-memory database. The tests write and read back directly through
// conn, while the rules under test reach the same database through base, and etq stands for the
// labels grid of the window.
class EtiquetasTest : public ::testing::Test {
protected:
    // The table-driven tests also call this by hand before each case, so it has to be repeatable:
    // a second call drops whatever the previous case changed and starts again from the demo data.
    void SetUp() override
    {
        conn = hostdb::createDatabase(u":memory:"_s, {{u"USER NAME"_s, u"DEMO"_s}});
        hostdb::loadDemoData(*conn);
        exec(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
        // This comes last because conn now points at the new database. Without it base would stay
        // on the connection of the previous call, and the rules would work on other data than the
        // checks read.
        base.adopt(conn);
    }

    void exec(const QString& sql)
    {
        db::BindList none;
        conn->execute(sql, none);
    }
    // Returns the first column of the first row, or a null variant when the query gives no row, so
    // it suits single-value queries such as a COUNT or a lookup by key.
    rtl::Variant valor(const QString& sql)
    {
        auto c = conn->openCursor(sql, {});
        std::vector<rtl::Variant> r;
        return c->next(r) ? r[0] : rtl::Variant::null();
    }
    // Reads the order written on the lot itself. NVL turns a missing order into 0, so a box tied
    // to an order only through its production reads 0 here even though the labels grid lists it
    // under 911.
    double ordemDoLote(int lote)
    {
        return valor(u"SELECT NVL(ID_ORDEM_VENDA, 0) FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1"_s.arg(lote))
            .toDouble();
    }
    // Lists the lots whose own order column holds this order, sorted by lot so that the result can
    // be compared with a fixed list. Boxes that reach the order only through production are left
    // out.
    QStringList lotesDa(int ordem)
    {
        QStringList l;
        auto c = conn->openCursor(
            u"SELECT ID_LOTE_ENTRADA FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = %1 ORDER BY 1"_s.arg(ordem), {});
        std::vector<rtl::Variant> r;
        while (c->next(r)) l << r[0].toString();
        return l;
    }

    // The labels grid's dataset of an order, cached as the window keeps it.
    void abreEtiquetas(double ordem)
    {
        // Closing first lets a test open the grid more than once on the same etq. The reopened
        // dataset reads the boxes afresh, without the marks of the run before.
        etq.Close();
        etq.SQL().setLines(Sql(u"Q_EtqOv"_s).linhas);
        // With cached updates a posted mark stays in the dataset instead of being written to the
        // database, which is what lets the tests set SELECIONADO freely.
        etq.setCachedUpdates(true);
        etq.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(ordem);
        etq.Open();
    }
    // Marks the given lots as the user would in the grid and leaves the dataset on the last one.
    // The order of the arguments does not matter to a transfer, which follows the order of the
    // grid.
    void marca(std::initializer_list<int> lotes)
    {
        for (int l : lotes) {
            // A lot that is not in the grid ends marca at this point, with a failure recorded and
            // the lots after it left unmarked.
            ASSERT_TRUE(etq.Locate(u"ID_LOTE_ENTRADA"_s, rtl::Variant(l)));
            etq.Edit();
            etq.FieldByName(u"SELECIONADO"_s).setValue(1);
            etq.Post();
        }
    }

    std::shared_ptr<db::Connection> conn;
    db::Session session;
    // The declaration order matters: base takes the address of session and etq is built on base,
    // so each must exist before the next one. Destruction runs the other way round, query first.
    db::Database base{&session, u"Data_Base"_s};
    db::Query etq{base};
};

}  // namespace

// ---------------------------------------------------------------- labels grid

TEST_F(EtiquetasTest, LabelsListTheFourWaysAndNeverShippedOrCancelledBoxes)
{
    abreEtiquetas(911);
    QStringList linhas;
    for (etq.First(); !etq.Eof(); etq.Next())
        linhas << u"%1 %2 %3 %4 %5"_s.arg(etq.FieldByName("ID_LOTE_ENTRADA").AsString(), etq.FieldByName("TIPO").AsString(),
                                          etq.FieldByName("CODIGO_EMPRESA").AsString(),
                                          etq.FieldByName("LINHA_PRODUCAO").AsString(),
                                          etq.FieldByName("PESO_BRUTO").AsString());
    // The comparison covers the order as well: by production line, then by lot, with the box
    // without a line (0) on top. Lots 71006 and 71007, which the reading test finds shipped and
    // cancelled, must not appear.
    EXPECT_EQ(linhas, (QStringList{
                          "71004 OP 3 0 - SEM LINHA PRODUCAO 31,2",   // the box itself, no line: the warehouse's company
                          "71001 ITEM 3 7101 - DESOSSA 31,2",          // by its production item (packaging from the product)
                          "71002 OP 3 7101 - DESOSSA 30,8",            // by its production order (its own tare)
                          "71008 OP 3 7101 - DESOSSA 31,2",
                          "71009 OP 3 7101 - DESOSSA 31,2",
                          "71003 OP 3 7102 - MIUDOS 27",
                          "71010 ITEM 3 7102 - MIUDOS 27",             // item and production order both carry the order
                          "71005 OP 1 7103 - DESOSSA SERRA AZUL 31,2",
                      }));
    // The loop above has run to the end of the dataset, so this reads the last row, 71005.
    EXPECT_EQ(etq.FieldByName("PRODUTO").AsString(), "2001 - FROZEN BONELESS BEEF - STRIPLOIN");
}

TEST_F(EtiquetasTest, MarksFollowTheCurrentRowsProductionLine)
{
    abreEtiquetas(911);
    // Collecting the marks walks the whole dataset and leaves it at the end. That is why the test
    // calls Locate again before the next MarcaEtiquetasLinha, which takes its line from the
    // current row.
    auto marcados = [&] {
        QStringList m;
        for (etq.First(); !etq.Eof(); etq.Next())
            if (etq.FieldByName("SELECIONADO").AsInteger() == 1) m << etq.FieldByName("ID_LOTE_ENTRADA").AsString();
        return m;
    };
    etq.Locate("ID_LOTE_ENTRADA", rtl::Variant(71002));
    MarcaEtiquetasLinha(etq, Marcacao::Marcar);
    // Has to be checked before marcados() runs, since that call moves the current row.
    EXPECT_EQ(etq.FieldByName("ID_LOTE_ENTRADA").AsInteger(), 71002);   // the current row stays
    EXPECT_EQ(marcados(), (QStringList{"71001", "71002", "71008", "71009"}));
    etq.Locate("ID_LOTE_ENTRADA", rtl::Variant(71004));   // line 0: the boxes without line
    MarcaEtiquetasLinha(etq, Marcacao::Inverter);
    etq.Locate("ID_LOTE_ENTRADA", rtl::Variant(71008));
    MarcaEtiquetasLinha(etq, Marcacao::Desmarcar);
    EXPECT_EQ(marcados(), (QStringList{"71004"}));
    // Marks stay in the window: nothing reached the database.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ZORPA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 911").toDouble(), 7);
}

// ---------------------------------------------------------------- transfer checks

TEST_F(EtiquetasTest, TransferChecksInTheirOrder)
{
    // One request to ChecaTransferencia with the answer expected from it. A case names one outcome
    // only, so where several fields are wrong it also fixes which check comes first.
    struct Caso {
        const char* nome;
        // SQL run in this order on the fresh demo data before the check.
        std::vector<const char*> preparo;
        const char* destino;
        const char* produto;
        // Decides which measure is examined: Quantidade looks at quantidade, Peso at peso, and
        // Selecionadas accepts both at zero.
        Criterio criterio;
        double quantidade, peso;
        const char* mensagem;   // "" accepted
        // The field the window should go to after the refusal; Nenhum when the message does not
        // point at the product, the quantity or the weight.
        FocoTransferencia foco;
    };
    // Four cases share this text: an empty destination, an unknown one, one that is not a number,
    // and an order of a company the user may not use. The user cannot tell the last from a missing
    // order.
    const QString naoExiste = u"A Ordem de Venda destino não existe.\rInforme uma Ordem de Venda válida!"_s;
    // The advance cases share one sum: 10 planned units give 24,00 at 30 %, so a unit counts 8,00.
    // With SITUACAO 'f' the produced 1000 count instead of the planned 5000: 1000 x 8 x 0,30 =
    // 2.400,00. Paying exactly 24 is enough. Amounts are padded to 13 characters, but with nothing
    // paid the text ends in a bare 0. The case with origin as destination also lacks product and
    // quantity, which shows that the destination is checked first.
    const std::vector<Caso> casos = {
        {"sem destino", {}, "", "2001", Criterio::Quantidade, 1, 0, "existe", FocoTransferencia::Nenhum},
        {"destino desconhecido", {}, "999", "2001", Criterio::Quantidade, 1, 0, "existe", FocoTransferencia::Nenhum},
        {"destino não numérico", {}, "9'1", "2001", Criterio::Quantidade, 1, 0, "existe", FocoTransferencia::Nenhum},
        {"empresa não permitida", {"INSERT INTO ZORPA.USUARIO_EMPRESA (LOGIN, CODIGO_EMPRESA) VALUES ('DEMO', 1)"}, "912",
         "2001", Criterio::Quantidade, 1, 0, "existe", FocoTransferencia::Nenhum},
        {"destino é a origem", {}, "911", "", Criterio::Quantidade, 0, 0,
         "A Ordem de Venda destino não deve ser a mesma de origem.\rInforme uma Ordem de Venda válida!",
         FocoTransferencia::Nenhum},
        {"sem produto", {}, "912", "", Criterio::Quantidade, 1, 0, "Informe um produto válido!", FocoTransferencia::Produto},
        {"produto desconhecido", {}, "912", "9999", Criterio::Peso, 0, 1, "Informe um produto válido!",
         FocoTransferencia::Produto},
        {"quantidade zero", {}, "912", "2001", Criterio::Quantidade, 0, 0,
         "Informe uma quantidade válida!\r\rQuantidade Informada = 0", FocoTransferencia::Quantidade},
        {"peso negativo", {}, "912", "2001", Criterio::Peso, 0, -1.5, "Informe um peso válido!\r\rPeso Informado = -1,5",
         FocoTransferencia::Peso},
        {"marcadas sem produto", {}, "912", "", Criterio::Selecionadas, 0, 0, "", FocoTransferencia::Nenhum},
        {"sem ordem de pagamento de adiantamento",
         {"UPDATE ZORPA_VEN.ORDEM_VENDA SET PRE_PAGAMENTO = 'P' WHERE ID_ORDEM_VENDA = 912",
          "UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET VALIDA_PRE_PAGTO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 3"},
         "912", "2001", Criterio::Quantidade, 1, 0,
         "Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e a mesma não possui uma ordem de "
         "pagamento de adiantamento vinculada!",
         FocoTransferencia::Nenhum},
        {"adiantamento por fatura basta",
         {"UPDATE ZORPA_VEN.ORDEM_VENDA SET PRE_PAGAMENTO = 'P' WHERE ID_ORDEM_VENDA = 912",
          "UPDATE ZORPA_VEN.PARAMETRO_EXPORTACAO SET VALIDA_PRE_PAGTO_FATURAMENTO = 1 WHERE CODIGO_EMPRESA = 3",
          "INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) VALUES (7101, 912, '1/VI')",
          "INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, ID_INVOICE, TIPO, "
          "VALOR_VINCULADO) VALUES (1, 40, 7101, 'A', 10)"},
         "912", "2001", Criterio::Quantidade, 1, 0, "", FocoTransferencia::Nenhum},
        {"adiantamento pago menor que o calculado",
         {"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2 WHERE ID_ORDEM_VENDA = 912",
          "INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, SITUACAO, "
          "QUANTIDADE, QUANTIDADE_PRODUZIDA) VALUES (7190, 912, 2001, 'f', 5000, 1000)",
          "INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, ID_ORDEM_VENDA, TIPO, "
          "VALOR_VINCULADO) VALUES (1, 40, 912, 'A', 100)"},
         "912", "2001", Criterio::Quantidade, 1, 0,
         "Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor referente ao Adiantamento "
         "pago não corresponde aos 30% conforme condição de pagamento! Valor Adiantamento Calculado R$     2.400,00 "
         "Valor Adiantamento Pago R$       100,00",
         FocoTransferencia::Nenhum},
        {"nenhum adiantamento pago",
         {"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2 WHERE ID_ORDEM_VENDA = 912",
          "INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, SITUACAO, "
          "QUANTIDADE, QUANTIDADE_PRODUZIDA) VALUES (7190, 912, 2001, 'a', 10, 0)"},
         "912", "2001", Criterio::Quantidade, 1, 0,
         "Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor referente ao Adiantamento "
         "pago não corresponde aos 30% conforme condição de pagamento! Valor Adiantamento Calculado R$        24,00 "
         "Valor Adiantamento Pago R$0",
         FocoTransferencia::Nenhum},
        {"adiantamento pago exato",
         {"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2 WHERE ID_ORDEM_VENDA = 912",
          "INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, SITUACAO, "
          "QUANTIDADE, QUANTIDADE_PRODUZIDA) VALUES (7190, 912, 2001, 'a', 10, 0)",
          "INSERT INTO ZORPA_FIN.ORDEM_PAGAMENTO_ITEM (ID_ORDEM_PAGAMENTO_ITEM, ID_ORDEM_PAGAMENTO, ID_ORDEM_VENDA, TIPO, "
          "VALOR_VINCULADO) VALUES (1, 40, 912, 'A', 24)"},
         "912", "2001", Criterio::Peso, 0, 10, "", FocoTransferencia::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Gives each case its own database. Otherwise the company restriction inserted by an early
        // case would hide order 912 from all the later ones.
        SetUp();
        for (const char* s : c.preparo) exec(QString::fromUtf8(s));
        PedidoTransferencia p;
        p.origem = 911;
        p.destino = QString::fromUtf8(c.destino);
        p.produto = QString::fromUtf8(c.produto);
        p.criterio = c.criterio;
        p.quantidade = c.quantidade;
        p.peso = c.peso;
        const ChecagemTransferencia r = ChecaTransferencia(base, p);
        // "existe" is only a shorthand of the table for the long shared message; other texts are
        // compared as written.
        const QString esperada = QString::fromUtf8(c.mensagem) == u"existe"_s ? naoExiste : QString::fromUtf8(c.mensagem);
        // An empty message and acceptance must go together: a refusal always carries a text and an
        // accepted request none.
        EXPECT_EQ(r.aceita, esperada.isEmpty());
        EXPECT_EQ(r.mensagem, esperada);
        EXPECT_EQ(r.foco, c.foco);
        if (r.aceita) {
            // The accepted answer carries the destination as a number, converted from the typed
            // text, and that number is what TransfereEtiquetas takes as its last argument.
            EXPECT_EQ(r.destino, 912);
        }
    }
}

// With marked labels the products come from the marks, so the advance check has to run for each of
// them rather than for one typed product.
TEST_F(EtiquetasTest, MarkedLabelsWeighTheAdvanceOfEachOfTheirProducts)
{
    // Order 912 asks 30 % in advance on production: 2001 is planned with nothing paid, 2002 is not planned.
    exec(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2 WHERE ID_ORDEM_VENDA = 912"_s);
    exec(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, SITUACAO, "
         "QUANTIDADE, QUANTIDADE_PRODUZIDA) VALUES (7190, 912, 2001, 'a', 10, 0)"_s);
    // The calculated amount is 10 planned units x 8,00 x 30 % = 24,00, and no payment has been
    // linked to the order.
    const QString falta = u"Ordem Venda de Destino, esta utilizando o Pré-Pagamento como \"Produção\" e o valor referente "
                          "ao Adiantamento pago não corresponde aos 30% conforme condição de pagamento! Valor Adiantamento "
                          "Calculado R$        24,00 Valor Adiantamento Pago R$0"_s;
    // Product 2001 is the one that refuses. The third case shows that a typed product narrows the
    // check: 2001 is marked too, but with 2002 typed its missing advance no longer counts. With no
    // marks there is nothing to weigh.
    const struct {
        QStringList marcados;
        const char* produto;
        bool aceita;
    } casos[] = {{{u"2002"_s}, "", true},
                 {{u"2002"_s, u"2001"_s}, "", false},   // the second product refuses
                 {{u"2001"_s, u"2002"_s}, "2002", true},  // only the typed product's labels go
                 {{}, "", true}};
    // There is no SetUp between these cases, because the payment terms and the plan written above
    // must hold for all four.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marcados.join(u',').toStdString() + " / " + c.produto);
        PedidoTransferencia p;
        p.origem = 911;
        p.destino = u"912"_s;
        p.produto = QString::fromUtf8(c.produto);
        p.criterio = Criterio::Selecionadas;
        // Filled in by hand here, so the check is tested apart from the grid; the end of the test
        // covers ProdutosMarcados, which draws the same list from the marks.
        p.produtosMarcados = c.marcados;
        const ChecagemTransferencia r = ChecaTransferencia(base, p);
        EXPECT_EQ(r.aceita, c.aceita);
        EXPECT_EQ(r.mensagem, c.aceita ? QString() : falta);
    }
    // The marked labels' products, each once, in the labels' order.
    abreEtiquetas(911);
    for (etq.First(); !etq.Eof(); etq.Next()) {
        etq.Edit();
        etq.FieldByName(u"SELECIONADO"_s).setValue(1);
        etq.Post();
    }
    // Eight marked labels give two codes. 2001 comes first because the grid starts with 71004, a
    // striploin, and 2002 first appears at 71003.
    EXPECT_EQ(ProdutosMarcados(etq), (QStringList{u"2001"_s, u"2002"_s}));
}

// ---------------------------------------------------------------- transfer

namespace {
// Builds a request from order 911 to 912. The measure that does not belong to the criterion stays
// 0, and an empty product means none was typed.
PedidoTransferencia pedido(Criterio c, const char* produto, double quantidade = 0, double peso = 0)
{
    PedidoTransferencia p;
    p.origem = 911;
    p.destino = u"912"_s;
    p.produto = QString::fromUtf8(produto);
    p.criterio = c;
    p.quantidade = quantidade;
    p.peso = peso;
    return p;
}
}  // namespace

// Asking for more than there is raises no error: the run takes every box of the product it may
// move and counts those it may not.
TEST_F(EtiquetasTest, ByCountMovesWhatThereIsAndSkipsBoxesOfCompaniesNotReleased)
{
    abreEtiquetas(911);
    // The transfer is called without ChecaTransferencia before it, so the destination is handed
    // over as the number 912 that the check would have returned.
    const ResultadoTransferencia r = TransfereEtiquetas(base, etq, pedido(Criterio::Quantidade, "2001", 10), 912);
    // Six boxes of product 2001 are in the grid. Ten were asked for, five move and one is refused.
    EXPECT_EQ(r.transferidas, 5);
    EXPECT_EQ(r.rejeitadas, 1);   // 71005, made by company 1
    // 71001 and 71002 had no order of their own and now carry 912. The pallet boxes 71008 and
    // 71009 move one by one here, without the question that the barcode reading asks.
    EXPECT_EQ(lotesDa(912), (QStringList{"71001", "71002", "71004", "71008", "71009"}));
    EXPECT_EQ(ordemDoLote(71005), 911);
    // The text has two parts, the refused boxes and then the moved ones. The first appears only
    // when something was refused, as the report of the weight test shows.
    EXPECT_EQ(r.relatorio,
              "Processo finalizado!\r\rPor não existir a \"Empresa de Produção\" da etiqueta flegada com permissão de "
              "produção\rna Ordem de Venda Destino, 1 etiquetas foram rejeitadas.\r\r\r\rForam transferidas 5 etiquetas "
              "do produto 2001-FROZEN BONELESS BEEF - STRIPLOIN\rpara a Ordem de Venda 912-Contrato Valparaíso 2026/04.");
    // Called with no transaction open, the run must not leave one behind.
    EXPECT_FALSE(conn->inTransaction());
}

// The weight asked for is a threshold for taking another box, not a ceiling for the total.
TEST_F(EtiquetasTest, ByWeightTheLastBoxMayPassTheWeightAskedFor)
{
    abreEtiquetas(911);
    const ResultadoTransferencia r = TransfereEtiquetas(base, etq, pedido(Criterio::Peso, "2001", 0, 100), 912);
    EXPECT_EQ(r.transferidas, 4);
    // The four boxes make 120, or 30 each on average. Three come to about 90, still under 100, so
    // a fourth is taken. These are not the gross weights of the grid, which would add up to more.
    EXPECT_DOUBLE_EQ(r.pesoTransferido, 120);
    EXPECT_EQ(lotesDa(912).size(), 4);
    // There is no refusal part because the run stops before it gets to 71005, the last row of the
    // grid.
    EXPECT_EQ(r.relatorio, QString(u"Processo finalizado!"_s + "\r\rForam transferidos 120 Kg´s do produto 2001-FROZEN BONELESS BEEF - STRIPLOIN"
                                     "\rpara a Ordem de Venda 912-Contrato Valparaíso 2026/04."));
}

// Covers the two ways a marked box can fail. A company that is not released only skips the box,
// while a product the destination does not sell raises an exception and undoes the boxes already
// moved in that run.
TEST_F(EtiquetasTest, MarkedLabelsMoveAndAForeignProductUndoesTheWholeRun)
{
    abreEtiquetas(911);
    marca({71001, 71005});
    ResultadoTransferencia r = TransfereEtiquetas(base, etq, pedido(Criterio::Selecionadas, ""), 912);
    EXPECT_EQ(r.transferidas, 1);
    EXPECT_EQ(r.rejeitadas, 1);
    // No product was typed, so the report names none and the line breaks right after the count.
    EXPECT_TRUE(r.relatorio.endsWith("1 etiquetas foram rejeitadas.\r\r\r\rForam transferidas 1 etiquetas \rpara a Ordem "
                                     "de Venda 912-Contrato Valparaíso 2026/04."));
    EXPECT_EQ(ordemDoLote(71001), 912);

    // 912 does not sell the topside of 71003: the striploin of 71002 moved before it goes back.
    abreEtiquetas(911);
    marca({71002, 71003});
    try {
        TransfereEtiquetas(base, etq, pedido(Criterio::Selecionadas, ""), 912);
        // Reached only when the transfer does not throw.
        FAIL() << "a marked label of a product the destination does not sell";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Operação não Permitida! O Produto da Etiqueta selecionada não pertence à Ordem de Venda "
                               "Destino!\r\rOperação não concluída!");
    }
    // The lot goes back to having no order of its own, which reads as 0, and not to 911.
    EXPECT_EQ(ordemDoLote(71002), 0);
    EXPECT_EQ(ordemDoLote(71003), 911);
    EXPECT_FALSE(conn->inTransaction());
}

// When the caller already has a transaction open, the transfer may undo its own changes but must
// neither commit nor roll back what the caller did.
TEST_F(EtiquetasTest, InsideTheHostsTransactionOnlyTheTransfersOwnWorkIsUndoneAndNothingCommitted)
{
    conn->startTransaction();
    // A change of the host that has nothing to do with the transfer. It must outlive the failed
    // run below.
    exec("UPDATE ZORPA_VEN.ORDEM_VENDA SET DESCRICAO = 'alterada pelo host' WHERE ID_ORDEM_VENDA = 901");
    abreEtiquetas(911);
    // 71004 stands first in the grid and is moved before 71003 raises the exception, so there is
    // work to undo.
    marca({71004, 71003});
    EXPECT_THROW(TransfereEtiquetas(base, etq, pedido(Criterio::Selecionadas, ""), 912), rtl::Exception);
    EXPECT_TRUE(conn->inTransaction());
    EXPECT_EQ(valor("SELECT DESCRICAO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901").toString(), "alterada pelo host");
    // The moved box is back on 911 while the host's description above is kept, so only part of the
    // transaction was undone.
    EXPECT_EQ(ordemDoLote(71004), 911);

    // One box by count takes the first striploin of the grid, 71004. The marks left from the
    // failed run play no part under this criterion.
    TransfereEtiquetas(base, etq, pedido(Criterio::Quantidade, "2001", 1), 912);
    EXPECT_TRUE(conn->inTransaction());   // the host commits its own transaction
    EXPECT_EQ(ordemDoLote(71004), 912);
    conn->rollback();
    // The rollback of the host takes the successful transfer with it, which proves that the
    // transfer had not committed anything.
    EXPECT_EQ(ordemDoLote(71004), 911);
}

// ---------------------------------------------------------------- reading

namespace {

// Stands in for the window during a reading: it keeps the messages and questions for the test to
// compare, answers from a prepared queue and adds up the boxes reported as moved.
struct Janela : AtendimentoLeitura {
    QStringList mensagens, perguntas;
    std::deque<bool> respostas;
    // Runs after the question is recorded and before it is answered, so that a test can change the
    // database at exactly that moment.
    std::function<void()> aoPerguntar;
    int total = 0;
    void Mensagem(const QString& t) override { mensagens << t; }
    bool Pergunta(const QString& t) override
    {
        perguntas << t;
        if (aoPerguntar) aoPerguntar();
        // With no answer prepared the reply is no, so an unexpected question moves nothing.
        if (respostas.empty()) return false;
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void AcumulaCaixas(int q) override { total += q; }
};

// A box barcode of 22 digits: product, box number, factory.
QString caixa(const char* numero, const char* produto = "00002001")
{
    // Joins 8 digits of product, 9 of box number and 5 of factory. For "000071004" the result is
    // "0000200100007100400003".
    return QString::fromLatin1(produto) + QString::fromLatin1(numero) + u"00003"_s;
}

}  // namespace

// Each case reads one barcode with a fresh reader, from order 911 to 912 with product 2001 typed,
// and checks the message, the lots found on 912 and the number of boxes counted.
TEST_F(EtiquetasTest, ReadingABarcodeChecksTheBoxOrPalletBeforeMovingIt)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> preparo;
        QString lido;
        // Cases that list an answer also require exactly one question. A listed false therefore
        // differs from an empty queue, even though both refuse.
        std::deque<bool> respostas;
        const char* mensagem;         // "" none
        // Compared with what the database holds, so it includes a lot that the preparation itself
        // had put on 912.
        std::vector<int> movidos;     // lots now on 912
        // Counts only the boxes moved by the reading. In the case of the box already at the
        // destination it stays 0 although 71004 is on 912.
        int total;
    };
    // With IMPRIME_EMPRESA set, the stored number is box plus factory: "000071004" and "00003"
    // must match "00007100400003". If the factory has only part of its digits, nothing moves and
    // no message appears. A pallet code is P in either case followed by its number, with leading
    // zeros allowed, so "p00000000007101" is pallet 7101. A box on a pallet brings the whole
    // pallet along, which is why one yes moves both 71008 and 71009.
    const std::vector<Caso> casos = {
        {"comprimento sem layout", {}, u"123"_s, {}, "Código de Barras não parametrizado!", {}, 0},
        {"caixa desconhecida", {}, caixa("000099999"), {}, "Etiqueta não localizada!", {}, 0},
        {"produto de outra caixa", {}, caixa("000071003"), {}, "O Produto informado não pertence a caixa lida!", {}, 0},
        {"caixa sem ordem própria", {}, caixa("000071001"), {}, "Esta caixa não pertence a nenhuma Ordem de Venda !", {}, 0},
        {"caixa já no destino", {"UPDATE ZORPA_PCP.LOTE_ENTRADA SET ID_ORDEM_VENDA = 912 WHERE ID_LOTE_ENTRADA = 71004"},
         caixa("000071004"), {}, "Esta caixa não pertence a Ordem de Venda Origem !", {71004}, 0},
        {"caixa expedida", {}, caixa("000071006"), {}, "Esta caixa está expedida no sistema !", {}, 0},
        {"caixa cancelada", {}, caixa("000071007"), {}, "Esta caixa está cancelada no sistema !", {}, 0},
        {"caixa movida", {}, caixa("000071004"), {}, "", {71004}, 1},
        // Another lot under the same box number (another order, shipped) stays where it is.
        {"só o lote validado",
         {"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, NUMERO_CAIXA, EXPEDIDO, CANCELADO, "
          "ID_ORDEM_VENDA, ID_ITEM_PEDIDO_LOTE) VALUES (71090, 2001, '000071004', 1, 0, 901, 5001)"},
         caixa("000071004"), {}, "", {71004}, 1},
        {"número da caixa com a fábrica",
         {"UPDATE ZORPA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = 1 WHERE CODIGO_EMPRESA = 3",
          "UPDATE ZORPA_PCP.LOTE_ENTRADA SET NUMERO_CAIXA = '00007100400003' WHERE ID_LOTE_ENTRADA = 71004"},
         caixa("000071004"), {}, "", {71004}, 1},
        {"caixa curta demais para a fábrica",
         {"UPDATE ZORPA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = 1 WHERE CODIGO_EMPRESA = 3",
          "UPDATE ZORPA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS SET QTD_DIGITOS = 9 WHERE ID_ITEM_PARAMETRO_CODIGO_BARRAS = 7103"},
         caixa("000071004"), {}, "", {}, 0},
        {"caixa em pallet: não", {}, caixa("000071008"), {false}, "", {}, 0},
        {"caixa em pallet: sim", {}, caixa("000071008"), {true}, "", {71008, 71009}, 2},
        {"pallet de outra ordem", {"UPDATE ZORPA_PCP.PALLET SET ID_ORDEM_VENDA = 901 WHERE ID_PALLET = 7101"},
         caixa("000071008"), {}, "Este Pallet não pertence a Ordem de Venda Origem !", {}, 0},
        {"pallet lido: sim", {}, u"P7101"_s, {true}, "", {71008, 71009}, 2},
        {"pallet lido em minúscula: não", {}, u"p00000000007101"_s, {false}, "", {}, 0},
        {"pallet não numérico", {}, u"PABC"_s, {}, "Pallet não encontrado !", {}, 0},
        {"pallet desconhecido", {}, u"P9999"_s, {}, "Pallet não encontrado !", {}, 0},
        {"pallet no armazém", {"UPDATE ZORPA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 5 WHERE ID_PALLET = 7101"},
         u"P7101"_s, {}, "Pallet não encontrado !", {}, 0},
        {"pallet de outro produto", {"UPDATE ZORPA_PCP.PALLET SET SEQUENCIAL_PRODUTO = 2002 WHERE ID_PALLET = 7101"},
         u"P7101"_s, {}, "O Produto informado não pertence ao Pallet Lido!", {}, 0},
        {"pallet encerrado", {"UPDATE ZORPA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 7101"}, u"P7101"_s, {},
         "Pallet encerrado! ", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        for (const char* s : c.preparo) exec(QString::fromUtf8(s));
        Janela j;
        j.respostas = c.respostas;
        LeituraEtiquetas l(base, j);
        // The reader needs both orders, the product and the company before Processa: the read box
        // or pallet is checked against the origin and the product, and the company goes with the
        // barcode settings.
        l.OrdemVendaOrigem = 911;
        l.OrdemVendaDestino = 912;
        l.produto = u"2001"_s;
        l.codigoEmpresa = 3;
        l.Processa(c.lido);
        EXPECT_EQ(j.mensagens, QString::fromUtf8(c.mensagem).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.mensagem)});
        QStringList movidos;
        for (int m : c.movidos) movidos << QString::number(m);
        // lotesDa sorts by lot, so the lots in the table have to be listed in ascending order.
        EXPECT_EQ(lotesDa(912), movidos);
        EXPECT_EQ(j.total, c.total);
        if (!c.respostas.empty()) {
            EXPECT_EQ(j.perguntas.size(), 1);
        }
    }
}

// The two ways to reach pallet 7101, through one of its boxes and through its own code, ask
// different questions, and both state the number of boxes.
TEST_F(EtiquetasTest, PalletQuestionsNameItsBoxes)
{
    Janela j;
    LeituraEtiquetas l(base, j);
    l.OrdemVendaOrigem = 911;
    l.OrdemVendaDestino = 912;
    l.produto = u"2001"_s;
    l.codigoEmpresa = 3;
    // No answers are queued, so both questions are refused. The second reading therefore still
    // finds the pallet complete on the origin order.
    l.Processa(caixa("000071009"));
    l.Processa(u"P7101"_s);
    EXPECT_EQ(j.perguntas, (QStringList{"Esta caixa pertence a um pallet que possui 2 caixas.\rSomente será possível "
                                        "transferir todas as caixas do pallet.\rDeseja transferir todas as caixas?",
                                        "Este Pallet possui: 2 caixas. \rDeseja transferir todas as caixas deste pallet?"}));
    // A refused question must leave the order on the pallet's own row unchanged too.
    EXPECT_EQ(valor("SELECT ID_ORDEM_VENDA FROM ZORPA_PCP.PALLET WHERE ID_PALLET = 7101").toDouble(), 911);
}

// A missing row and a row without a port both mean that the workstation has no reader, so neither
// yields a configuration.
TEST_F(EtiquetasTest, ReaderSettingsFromTheWorkstationsRow)
{
    EXPECT_FALSE(ConfiguracaoLeitor(base, u"caixa-01"_s, 3).has_value());
    exec("INSERT INTO ZORPA_PCP.PARAMETRO_BALANCA (ESTACAO, CODIGO_EMPRESA, PORTA_LEITOR) VALUES ('CAIXA-01', 3, NULL)");
    EXPECT_FALSE(ConfiguracaoLeitor(base, u"caixa-01"_s, 3).has_value());
    // The row was stored as CAIXA-01 while the lookup asks for caixa-01, so the workstation name
    // has to match regardless of case.
    exec("UPDATE ZORPA_PCP.PARAMETRO_BALANCA SET PORTA_LEITOR = '/dev/ttyUSB0', BITS_SEGUNDOS_LEITOR = 19200, "
         "BITS_DADOS_LEITOR = 7, BITS_PARADA_LEITOR = 1.5, PARIDADE_LEITOR = 'Ímpar', CONTROLE_FLUXO_LEITOR = 'Nenhum'");
    const auto c = ConfiguracaoLeitor(base, u"caixa-01"_s, 3);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, (serial::Configuracao{"/dev/ttyUSB0", 19200, 7, serial::Parada::UmEMeio, serial::Paridade::Impar,
                                        serial::Fluxo::Nenhum}));

    struct Caso {
        rtl::Variant baud, dados, parada;
        const char* paridade;
        const char* fluxo;
        serial::Configuracao esperada;
    };
    // These cases cover the conversion of the column values. Nulls and unlisted values must still
    // give a complete configuration: stop bits of 3 and of null both become two, and an empty
    // parity becomes space.
    const std::vector<Caso> casos = {
        {2400, 5, 1, "Nenhum", "Hardware", {"p", 2400, 5, serial::Parada::Um, serial::Paridade::Nenhuma, serial::Fluxo::Hardware}},
        {38400, 6, 2, "Par", "Software", {"p", 38400, 6, serial::Parada::Dois, serial::Paridade::Par, serial::Fluxo::Software}},
        // other values keep 9600 and 8 bits; other stop bits are two, other parities space, other flows the reader's own
        {1200, 9, rtl::Variant::null(), "Marca", "X", {"p", 9600, 8, serial::Parada::Dois, serial::Paridade::Marca, serial::Fluxo::Hardware}},
        {rtl::Variant::null(), rtl::Variant::null(), 3, "", "", {"p", 9600, 8, serial::Parada::Dois, serial::Paridade::Espaco, serial::Fluxo::Hardware}},
    };
    // ConfiguracaoDaLinha receives the values directly, so the conversion is tested without
    // writing a row for each combination.
    for (const Caso& k : casos)
        EXPECT_EQ(ConfiguracaoDaLinha(u"p"_s, k.baud, k.dados, k.parada, QString::fromUtf8(k.paridade), QString::fromUtf8(k.fluxo)),
                  k.esperada);
}

// The failure is provoked after the user has said yes, when all the checks on the pallet have
// already passed and only the writing is left.
TEST_F(EtiquetasTest, APalletMovesWithAllItsBoxesOrNotAtAll)
{
    Janela j;
    j.respostas = {true};
    // The pallet's own row cannot be written once the question is answered.
    j.aoPerguntar = [&] { exec("DROP TABLE ZORPA_PCP.PALLET"); };
    LeituraEtiquetas l(base, j);
    l.OrdemVendaOrigem = 911;
    l.OrdemVendaDestino = 912;
    l.produto = u"2001"_s;
    l.codigoEmpresa = 3;
    l.Processa(u"P7101"_s);
    // The database error must reach the user as this single message and not leave Processa as an
    // exception.
    EXPECT_EQ(j.mensagens, QStringList{"Erro na transferência do pallet para a nova ordem de venda !"});
    // Both boxes must still be on the origin order: a pallet whose own row cannot be written may
    // not lose its boxes to the destination.
    EXPECT_EQ(ordemDoLote(71008), 911);
    EXPECT_EQ(ordemDoLote(71009), 911);
    // Boxes are counted only once the move has succeeded, so the window's total does not grow
    // here.
    EXPECT_EQ(j.total, 0);
    EXPECT_FALSE(conn->inTransaction());
}
