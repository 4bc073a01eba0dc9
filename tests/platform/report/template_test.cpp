// Templates stored as text: a master/detail document over real queries on
// an SQLite database, pipelines found by user name among the window's
// components, and the errors a broken template gives.
#include "report_fixture.h"

#include "db/Database.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Session.h"
#include "report/Pipeline.h"
#include "report/Template.h"

using namespace Qt::StringLiterals;

using namespace report;

namespace {

// The ITEM sub-report sits inside the detail band, so it prints once per order, with its own
// summary as the order total. The dbCalc there names no function and is expected to add up: 10 +
// 5.5 gives 15,50. The one in the group footer asks for a count and resets on group 0, the only
// group defined, so category A gives 2 and B gives 1.
const char* const kTemplate = R"({
  "title": "Pedidos",
  "units": "px",
  "page": {"paper": "A4", "orientation": "landscape", "margins": {"left": 15, "top": 10, "right": 15, "bottom": 10}},
  "pipeline": "PEDIDO",
  "bands": {
    "title": {"height": 30, "printables": [{"type": "label", "caption": "Pedidos", "width": 300, "height": 24,
                                            "font": {"size": 16, "bold": true}}]},
    "detail": {"height": 18, "printables": [
        {"type": "dbText", "field": "CLIENTE", "left": 10, "width": 200},
        {"type": "subReport", "pipeline": "ITEM", "left": 40, "width": 400,
         "bands": {"detail": {"height": 16, "printables": [
                       {"type": "dbText", "field": "PRODUTO", "width": 200},
                       {"type": "dbText", "field": "VALOR", "left": 250, "width": 100, "alignment": "right",
                        "displayFormat": "#,0.00"}]},
                   "summary": {"height": 16, "printables": [
                       {"type": "label", "caption": "Total pedido:", "width": 120},
                       {"type": "dbCalc", "field": "VALOR", "left": 250, "width": 100, "alignment": "right",
                        "displayFormat": "#,0.00"}]}}}]},
    "summary": {"height": 18, "printables": [{"type": "systemData", "kind": "pageCount", "text": "Páginas: "}]},
    "pageFooter": {"height": 20, "printables": [{"type": "shape", "shape": "horizontalLine", "width": 500, "height": 2},
                                                {"type": "systemData", "kind": "pageNumber", "text": "Pag.: ", "top": 4}]}
  },
  "groups": [{"field": "CATEGORIA",
              "header": {"height": 20, "color": "silver", "printables": [
                  {"type": "label", "caption": "Categoria:", "width": 80},
                  {"type": "dbText", "field": "CATEGORIA", "left": 90, "width": 50}]},
              "footer": {"height": 20, "printables": [
                  {"type": "dbCalc", "function": "count", "width": 50, "resetGroup": 0}]}}]
})";

// Gives each test a fresh in-memory database, a master and a detail query over it, and a window
// that owns the pipelines and the report. Tests only load a template into the report and generate;
// the template reaches the data through the pipelines' user names.
class ReportTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The statements below name their tables as ZORPA.PEDIDO and ZORPA.ITEM, so the schema is
        // registered before the connection opens.
        db::registerSchemas({u"ZORPA"_s});
        connection = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
        // The queries must run on the very connection that exec uses: a second connection to
        // ":memory:" would open another, empty SQLite database.
        database.adopt(connection);
        exec("CREATE TABLE ZORPA.PEDIDO (ID NUMBER(10) NOT NULL, CLIENTE VARCHAR2(40), CATEGORIA VARCHAR2(5))");
        exec("CREATE TABLE ZORPA.ITEM (ID_PEDIDO NUMBER(10), PRODUTO VARCHAR2(40), VALOR NUMBER(12,2))");
        exec("INSERT INTO ZORPA.PEDIDO VALUES (1, 'Ana', 'A')");
        exec("INSERT INTO ZORPA.PEDIDO VALUES (2, 'Bruno', 'A')");
        exec("INSERT INTO ZORPA.PEDIDO VALUES (3, 'Carla', 'B')");
        // Order 2 gets no items on purpose of the expected "0,00" total, which must print without
        // any item line before it. Order 3 is alone in category B.
        exec("INSERT INTO ZORPA.ITEM VALUES (1, 'Arroz', 10)");
        exec("INSERT INTO ZORPA.ITEM VALUES (1, 'Feijão', 5.5)");
        exec("INSERT INTO ZORPA.ITEM VALUES (3, 'Milho', 7)");

        // As a window builds them: query, data source and pipeline per statement.
        master = new db::Query(session, u"Data_Base"_s);
        // Sorting by CATEGORIA first keeps the rows of a category together, which grouping on that
        // field needs. ID is selected because the detail statement's :ID takes its value from it.
        master->SQL().setText(u"SELECT ID, CLIENTE, CATEGORIA FROM ZORPA.PEDIDO ORDER BY CATEGORIA, ID"_s);
        masterSource = std::make_unique<db::DataSource>(master);
        detail = new db::Query(session, u"Data_Base"_s);
        detail->SQL().setText(u"SELECT PRODUTO, VALOR FROM ZORPA.ITEM WHERE ID_PEDIDO = :ID ORDER BY PRODUTO"_s);
        // Links the detail to the master's current row: on Ana's row :ID is 1 and the query yields
        // Arroz and Feijão.
        detail->setDataSource(masterSource.get());
        // Both pointers are cast to the shared base so that the two pairs have one type, as a
        // braced list in a range-for requires.
        for (auto [name, ds] : {std::pair{"PEDIDO", static_cast<db::DataSet*>(master)}, std::pair{"ITEM", static_cast<db::DataSet*>(detail)}}) {
            // The component is called "rbpl_PEDIDO" but its user name is "PEDIDO". Templates refer
            // to the user name, so the two must not be mixed up. The window owns the pipeline.
            auto* p = new DataPipeline(&window, u"rbpl_"_s + QLatin1String(name));
            p->SetUserName(QLatin1String(name));
            p->SetDataSet(ds);
        }
        report = new Report(&window, u"CurrentReport"_s);
    }

    void TearDown() override
    {
        // Goes from users to used. The report and pipelines go first because the pipelines point
        // at the queries, then the detail query, which points at the master's data source, then
        // that source, and the master last.
        window.DestroyComponents();
        delete detail;
        masterSource.reset();
        delete master;
    }

    void exec(const char* sql)
    {
        db::BindList none;
        connection->execute(QString::fromUtf8(sql), none);
    }

    db::Session session;
    // Registered with the session under the name that both queries ask for. It takes the session's
    // address, so it must stay declared after it.
    db::Database database{&session, u"Data_Base"_s};
    std::shared_ptr<db::Connection> connection;
    vcl::Component window{nullptr, u"F_Documentos"_s};
    // The queries are owned through these raw pointers and deleted in TearDown; the window does
    // not own them.
    db::Query* master = nullptr;
    db::Query* detail = nullptr;
    std::unique_ptr<db::DataSource> masterSource;
    Report* report = nullptr;
};

}  // namespace

TEST_F(ReportTemplate, MasterDetailTemplatePrintsEachMasterWithItsItems)
{
    report->LoadTemplate(kTemplate);
    EXPECT_EQ(report->Title, u"Pedidos"_s);
    EXPECT_EQ(report->Page.orientation, QPageLayout::Landscape);
    // A4 is 297 mm wide in landscape, and the template's side margins of 15 mm each leave 267 mm.
    EXPECT_NEAR(report->bandWidth(), mmToPx(297 - 30), 0.01);
    const auto doc = report->Generate();
    ASSERT_EQ(doc->pageCount(), 1);
    // Texts in print order. The horizontal line has no text and so no entry. The "2" and "1"
    // standing alone are the group footers' counts of orders, not of items.
    const QStringList expected = {
        "Pedidos",
        "Categoria:", "A",
        "Ana", "Arroz", "10,00", "Feijão", "5,50", "Total pedido:", "15,50",
        "Bruno", "Total pedido:", "0,00",
        "2",
        "Categoria:", "B",
        "Carla", "Milho", "7,00", "Total pedido:", "7,00",
        "1",
        "Páginas: 1",
        "Pag.: 1",
    };
    EXPECT_EQ(doc->pages[0].texts(), expected);
    // Items print inside the sub-report's columns.
    for (const DrawCommand& c : doc->pages[0].commands)
        if (c.text == u"Arroz"_s) {
            // Command rectangles are measured from the page edge: the 15 mm margin plus the
            // sub-report's left of 40. PRODUTO itself sets no left.
            EXPECT_DOUBLE_EQ(c.rect.left(), mmToPx(15) + 40);
        }

    // Loading again (the same model sent twice) starts from a clean layout.
    report->LoadTemplate(kTemplate);
    // If the second load added to the existing bands, texts would appear twice. Equal output also
    // shows that Generate can run again over the same queries and start from the first order.
    EXPECT_EQ(report->Generate()->pages[0].texts(), expected);
}

// All cases go through the same report, so a load that failed must not stop the next one from
// reporting its own error.
TEST_F(ReportTemplate, BrokenTemplatesNameTheCulprit)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a fragment that must appear after the common prefix. The first text is cut
    // short, so the parser's position is expected; the second is valid JSON but an array.
    // "pageHeader" is refused here as a band of a sub-report, and "resetGroup" 3 points at a group
    // in a template that defines none.
    const Case cases[] = {
        {"{\"title\": ", "posição"},
        {"[1, 2]", "não é um objeto JSON"},
        {R"({"units": "cm"})", "unidade \"cm\""},
        {R"({"pipeline": "NAO_EXISTE"})", "pipeline de dados \"NAO_EXISTE\" não encontrado"},
        {R"({"bands": {"detail": {"printables": [{"type": "chart"}]}}})", "tipo de printable \"chart\""},
        {R"({"bands": {"detail": {"printables": [{"type": "dbText"}]}}})", "\"dbText\" sem \"field\""},
        {R"({"bands": {"detail": {"printables": [{"type": "subReport", "bands": {"pageHeader": {}}}]}}})",
         "banda \"pageHeader\""},
        {R"({"page": {"paper": "B9"}})", "papel \"B9\""},
        {R"({"bands": {"detail": {"color": "nada"}}})", "cor \"nada\""},
        {R"({"bands": {"summary": {"printables": [{"type": "dbCalc", "field": "X", "resetGroup": 3}]}}})",
         "\"resetGroup\" 3"},
    };
    for (const Case& c : cases) {
        try {
            report->LoadTemplate(c.json);
            // Reached only when the load did not throw. ADD_FAILURE records it and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const EReportError& e) {
            EXPECT_TRUE(e.message().startsWith(u"Modelo de relatório inválido: "_s));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}
