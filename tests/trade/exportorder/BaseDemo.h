#pragma once
// The rules tests' fixture: a fresh in-memory demo database per test, adopted
// by the library's database object as the host hands it over.

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class BaseDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = hostdb::createDatabase(QStringLiteral(":memory:"), {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")}});
        hostdb::loadDemoData(*conn);
        base.adopt(conn);
    }

    // The first column of the first row, or null.
    rtl::Variant valor(const QString& sql, const db::BindList& b = {})
    {
        auto c = conn->openCursor(sql, b);
        std::vector<rtl::Variant> r;
        return c->next(r) ? r[0] : rtl::Variant::null();
    }
    void executa(const QString& sql, db::BindList b = {}) { conn->execute(sql, b); }

    std::shared_ptr<db::Connection> conn;
    db::Session session;
    db::Database base{&session, QStringLiteral("Data_Base")};
};
