// The server session: autocommit and explicit transactions, a failed
// statement undoing only itself, row locks between workstations (ORA-00054),
// savepoints, session-scoped tables, sequences and the ORA codes of errors.

#include "adapter_fixture.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QSet>
#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace adaptertest;
using db::BindList;
using rtl::Variant;

namespace {

int errorCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::EDBEngineError& e) {
        return e.code();
    }
    return -1;
}

// Two workstations on one server database.
struct TwoWorkstations : ::testing::Test {
    std::shared_ptr<pgtest::TestDatabase> database;
    std::shared_ptr<db::Connection> host, second;
    void SetUp() override
    {
        registerTestCatalog();
        host = pgtest::openDatabase({{u"USER NAME"_s, u"maria"_s}}, &database);
        fillFixture(*host);
        database->execRaw(kPgTestPackages);
        brazilianSession(*host);
        second = db::openConnection({{u"SERVER NAME"_s, database->uri()}, {u"USER NAME"_s, u"joao"_s}});
    }
    void TearDown() override
    {
        second.reset();
        host.reset();
    }
};

TEST_F(TwoWorkstations, DriverIsChosenByTheServerName)
{
    EXPECT_EQ(host->driverName(), "POSTGRESQL");
    EXPECT_EQ(value(*host, "select user from dual"), "MARIA");
    EXPECT_EQ(value(*second, "select user from dual"), "JOAO");
}

TEST_F(TwoWorkstations, AutocommittedRowIsSeenAtOnceAndAnOpenTransactionIsNot)
{
    BindList none;
    host->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('a', 3)", none);
    EXPECT_FALSE(host->inTransaction());
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste"), "3");

    host->startTransaction();
    host->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('b', 4)", none);
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste"), "3");
    host->commit();
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste"), "4");
}

TEST_F(TwoWorkstations, FailedStatementUndoesOnlyItselfInsideATransaction)
{
    BindList none;
    host->startTransaction();
    host->execute("INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (50, 'NOVA')", none);
    EXPECT_EQ(errorCode([&] { host->execute("INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)", none); }), 1);
    // refused before it runs (a table or a column missing)
    EXPECT_EQ(errorCode([&] { host->openCursor("SELECT 1 FROM ZORPA_FIS.NAO_EXISTE", {}); }), 942);
    EXPECT_EQ(errorCode([&] { host->execute("UPDATE ZORPA_FIS.EMPRESA SET NAO_EXISTE = 1", none); }), 904);
    EXPECT_TRUE(host->inTransaction());
    host->execute("UPDATE ZORPA_FIS.EMPRESA SET SIF = 9 WHERE CODIGO_EMPRESA = 50", none);
    host->commit();
    EXPECT_EQ(value(*second, "select sif from zorpa_fis.empresa where codigo_empresa = 50"), "9");
}

TEST_F(TwoWorkstations, HeldRowIsRefusedWithOra54)
{
    const char* lock = "select valor from zorpa_ven.pedido where sequencial_pedido = 10 for update nowait";
    host->startTransaction();
    EXPECT_EQ(fetchAll(*host, lock).size(), 1u);

    second->startTransaction();
    EXPECT_EQ(errorCode([&] { fetchAll(*second, lock); }), 54);
    EXPECT_TRUE(second->inTransaction());   // the refusal keeps the workstation's transaction
    // another row is free
    EXPECT_EQ(fetchAll(*second, "select valor from zorpa_ven.pedido where sequencial_pedido = 11 for update nowait").size(), 1u);

    // WAIT n: refused after the wait
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(errorCode([&] { fetchAll(*second, "select valor from zorpa_ven.pedido where sequencial_pedido = 10 for update of valor wait 1"); }), 54);
    EXPECT_GE(waited.elapsed(), 900);

    host->commit();
    EXPECT_EQ(fetchAll(*second, lock).size(), 1u);
    second->rollback();
}

TEST_F(TwoWorkstations, OneSettlementWinsAndTheOtherSeesItSettled)
{
    // Each workstation re-checks the open value with the row locked, as a settlement does.
    auto settle = [](db::Connection& c) {
        db::TransactionGuard t(c);
        const Rows r = fetchAll(c, "select valor from zorpa_ven.pedido where sequencial_pedido = 10 for update");
        if (r.empty() || r[0][0] == "NULL") return false;
        BindList none;
        c.execute("UPDATE ZORPA_VEN.PEDIDO SET VALOR = NULL, SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10", none);
        t.commit();
        return true;
    };
    host->startTransaction();
    fetchAll(*host, "select valor from zorpa_ven.pedido where sequencial_pedido = 10 for update");
    BindList none;
    host->execute("UPDATE ZORPA_VEN.PEDIDO SET VALOR = NULL, SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 10", none);
    // the second waits for the first's commit; it is released by the commit below
    std::thread other([&] { EXPECT_FALSE(settle(*second)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    host->commit();
    other.join();
    EXPECT_EQ(value(*host, "select situacao from zorpa_ven.pedido where sequencial_pedido = 10"), "F");
}

TEST_F(TwoWorkstations, SequenceNumbersAreUniqueAcrossWorkstations)
{
    QSet<QString> seen;
    for (int i = 0; i < 5; ++i) {
        seen << value(*host, "select zorpa.sq_teste.nextval from dual");
        seen << value(*second, "select zorpa.sq_teste.nextval from dual");
    }
    EXPECT_EQ(seen.size(), 10);
    EXPECT_EQ(value(*host, "select zorpa.sq_teste.currval from dual"), "108");
}

TEST_F(TwoWorkstations, SessionTablesAndPackageStateArePerSession)
{
    BindList none;
    host->execute("INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES ('host')", none);
    host->execute("BEGIN ZORPA.PKG_TESTE.SET_VALOR(1); END;", none);
    second->execute("BEGIN ZORPA.PKG_TESTE.SET_VALOR(2); END;", none);
    EXPECT_EQ(value(*host, "select count(*) from zorpa_fin.log_teste"), "1");
    EXPECT_EQ(value(*second, "select count(*) from zorpa_fin.log_teste"), "0");
    EXPECT_EQ(value(*host, "select zorpa.pkg_teste.get_valor from dual"), "1");
    EXPECT_EQ(value(*second, "select zorpa.pkg_teste.get_valor from dual"), "2");
}

TEST_F(TwoWorkstations, SavepointsAndGuards)
{
    BindList none;
    // a guard commits what it started; a savepoint guard inside the host's transaction undoes only itself
    {
        db::TransactionGuard t(*host);
        host->execute("UPDATE ZORPA_FIS.EMPRESA SET SIF = 1 WHERE CODIGO_EMPRESA = 5", none);
        t.commit();
    }
    EXPECT_FALSE(host->inTransaction());
    EXPECT_EQ(value(*second, "select sif from zorpa_fis.empresa where codigo_empresa = 5"), "1");

    host->startTransaction();
    host->execute("UPDATE ZORPA_FIS.EMPRESA SET SIF = 2 WHERE CODIGO_EMPRESA = 5", none);
    {
        db::SavepointGuard sp(*host, "antes");
        EXPECT_TRUE(sp.joined());
        host->execute("UPDATE ZORPA_FIS.EMPRESA SET SIF = 3 WHERE CODIGO_EMPRESA = 5", none);
        sp.rollback();
    }
    host->execute("SAVEPOINT marca", none);
    host->execute("UPDATE ZORPA_FIS.EMPRESA SET SIF = 4 WHERE CODIGO_EMPRESA = 5", none);
    host->execute("ROLLBACK TO SAVEPOINT marca", none);
    EXPECT_TRUE(host->inTransaction());
    host->execute("COMMIT", none);
    EXPECT_EQ(value(*second, "select sif from zorpa_fis.empresa where codigo_empresa = 5"), "2");
}

TEST_F(TwoWorkstations, BlockIsOneStatementAndItsCommitEndsTheTransaction)
{
    BindList none;
    // a failing block undoes its own work only
    host->startTransaction();
    host->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('antes', 7)", none);
    EXPECT_EQ(errorCode([&] {
                  host->execute("BEGIN INSERT INTO ZORPA.SESSAO_TESTE VALUES ('bloco', 8); "
                                "RAISE_APPLICATION_ERROR(-20001, 'parou'); END;", none);
              }),
              20001);
    host->commit();
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste where n_value in (7, 8)"), "1");

    // outside a transaction a block autocommits; outputs come back
    BindList out{{"a", Variant(2)}, {"b", Variant(3)}};
    host->execute("BEGIN ZORPA.PKG_TESTE.SOMA(:a, :b, :r); UPDATE ZORPA.SESSAO_TESTE SET N_VALUE = :r WHERE NAME = 'antes'; :x := :r * 2; END;", out);
    EXPECT_FALSE(host->inTransaction());
    EXPECT_EQ(value(*second, "select n_value from zorpa.sessao_teste where name = 'antes'"), "5");
    double x = 0;
    for (const auto& b : out)
        if (b.name.compare("x", Qt::CaseInsensitive) == 0) x = b.value.toDouble();
    EXPECT_EQ(x, 10);
}

TEST_F(TwoWorkstations, ReturningIntoAndChangedRows)
{
    BindList ins;
    host->execute("INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE) VALUES (ZORPA.SQ_TESTE.NEXTVAL, 'X') RETURNING SEQUENCIAL_PEDIDO INTO :id", ins);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].value.toInt(), 100);
    BindList none;
    EXPECT_EQ(host->execute("UPDATE ZORPA_VEN.PEDIDO SET SITUACAO = 'X' WHERE CODIGO_EMPRESA = 1", none), 2);
}

struct CodeCase {
    const char* sql;
    int code;
};

TEST_F(TwoWorkstations, ServerErrorsComeBackWithOracleCodes)
{
    const CodeCase cases[] = {
        {"insert into zorpa_fis.empresa (codigo_empresa) values (1)", 1},
        {"insert into zorpa_fis.empresa (razao_social) values ('x')", 1400},
        {"select * from zorpa_fis.nao_existe", 942},
        {"select nao_existe from zorpa_fis.empresa", 904},
        {"select 1 / 0 from dual", 1476},
        {"select to_number('abc') from dual", 1722},
        {"select zorpa.sq_nao_existe.nextval from dual", 2289},
        {"select zorpa.pkg_teste.falha('x') from dual", 20005},
        {"select * from zorpa_fis.empresa where codigo_empresa = :faltando", 1008},
    };
    for (const CodeCase& c : cases) {
        BindList none;
        EXPECT_EQ(errorCode([&] { host->execute(c.sql, none); }), c.code) << c.sql;
    }
    // a construct the adapter cannot carry is refused in the server's name
    try {
        host->openCursor("select 1 from zorpa_fis.empresa e, zorpa_fis.empresa f connect by prior e.codigo_empresa = f.codigo_empresa", {});
        FAIL() << "not refused";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(u"não suportada pelo banco PostgreSQL: CONNECT BY"_s)) << e.message().toStdString();
    }
}

TEST_F(TwoWorkstations, DeclaredReferencesAreEnforced)
{
    BindList none;
    host->execute("CREATE TABLE ZORPA.FILHO (ID NUMBER(5), EMPRESA NUMBER(5) REFERENCES ZORPA_FIS.EMPRESA (CODIGO_EMPRESA))", none);
    EXPECT_EQ(errorCode([&] { host->execute("INSERT INTO ZORPA.FILHO VALUES (1, 99)", none); }), 2291);
    host->execute("INSERT INTO ZORPA.FILHO VALUES (1, 5)", none);
    EXPECT_EQ(errorCode([&] { host->execute("DELETE ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 5", none); }), 2292);
}

TEST_F(TwoWorkstations, StatementLogGetsTheCallerTextAndNoSecret)
{
    std::vector<db::StatementLogEntry> seen;
    host->addStatementLog([&](const db::StatementLogEntry& e) { seen.push_back(e); });
    BindList b{{"Chave", Variant(1)}};
    host->execute("DELETE ZORPA.SESSAO_TESTE WHERE N_VALUE = :Chave", b);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sql, "DELETE ZORPA.SESSAO_TESTE WHERE N_VALUE = :Chave");
}

TEST_F(TwoWorkstations, StoredCodeTheServerLacksRunsOnTheClientWithValueArguments)
{
    database->execRaw(u"DROP FUNCTION zorpa.pkg_teste__dobro(numeric); DROP FUNCTION zorpa.pkg_teste__get_valor()"_s);
    auto c = db::openConnection({{u"SERVER NAME"_s, database->uri()}});
    BindList none;
    c->execute("BEGIN ZORPA.PKG_TESTE.SET_VALOR(7); END;", none);
    EXPECT_EQ(value(*c, "select zorpa.pkg_teste.dobro(:1), nvl(zorpa.pkg_teste.get_valor, 0) from dual", {{"1", Variant(21)}}), "42");
    EXPECT_EQ(value(*c, "select count(*) from zorpa_fis.empresa where codigo_empresa = zorpa.pkg_teste.get_valor"), "1");
    try {
        value(*c, "select count(*) from zorpa_fis.empresa where zorpa.pkg_teste.dobro(codigo_empresa) = 2");
        FAIL() << "a column argument cannot go to the client";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("ZORPA.PKG_TESTE.DOBRO")) << e.message().toStdString();
    }
}

TEST(PgConnect, UnreachableServerFailsWithADatabaseError)
{
    EXPECT_THROW(db::openConnection({{u"SERVER NAME"_s, u"postgresql://erp@/nao_existe?host=/nonexistent&port=5432"_s}}), db::EDatabaseError);
}

}  // namespace

namespace {

TEST_F(TwoWorkstations, PreparedStatementSurvivesAnotherWorkstationsChangeOfColumns)
{
    const char* sql = "select * from zorpa_fis.filial";
    EXPECT_EQ(fetchAll(*host, sql)[0].size(), 2u);
    BindList none;
    second->execute("ALTER TABLE ZORPA_FIS.FILIAL ADD ATIVA NUMBER(1) DEFAULT 1", none);
    EXPECT_EQ(fetchAll(*host, sql)[0].size(), 3u);
    host->startTransaction();
    second->execute("ALTER TABLE ZORPA_FIS.FILIAL ADD NOME VARCHAR2(10)", none);
    EXPECT_EQ(fetchAll(*host, sql)[0].size(), 4u);
    host->rollback();
}

}  // namespace

namespace {

// Rows read as they are used: a query whose row 4000 fails returns its first
// rows before the failure is met (read whole when the cursor opened, it would
// have failed there); another statement meanwhile takes the rest into memory,
// the failure still comes at its row; inside a transaction it undoes only the
// query; a cursor closed early leaves the session free.
TEST_F(TwoWorkstations, RowsAreReadAsTheyAreUsed)
{
    BindList none;
    host->execute("CREATE TABLE ZORPA.NUMERO (N NUMBER(10))", none);
    host->execute("INSERT INTO ZORPA.NUMERO SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 5000", none);
    const char* failing = "SELECT N, 1 / (N - 4000) INVERSO FROM ZORPA.NUMERO";
    auto readUntilFailure = [](db::Cursor& c, int* read) {
        std::vector<Variant> row;
        return errorCode([&] {
            while (c.next(row)) ++*read;
        });
    };
    for (const bool statementBetween : {false, true}) {
        SCOPED_TRACE(statementBetween);
        auto c = host->openCursor(failing, {});
        std::vector<Variant> row;
        ASSERT_TRUE(c->next(row));
        EXPECT_EQ(row[0].toInt(), 1);
        if (statementBetween) {
            EXPECT_EQ(value(*host, "SELECT COUNT(*) FROM ZORPA.NUMERO"), "5000");
        }
        int read = 1;
        EXPECT_EQ(readUntilFailure(*c, &read), 1476);
        EXPECT_EQ(read, 3999);
    }

    db::TransactionGuard t(*host);
    host->execute("INSERT INTO ZORPA.NUMERO VALUES (0)", none);
    auto c = host->openCursor(failing, {});
    int read = 0;
    EXPECT_EQ(readUntilFailure(*c, &read), 1476);
    EXPECT_GE(read, 3999);
    EXPECT_TRUE(host->inTransaction());
    {
        auto early = host->openCursor("SELECT N FROM ZORPA.NUMERO ORDER BY N", {});
        std::vector<Variant> row;
        ASSERT_TRUE(early->next(row));
        EXPECT_TRUE(host->inTransaction());
    }
    t.commit();
    EXPECT_FALSE(host->inTransaction());
    EXPECT_EQ(value(*second, "SELECT COUNT(*) FROM ZORPA.NUMERO"), "5001");
}

}  // namespace
