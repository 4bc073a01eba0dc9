#pragma once
// A library's session with one database "Data_Base" adopted from a fresh
// in-memory connection holding a small table of our own.

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/UpdateSQL.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::registerSchemas({u"ZORPA"_s});
        connection = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
        database.adopt(connection);
        exec("CREATE TABLE ZORPA.TESTE (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(12,2), "
             "DATA DATE, CONSTRAINT PK_TESTE PRIMARY KEY (ID))");
        exec("INSERT INTO ZORPA.TESTE (ID, NOME, VALOR) VALUES (1, 'alfa', 10.5)");
        exec("INSERT INTO ZORPA.TESTE (ID, NOME, VALOR) VALUES (2, 'Beta', 20)");
        exec("INSERT INTO ZORPA.TESTE (ID, NOME, VALOR) VALUES (3, 'gama', 30.25)");
        logToken = connection->addStatementLog([this](const db::StatementLogEntry& e) { statements << e.sql; });
    }

    void TearDown() override { connection->removeStatementLog(logToken); }

    int64_t exec(const QString& sql)
    {
        db::BindList none;
        return connection->execute(sql, none);
    }

    // One value read on the raw connection.
    rtl::Variant scalar(const QString& sql)
    {
        auto c = connection->openCursor(sql, {});
        std::vector<rtl::Variant> row;
        return c->next(row) ? row.at(0) : rtl::Variant::null();
    }

    // A query on "Data_Base" (resolved through the session, as the windows do).
    std::unique_ptr<db::Query> query(const QString& sql)
    {
        auto q = std::make_unique<db::Query>(session, u"Data_Base"_s);
        q->SQL().setText(sql);
        return q;
    }

    db::Session session;
    db::Database database{&session, u"Data_Base"_s};
    std::shared_ptr<db::Connection> connection;
    QStringList statements;
    int logToken = 0;
};
