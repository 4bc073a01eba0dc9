/*
 * Gives tests a session with known contents and turns query results into strings that can be
 * compared. openFixture registers the schemas and stored routines, connects, runs the DDL and then
 * the rows, and finally sets the session's NLS and clock. The routines live in a catalogue shared
 * by the sessions, while package values are kept in the state of each session. fetchAll reads a
 * cursor and passes every value through show; value and dump work on the rows it returns.
 * ADAPTER_ON_POSTGRESQL selects the driver at compile time, and the helpers that need a concrete
 * connection type find it by a cast.
 */
#pragma once
// A small database built through the adapter's own Oracle DDL: tables in two
// schemas, a sequence, a session-scoped table, a view, and a few catalogued
// test functions and procedures.

#include "db/Connection.h"
#include "db/sqlite/Catalog.h"
#include "db/sqlite/SqliteConnection.h"
#include "rtl/DateTime.h"

#ifdef ADAPTER_ON_POSTGRESQL
#include "db/pg/PgConnection.h"
#include "pg/pg_cluster.h"
#endif

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

// Google Test finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives, and not move into adaptertest.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The adapter's tables run on both drivers; a case whose rows the server
// engine gives differently is skipped there with the reason.
#ifdef ADAPTER_ON_POSTGRESQL
#include "pg/pg_differences.h"
// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body, ahead
// of the checks it is to skip. Inside a loop it would end the whole test, not one round.
#define SKIP_KNOWN_DIFFERENCE(table, name) \
    if (const char* why = pgtest::knownDifference(table, name)) GTEST_SKIP() << why
#else
// Neither argument is evaluated here, and the expression still takes the caller's semicolon.
#define SKIP_KNOWN_DIFFERENCE(table, name) (void)0
#endif

namespace adaptertest {

using Rows = std::vector<std::vector<QString>>;

// Run from front to back, so the view stays after PEDIDO and EMPRESA and the index after ITEM.
// SQ_TESTE starts at 100, which keeps generated keys clear of the orders 10 to 12 inserted below.
inline const char* const kFixtureDdl[] = {
    "CREATE TABLE ZORPA_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(5) NOT NULL, RAZAO_SOCIAL VARCHAR2(60), SIF NUMBER(6),"
    " DATA_CADASTRO DATE, LOGOTIPO BLOB, CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA))",
    "CREATE TABLE ZORPA_FIS.FILIAL (CODIGO_EMPRESA NUMBER(5), CODIGO_EMPRESA_FILIAL NUMBER(5))",
    "CREATE TABLE ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL, CODIGO_EMPRESA NUMBER(5), CLIENTE VARCHAR2(40),"
    " VALOR NUMBER(12,2), DATA_PEDIDO DATE, SITUACAO CHAR(1) DEFAULT 'A', QTDE NUMBER(4), PESO NUMBER, TOTAL NUMBER(12),"
    " OBS CLOB, CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO))",
    "CREATE TABLE ZORPA_VEN.ITEM (SEQUENCIAL_PEDIDO NUMBER(10), PRODUTO VARCHAR2(20), QUANTIDADE NUMBER(10,3), TIPO CHAR(1))",
    "CREATE TABLE ZORPA.SESSAO_TESTE (NAME VARCHAR2(30), N_VALUE NUMBER(10))",
    "CREATE SEQUENCE ZORPA.SQ_TESTE START WITH 100 INCREMENT BY 1",
    "CREATE GLOBAL TEMPORARY TABLE ZORPA_FIN.LOG_TESTE (MENSAGEM VARCHAR2(100)) ON COMMIT PRESERVE ROWS",
    "CREATE OR REPLACE VIEW ZORPA_VEN.V_PEDIDO AS SELECT p.sequencial_pedido, p.cliente, e.razao_social"
    " FROM zorpa_ven.pedido p, zorpa_fis.empresa e WHERE e.codigo_empresa = p.codigo_empresa",
    "CREATE INDEX ZORPA_VEN.IX_ITEM ON ZORPA_VEN.ITEM (SEQUENCIAL_PEDIDO)",
};

// Tests count on these contents: three companies, three orders, three items (two of them BOI) and
// two rows in SESSAO_TESTE. Order 12 names neither VALOR nor DATA_PEDIDO, which stay null, and its
// SITUACAO comes from the column default 'A'. Adding or changing a row means checking the counts
// in the tests.
inline const char* const kFixtureRows[] = {
    "INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, DATA_CADASTRO) VALUES (1, 'MATRIZ LTDA', 1234, TO_DATE('10/01/2020', 'DD/MM/YYYY'))",
    "INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (5, 'FILIAL SUL', 4321)",
    "INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'AÇOUGUE ÇÃO')",
    "INSERT INTO ZORPA_FIS.FILIAL VALUES (1, 5)",
    "INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CLIENTE, VALOR, DATA_PEDIDO, SITUACAO) VALUES (10, 1, 'Ana', 100.5, TO_DATE('31/01/2024', 'DD/MM/YYYY'), 'A')",
    "INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CLIENTE, VALOR, DATA_PEDIDO, SITUACAO) VALUES (11, 1, 'bruno', 200, TO_DATE('15/02/2024 08:30', 'DD/MM/YYYY HH24:MI'), 'F')",
    "INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CLIENTE) VALUES (12, 5, 'Carla')",
    "INSERT INTO ZORPA_VEN.ITEM VALUES (10, 'BOI', 2.5, 'C')",
    "INSERT INTO ZORPA_VEN.ITEM VALUES (10, 'PORCO', 1, 'G')",
    "INSERT INTO ZORPA_VEN.ITEM VALUES (11, 'BOI', 3, 'C')",
    "INSERT INTO ZORPA.SESSAO_TESTE VALUES ('*BDE*SERVER', 1)",
    "INSERT INTO ZORPA.SESSAO_TESTE VALUES ('xBDE*OUTRO', 2)",
};

#ifdef ADAPTER_ON_POSTGRESQL
// The test packages' functions as the server holds stored code
// (SCHEMA.PACKAGE.NAME is schema.package__name).
inline const char* const kPgTestPackages = R"SQL(
CREATE FUNCTION zorpa.pkg_teste__get_valor() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT nullif(current_setting('erp.pkg_teste.valor', true), '')::numeric $$;
CREATE FUNCTION zorpa.pkg_teste__dobro(a numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a * 2 $$;
CREATE FUNCTION zorpa.teste_permite(a numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN a = 7 THEN 0 ELSE 1 END $$;
CREATE FUNCTION zorpa.pkg_teste__falha(a text) RETURNS numeric LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'ORA-20005: falhou %', a; END $$;
CREATE FUNCTION zorpa.pkg_teste__conta_pedidos() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT count(*) FROM zorpa_ven.pedido $$;
)SQL";
#endif

// The test packages, under names no host package uses.
inline void registerTestCatalog()
{
    using namespace db::sqlite;
    db::registerSchemas({"ZORPA", "ZORPA_FIS", "ZORPA_VEN", "ZORPA_FIN"});
    // openFixture comes through here on every call, so one test process registers the same names
    // repeatedly. The lambdas capture nothing, so it does not matter which registration serves a
    // call.
    Catalog& c = catalog();
    // Reads the key that SET_VALOR writes. A session that has not set it gets NULL, and one
    // session does not see the value of another.
    c.addFunction("ZORPA.PKG_TESTE.GET_VALOR", 0, [](CallContext& ctx, const std::vector<rtl::Variant>&) {
        return ctx.session.values.value("PKG_TESTE.VALOR", rtl::Variant::null());
    });
    c.addFunction("ZORPA.PKG_TESTE.DOBRO", 1, [](CallContext&, const std::vector<rtl::Variant>& a) {
        return a[0].isNull() ? rtl::Variant::null() : rtl::Variant(a[0].toDouble() * 2);
    });
    c.addFunction("ZORPA.TESTE_PERMITE", 1, [](CallContext&, const std::vector<rtl::Variant>& a) {
        return rtl::Variant(a[0].toInt() == 7 ? 0 : 1);
    });
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // error number is given twice, in the text and as the code callers read.
    c.addFunction("ZORPA.PKG_TESTE.FALHA", 1, [](CallContext&, const std::vector<rtl::Variant>& a) -> rtl::Variant {
        throw db::EDBEngineError("ORA-20005: falhou " + a[0].toString(), 20005);
    });
    // Throws an exception that is not a database error, so a test can check that its type survives
    // the trip through the engine.
    c.addFunction("ZORPA.PKG_TESTE.FALHA_RTL", 0, [](CallContext&, const std::vector<rtl::Variant>&) -> rtl::Variant {
        throw rtl::EConvertError("conversão impossível");
    });
    // Runs a second query on the calling session's own connection while the outer statement is
    // still executing. COUNT(*) without GROUP BY yields one row even for an empty table, so row[0]
    // exists after next.
    c.addFunction("ZORPA.PKG_TESTE.CONTA_PEDIDOS", 0, [](CallContext& ctx, const std::vector<rtl::Variant>&) {
        auto cur = ctx.connection.openCursor("SELECT COUNT(*) FROM ZORPA_VEN.PEDIDO", {});
        std::vector<rtl::Variant> row;
        cur->next(row);
        return row[0];
    });
    c.addProcedure("ZORPA.PKG_TESTE.SET_VALOR", [](CallContext& ctx, std::vector<rtl::Variant>& a) {
        ctx.session.values.insert("PKG_TESTE.VALOR", a[0]);
    });
    // The result goes back through the argument vector: with 2 and 3 in the first two places, a[2]
    // becomes 5. The direction list marks that third place as the output.
    c.addProcedure(
        "ZORPA.PKG_TESTE.SOMA",
        [](CallContext&, std::vector<rtl::Variant>& a) { a[2] = rtl::Variant(a[0].toDouble() + a[1].toDouble()); },
        {db::ParamDirection::Input, db::ParamDirection::Input, db::ParamDirection::Output});
    // Inserts through the caller's connection, so the row lands in that session's copy of the
    // temporary table.
    c.addProcedure("ZORPA_FIN.PKG_TESTE.GRAVA", [](CallContext& ctx, std::vector<rtl::Variant>& a) {
        db::BindList b{{"m", a[0]}};
        ctx.connection.execute("INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES (:m)", b);
    });
}

// The cast is to a reference, so a connection of another driver raises std::bad_cast instead of
// yielding a null pointer.
inline db::sqlite::SqliteConnection& sqliteOf(db::Connection& c) { return dynamic_cast<db::sqlite::SqliteConnection&>(c); }

// Package state and NLS of a session of either driver.
inline db::sqlite::SessionState& sessionOf(db::Connection& c)
{
#ifdef ADAPTER_ON_POSTGRESQL
    // A pointer cast gives null for another driver, and control then falls through to the SQLite
    // cast.
    if (auto* pg = dynamic_cast<db::pg::PgConnection*>(&c)) return pg->session();
#endif
    return sqliteOf(c).session();
}

// The engine's text a statement becomes (for failure messages).
inline QString translatedSql(db::Connection& c, const QString& sql)
{
#ifdef ADAPTER_ON_POSTGRESQL
    if (auto* pg = dynamic_cast<db::pg::PgConnection*>(&c)) return pg->translatedSql(sql);
#endif
    return sqliteOf(c).translatedSql(sql);
}

// Brazilian NLS, as the host's after-connect procedure sets it, and a fixed clock.
inline void brazilianSession(db::Connection& c)
{
    // Held by reference, so the assignments change the live session. In nlsNumericCharacters the
    // decimal sign comes first and the group separator second, so 1234.5 is written 1.234,5.
    auto& s = sessionOf(c);
    s.nlsNumericCharacters = ",.";
    s.nlsDateFormat = "DD/MM/YYYY";
    s.nlsDateLanguage = "BRAZILIAN PORTUGUESE";
    // A fixed clock makes results that depend on the current time repeatable; a test of the real
    // clock must open its session without this function.
    s.fixedNow = QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30));
}

// The fixture's tables and rows on a new session's database.
inline void fillFixture(db::Connection& c)
{
    // execute can write output values into its bind list, so even an empty list is passed as a
    // variable.
    db::BindList none;
    for (const char* s : kFixtureDdl) c.execute(s, none);
    // The dates carry their own TO_DATE masks, so loading does not depend on the session's date
    // format, which openFixture sets only afterwards.
    for (const char* s : kFixtureRows) c.execute(s, none);
}

// The database must not hold the fixture yet, since its plain CREATE TABLE statements fail on
// existing tables. To join a file that is already filled, use db::openConnection.
inline std::shared_ptr<db::Connection> openFixture(const QString& path = ":memory:", const db::ConnectParams& extra = {})
{
    registerTestCatalog();
#ifdef ADAPTER_ON_POSTGRESQL
    // a database of its own on the test cluster, whatever the path
    Q_UNUSED(path);
    db::ConnectParams p{{"USER NAME", "maria"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p.insert(it.key(), it.value());
    std::shared_ptr<pgtest::TestDatabase> database;
    auto c = pgtest::openDatabase(p, &database);
#else
    db::ConnectParams p{{"SERVER NAME", path}, {"USER NAME", "maria"}};
    // insert replaces the value of an existing key, so the caller's parameters win over the
    // defaults: an extra USER NAME takes the place of maria.
    for (auto it = extra.begin(); it != extra.end(); ++it) p.insert(it.key(), it.value());
    auto c = db::openConnection(p);
#endif
    fillFixture(*c);
#ifdef ADAPTER_ON_POSTGRESQL
    // Sent raw because the text is already PostgreSQL. It follows fillFixture because the server
    // checks the body of an SQL function when it is created, and conta_pedidos reads
    // zorpa_ven.pedido.
    database->execRaw(kPgTestPackages);
#endif
    brazilianSession(*c);
    return c;
}

// A value as the case tables write it.
inline QString show(const rtl::Variant& v)
{
    using rtl::VarType;
    // Tested before the type, so a null of any type prints the same.
    if (v.isNull()) return "NULL";
    switch (v.type()) {
    // The time is added only when it is not midnight: 31/01/2024 stays as it is, while 15/02/2024
    // 08:30 becomes 15/02/2024 08:30:00.
    case VarType::Date: {
        const rtl::DateParts p = rtl::DecodeDateTime(v.toDouble());
        QString s = QString::asprintf("%02d/%02d/%04d", p.day, p.month, p.year);
        if (p.hour || p.minute || p.second) s += QString::asprintf(" %02d:%02d:%02d", p.hour, p.minute, p.second);
        return s;
    }
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 prints 0.3. A whole number
    // prints without a decimal point, so 5 looks the same whether it arrives as a double or as an
    // integer.
    case VarType::Double: case VarType::Single: case VarType::Currency: return QString::number(v.toDouble(), 'g', 15);
    case VarType::ByteArray: return "bytes:" + QString::fromLatin1(v.toBytes().toHex());
    case VarType::Smallint: case VarType::Integer: case VarType::Int64: return QString::number(v.toInt64());
    default: return v.toString();
    }
}

// The row buffer is reused between calls of next, so each row is turned into strings before the
// following one is fetched. The result does not depend on the cursor, which is gone on return.
inline Rows fetchAll(db::Connection& c, const QString& sql, const db::BindList& params = {})
{
    Rows rows;
    auto cur = c.openCursor(sql, params);
    std::vector<rtl::Variant> row;
    while (cur->next(row)) {
        std::vector<QString> r;
        for (const auto& v : row) r.push_back(show(v));
        rows.push_back(r);
    }
    return rows;
}

// The first value of a query's first row, as the case tables write it.
inline QString value(db::Connection& c, const QString& sql, const db::BindList& params = {})
{
    const Rows r = fetchAll(c, sql, params);
    // The marker tells an empty result apart from a row whose first value is null, which reads
    // NULL.
    return r.empty() ? QString("<no row>") : r[0][0];
}

// Two rows come out as [2 | 1] [4 | 2], and no rows as an empty string. Comparing these strings
// puts both complete results into a failure message.
inline std::string dump(const Rows& rows)
{
    QStringList out;
    for (const auto& r : rows) out << "[" + QStringList(r.begin(), r.end()).join(" | ") + "]";
    return out.join(" ").toStdString();
}

}  // namespace adaptertest
