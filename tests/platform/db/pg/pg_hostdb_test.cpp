// The host's schema, its session-scoped tables and the demo data on the server.

#include "pg_cluster.h"
#include "hostdb/HostDb.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString first(db::Connection& c, const QString& sql)
{
    auto cur = c.openCursor(sql, {});
    std::vector<rtl::Variant> row;
    return cur->next(row) ? row[0].toString() : u"<no row>"_s;
}

TEST(PgHostDatabase, SchemaAndDemoLoadOnceAndTheNameHandedOverHasNoPassword)
{
    pgtest::TestDatabase database;
    bool created = false;
    auto conn = hostdb::openDatabase(database.uri(), {{u"USER NAME"_s, u"DEMO"_s}}, &created);
    EXPECT_TRUE(created);
    hostdb::loadDemoData(*conn);
    EXPECT_NE(first(*conn, u"select count(*) from zorpa_fis.empresa"_s), "0");
    // a demo date written as a day number reads back as that date
    EXPECT_EQ(first(*conn, u"select to_char(data_criacao, 'DD/MM/YYYY') from zorpa_ven.ordem_venda where id_ordem_venda = 901"_s), "09/12/2025");

    auto again = hostdb::openDatabase(database.uri(), {}, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(hostdb::serverName(u"postgresql://erp:segredo@db.local/erp?sslmode=require"_s), "postgresql://erp@db.local/erp?sslmode=require");
    EXPECT_EQ(hostdb::serverName(database.uri()), database.uri());
}

}  // namespace
