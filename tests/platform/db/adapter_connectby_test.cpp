// Hierarchical queries (START WITH, CONNECT BY, PRIOR, LEVEL, ORDER SIBLINGS BY)
// through the adapter: a sheet whose components have sheets of their own.

#include "adapter_fixture.h"

using namespace adaptertest;
using db::BindList;
using rtl::Variant;

namespace {

// Starts from openFixture, so the ZORPA_VEN schema is registered before the CREATE TABLE names it.
// The expected rows of the cases depend on the exact links and ORDEM values here.
std::shared_ptr<db::Connection> openTree()
{
    auto c = openFixture();
    BindList none;
    c->execute("CREATE TABLE ZORPA_VEN.NO_ARVORE (ID NUMBER(5), ID_PAI NUMBER(5), NOME VARCHAR2(20), ORDEM NUMBER(3))", none);
    // 1 -> 2 -> 4 -> 6 -> 7 (five levels), 1 -> 3 -> 5; 8 <-> 9 is a cycle.
    const char* rows[] = {
        "1, NULL, 'raiz', 1", "2, 1, 'b', 2", "3, 1, 'a', 1", "4, 2, 'b1', 1", "5, 3, 'a1', 1",
        "6, 4, 'b11', 1", "7, 6, 'b111', 1", "8, 9, 'ciclo8', 1", "9, 8, 'ciclo9', 1",
    };
    // Each string is spliced into the statement as SQL text, so it must hold valid literals in the
    // column order ID, ID_PAI, NOME, ORDEM. Node 3 has ORDEM 1 and node 2 has ORDEM 2, so sibling
    // order differs from ID order.
    for (const char* r : rows)
        c->execute(QString("INSERT INTO ZORPA_VEN.NO_ARVORE (ID, ID_PAI, NOME, ORDEM) VALUES (%1)").arg(r), none);
    return c;
}

}  // namespace

TEST(AdapterConnectBy, WalksTheTreeDepthFirstWithItsLevels)
{
    auto c = openTree();
    struct Case {
        const char* name;
        const char* sql;
        BindList params;
        Rows rows;
    };
    // WHERE filters after the walk: with level > 3 the rows 1 to 4 are dropped but still lead to 6
    // (level 4) and 7 (level 5). A level test inside CONNECT BY stops the descent instead. In the
    // cycle case 8 leads to 9, whose child is 8 again, so the walk ends with two rows.
    const Case cases[] = {
        {"depth_five_depth_first",
         "SELECT ID, LEVEL FROM ZORPA_VEN.NO_ARVORE START WITH ID = :raiz CONNECT BY PRIOR ID = ID_PAI", {{"raiz", Variant(2)}},
         {{"2", "1"}, {"4", "2"}, {"6", "3"}, {"7", "4"}}},
        {"siblings_ordered",
         "select n.nome, level nivel from zorpa_ven.no_arvore n start with n.id_pai is null"
         " connect by prior n.id = n.id_pai order siblings by n.ordem", {},
         {{"raiz", "1"}, {"a", "2"}, {"a1", "3"}, {"b", "2"}, {"b1", "3"}, {"b11", "4"}, {"b111", "5"}}},
        {"connect_before_start_and_where_after_the_walk",
         "select id from zorpa_ven.no_arvore where level > 3 connect by id_pai = prior id start with id = 1 order by id", {},
         {{"6"}, {"7"}}},
        {"prior_on_the_right_and_a_level_limit",
         "select id from zorpa_ven.no_arvore start with id = 1 connect by id_pai = prior id and level <= 2 order by 1", {},
         {{"1"}, {"2"}, {"3"}}},
        {"rows_of_dual", "select level from dual connect by level <= 3", {}, {{"1"}, {"2"}, {"3"}}},
        {"inside_a_sub_query",
         "select count(*) from zorpa_ven.no_arvore x where x.id in"
         " (select t.id from zorpa_ven.no_arvore t start with t.id = 3 connect by prior t.id = t.id_pai)", {}, {{"2"}}},
        {"a_cycle_ends_the_walk",
         "select id, level from zorpa_ven.no_arvore start with id = 8 connect by nocycle prior id = id_pai", {},
         {{"8", "1"}, {"9", "2"}}},
    };
    // The cases only read, so they can share one connection and run in any sequence.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(dump(fetchAll(*c, k.sql, k.params)), dump(k.rows));
    }
}
