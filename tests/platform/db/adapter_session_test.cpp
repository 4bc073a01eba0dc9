// The SQLite session behind the adapter: statement cache, transactions,
// errors raised inside stored code, a second session on the same file,
// session-scoped state and the redaction of role passwords.

#include "adapter_fixture.h"
#include "db/Transaction.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace adaptertest;
using db::BindList;
using rtl::Variant;

namespace {

// Members are destroyed in reverse order, so both connections are released before dir removes the
// directory holding their file. Keep dir declared first.
struct TwoSessions : ::testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> host, second;
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with null
        // connections.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("erp.db");
        host = openFixture(path);
        // Opened without openFixture because the tables already exist in the file. This session
        // therefore has neither the Brazilian NLS nor the fixed clock. The busy timeout is set
        // explicitly so that the lock test ends soon.
        second = db::openConnection({{"SERVER NAME", path}, {"USER NAME", "joao"}, {"BUSY TIMEOUT", "200"}});
    }
};

// The counter is read after the first run and must not move again, although later runs bind other
// values and even hold the text open twice.
TEST(AdapterCache, RepeatedStatementIsNotTranslatedAgain)
{
    auto c = openFixture();
    auto& s = sqliteOf(*c);
    const QString sql = "select cliente from zorpa_ven.pedido where sequencial_pedido = :s";
    EXPECT_EQ(value(*c, sql, {{"s", Variant(10)}}), "Ana");
    const int after = s.translationCount();
    EXPECT_EQ(value(*c, sql, {{"s", Variant(11)}}), "bruno");
    // the same text open twice at once gets a statement of its own
    auto a = c->openCursor(sql, {{"s", Variant(10)}});
    // Both cursors are open before either is stepped. If they shared one statement, binding 12
    // would disturb the first cursor and ra could not be relied on to hold Ana.
    auto b = c->openCursor(sql, {{"s", Variant(12)}});
    std::vector<Variant> ra, rb;
    ASSERT_TRUE(a->next(ra));
    ASSERT_TRUE(b->next(rb));
    EXPECT_EQ(ra[0].toString(), "Ana");
    EXPECT_EQ(rb[0].toString(), "Carla");
    EXPECT_EQ(s.translationCount(), after);
}

// Pushes 2100 different texts through the session while one cursor is half read. Whatever the
// cache discards on the way, the cursor's statement must survive in place: its first row was 10,
// so the next must be 11.
TEST(AdapterCache, ManyDistinctTextsKeepOpenCursors)
{
    auto c = openFixture();
    auto open = c->openCursor("select sequencial_pedido from zorpa_ven.pedido order by 1", {});
    std::vector<Variant> row;
    ASSERT_TRUE(open->next(row));
    for (int i = 0; i < 2100; ++i) EXPECT_EQ(value(*c, QString("select %1 from dual").arg(i)), QString::number(i));
    ASSERT_TRUE(open->next(row));
    EXPECT_EQ(show(row[0]), "11");
}

// The returned count is the number of rows changed: BOI occurs in orders 10 and 11, hence 2.
TEST(AdapterSession, ExecuteReportsChangedRowsAndOutputs)
{
    auto c = openFixture();
    BindList none;
    EXPECT_EQ(c->execute("UPDATE ZORPA_VEN.ITEM SET TIPO = 'X' WHERE PRODUTO = 'BOI'", none), 2);

    // An output bind is filled in place, in the caller's list. Order 10 starts at 100.5, so
    // RETURNING delivers 101.5, the value after the update.
    BindList ret{{"s", Variant(10)}, {"novo", Variant::null(), db::FieldType::Float, db::ParamDirection::Output}};
    c->execute("UPDATE ZORPA_VEN.PEDIDO P SET P.VALOR = P.VALOR + 1 WHERE P.SEQUENCIAL_PEDIDO = :s RETURNING P.VALOR INTO :novo", ret);
    EXPECT_EQ(show(ret[1].value), "101.5");

    // This bind declares neither type nor direction and still receives the value, because the
    // statement itself makes it an INTO target. It is the first NEXTVAL of the sequence, hence
    // 100, and CURRVAL then repeats it in the same session.
    BindList ins{{"id", Variant::null()}};
    c->execute("INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE) VALUES (ZORPA.SQ_TESTE.NEXTVAL, 'X') RETURNING SEQUENCIAL_PEDIDO INTO :id", ins);
    EXPECT_EQ(show(ins[0].value), "100");
    EXPECT_EQ(value(*c, "select zorpa.sq_teste.currval from dual"), "100");

    // r is first the procedure's output and then an operand of the next statement in the block: 2
    // + 3 gives 5, and 5 * 2 gives 10. Both values must come back to the caller.
    BindList out{{"a", Variant(2)}, {"b", Variant(3)}, {"r", Variant::null()}, {"x", Variant::null()}};
    c->execute("BEGIN ZORPA.PKG_TESTE.SOMA(:a, :b, :r); :x := :r * 2; END;", out);
    EXPECT_EQ(show(out[2].value), "5");
    EXPECT_EQ(show(out[3].value), "10");
}

// Checks the reference from both ends: a child row naming the missing company 99, and the removal
// of company 5 while a child row still points to it. The adapter reports both under the same code.
TEST(AdapterSession, DeclaredReferencesAreEnforced)
{
    auto c = openFixture();
    BindList none;
    c->execute("CREATE TABLE ZORPA.FILHO (EMPRESA NUMBER(5) REFERENCES ZORPA_FIS.EMPRESA (CODIGO_EMPRESA))", none);
    c->execute("INSERT INTO ZORPA.FILHO VALUES (5)", none);
    for (const char* sql : {"INSERT INTO ZORPA.FILHO VALUES (99)", "DELETE ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 5"}) {
        try {
            c->execute(sql, none);
            // Does not return from the test, so the second statement is still tried when the first
            // one wrongly succeeds.
            ADD_FAILURE() << sql;
        } catch (const db::EDBEngineError& e) {
            EXPECT_EQ(e.code(), 2291) << sql;
        }
    }
}

// Four statements run on the session, but two entries are expected. The COUNT inside conta_pedidos
// belongs to stored code, and the last DELETE comes after the listener was removed.
TEST(AdapterSession, StatementLogGetsCallerTextAndBinds)
{
    auto c = openFixture();
    std::vector<db::StatementLogEntry> seen;
    const int token = c->addStatementLog([&](const db::StatementLogEntry& e) { seen.push_back(e); });
    BindList b{{"Chave", Variant(3)}};
    // No row has N_VALUE 3, so nothing is deleted; the statement is logged all the same, with the
    // bind name in the caller's own spelling.
    c->execute("DELETE ZORPA.SESSAO_TESTE WHERE N_VALUE = :Chave", b);
    // what stored code runs on the session is not the client's statement
    EXPECT_EQ(value(*c, "select zorpa.pkg_teste.conta_pedidos from dual"), "3");
    c->removeStatementLog(token);
    c->execute("DELETE ZORPA.SESSAO_TESTE", b);
    // Fatal on purpose of the lines below it, which index into seen and would read past its end if
    // entries were missing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].sql, "DELETE ZORPA.SESSAO_TESTE WHERE N_VALUE = :Chave");
    EXPECT_EQ(seen[0].params[0].name, "Chave");
    EXPECT_EQ(seen[1].sql, "select zorpa.pkg_teste.conta_pedidos from dual");
}

// Opens its own connection because openFixture would pin the clock to 15 March 2024.
TEST(AdapterSession, SysdateIsLocalTime)
{
    registerTestCatalog();
    auto c = db::openConnection({{"SERVER NAME", ":memory:"}});
    auto cur = c->openCursor("SELECT SYSDATE \"Data\" FROM DUAL", {});
    std::vector<Variant> row;
    ASSERT_TRUE(cur->next(row));
    // Date values count in days, so 2.0 / 86400 allows two seconds between the query and the
    // comparison.
    EXPECT_NEAR(row[0].toDouble(), rtl::FromQDateTime(QDateTime::currentDateTime()), 2.0 / 86400);
}

// The exception starts in a catalogued function and crosses the engine on its way out. It must
// arrive as rtl::EConvertError with its message intact, not wrapped in a database error, because
// callers choose their handler by type.
TEST(AdapterSession, ErrorInStoredCodeKeepsItsType)
{
    auto c = openFixture();
    BindList none;
    try {
        c->execute("select zorpa.pkg_teste.falha_rtl from dual", none);
        FAIL() << "no error";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.message(), "conversão impossível");
    }
    // the session goes on after it
    EXPECT_EQ(value(*c, "select count(*) from zorpa_fis.empresa"), "3");
}

// Both failures must come from openConnection itself, not from the first statement run later.
TEST(AdapterSession, UnknownDriverAndUnopenableFileFail)
{
    EXPECT_THROW(db::openConnection({{"DRIVER", "ORACLE"}, {"SERVER NAME", "x"}}), db::EDatabaseError);
    EXPECT_THROW(db::openConnection({{"SERVER NAME", "/nao/existe/dir/erp.db"}}), db::EDatabaseError);
}

TEST(AdapterSession, CursorOutlivingItsConnectionFailsCleanly)
{
    auto c = openFixture();
    auto cur = c->openCursor("select sequencial_pedido from zorpa_ven.pedido", {});
    std::vector<Variant> row;
    ASSERT_TRUE(cur->next(row));
    // Drops the test's only reference to the connection while the cursor is between two rows. The
    // next fetch must then raise a database error instead of touching a closed session.
    c.reset();
    EXPECT_THROW(cur->next(row), db::EDatabaseError);
}

// ---------------------------------------------------------------- transactions

TEST(AdapterTransactions, BlockCommitEndsTheSessionTransaction)
{
    auto c = openFixture();
    BindList none;
    EXPECT_FALSE(c->inTransaction());
    c->commit();   // nothing open: nothing to do
    c->startTransaction();
    c->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('host', 9)", none);
    EXPECT_TRUE(c->inTransaction());
    // The COMMIT inside the block also ends the transaction begun by startTransaction, so the row
    // inserted before the block becomes permanent with it.
    c->execute("BEGIN UPDATE ZORPA_VEN.PEDIDO SET VALOR = 1 WHERE SEQUENCIAL_PEDIDO = 12; COMMIT; END;", none);
    EXPECT_FALSE(c->inTransaction());
    c->rollback();   // too late: the host's row went with the block's commit
    EXPECT_EQ(value(*c, "select count(*) from zorpa.sessao_teste where name = 'host'"), "1");
}

// The cursor has delivered order 10 when a transaction starts, deletes from another table and
// commits. The commit must neither fail because of the open read nor reset the cursor, which goes
// on to 11.
TEST(AdapterTransactions, CommitWithAnOpenCursor)
{
    auto c = openFixture();
    BindList none;
    auto cur = c->openCursor("select sequencial_pedido from zorpa_ven.pedido order by 1", {});
    std::vector<Variant> row;
    ASSERT_TRUE(cur->next(row));
    c->startTransaction();
    c->execute("DELETE ZORPA_VEN.ITEM", none);
    c->commit();
    EXPECT_FALSE(c->inTransaction());
    ASSERT_TRUE(cur->next(row));
    EXPECT_EQ(show(row[0]), "11");
}

// Contrast with the block that commits: without COMMIT its work stays pending, so the host's
// rollback brings back the three items.
TEST(AdapterTransactions, BlockWithoutCommitStaysInTheHostTransaction)
{
    auto c = openFixture();
    BindList none;
    c->startTransaction();
    c->execute("BEGIN DELETE ZORPA_VEN.ITEM; END;", none);
    EXPECT_TRUE(c->inTransaction());
    c->rollback();
    EXPECT_EQ(value(*c, "select count(*) from zorpa_ven.item"), "3");
}

TEST(AdapterTransactions, FailedBlockUndoesOnlyItsOwnWork)
{
    auto c = openFixture();
    BindList none;
    c->startTransaction();
    c->execute("DELETE ZORPA_VEN.ITEM WHERE PRODUTO = 'PORCO'", none);
    // The error is raised after the DELETE, so the block has work to undo. Removing PORCO left 2
    // items: a count of 0 would mean that the block's delete stayed, and 3 that the host's earlier
    // delete was lost too.
    EXPECT_THROW(c->execute("BEGIN DELETE ZORPA_VEN.ITEM; RAISE_APPLICATION_ERROR(-20002, 'não'); END;", none), db::EDBEngineError);
    EXPECT_TRUE(c->inTransaction());
    EXPECT_EQ(value(*c, "select count(*) from zorpa_ven.item"), "2");
    c->commit();
    EXPECT_EQ(value(*c, "select count(*) from zorpa_ven.item"), "2");
}

// ---------------------------------------------------------------- two sessions on one file

TEST(AdapterTransactions, GuardCommitsOrRollsBackOnlyWhatItStarted)
{
    auto c = openFixture();
    BindList none;
    // Counts on the same connection, so inside a transaction it also sees work that is not
    // committed yet.
    auto count = [&] { return fetchAll(*c, "select count(*) from zorpa_ven.item")[0][0]; };
    {
        db::TransactionGuard t(*c);
        EXPECT_TRUE(t.started());
        c->execute("delete zorpa_ven.item where produto = 'PORCO'", none);
        t.commit();
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(), "2");

    // An exception leaves the scope: the guard's work is undone.
    try {
        // The throw skips any commit, so the guard's destructor has to roll back during unwinding.
        // PORCO is already gone for good, which is why the count returns to 2 and not 3.
        db::TransactionGuard t(*c);
        c->execute("delete zorpa_ven.item", none);
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(), "2");

    // Inside a transaction someone else opened: neither commit nor rollback is the guard's.
    c->startTransaction();
    c->execute("delete zorpa_ven.item where sequencial_pedido = 11", none);
    {
        // Here the guard finds a transaction already open and takes no ownership: its commit
        // leaves the deletes pending for the outer code to settle.
        db::TransactionGuard t(*c);
        EXPECT_FALSE(t.started());
        c->execute("delete zorpa_ven.item", none);
        t.commit();
    }
    EXPECT_TRUE(c->inTransaction());
    try {
        // Leaving through an exception must not end the outer transaction either. Only the
        // explicit rollback below does so, and it restores both BOI items, including those deleted
        // under the guard that committed.
        db::TransactionGuard t(*c);
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(c->inTransaction());
    c->rollback();
    EXPECT_EQ(count(), "2");
}

TEST(AdapterTransactions, SavepointUndoesOnlyTheWorkAfterIt)
{
    auto c = openFixture();
    BindList none;
    auto count = [&] { return fetchAll(*c, "select count(*) from zorpa_ven.item")[0][0]; };
    c->startTransaction();
    c->execute("delete zorpa_ven.item where produto = 'PORCO'", none);
    c->execute("SAVEPOINT antes_da_troca", none);
    c->execute("delete zorpa_ven.item", none);
    // Two items were left at the savepoint and none after the second delete; going back restores
    // the two and keeps the earlier removal of PORCO pending.
    c->execute("ROLLBACK TO SAVEPOINT antes_da_troca", none);
    EXPECT_TRUE(c->inTransaction());
    EXPECT_EQ(count(), "2");
    c->execute("ROLLBACK WORK TO antes_da_troca", none);   // still there: it can be used again
    c->commit();
    EXPECT_EQ(count(), "2");
    // Malformed forms, one with an extra word and one without a name, must be refused rather than
    // run in part.
    EXPECT_THROW(c->execute("SAVEPOINT a b", none), db::EDatabaseError);
    EXPECT_THROW(c->execute("ROLLBACK TO SAVEPOINT", none), db::EDatabaseError);
}

TEST(AdapterTransactions, SavepointGuardOwnsItsTransactionOrOnlyItsSavepoint)
{
    auto c = openFixture();
    BindList none;
    auto count = [&] { return fetchAll(*c, "select count(*) from zorpa_ven.item")[0][0]; };
    {
        // With no transaction open, the guard starts one of its own, so its commit makes the
        // delete permanent and closes it.
        db::SavepointGuard s(*c, "transferencia");
        EXPECT_FALSE(s.joined());
        c->execute("delete zorpa_ven.item where produto = 'PORCO'", none);
        s.commit();
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(count(), "2");

    // Joined: its rollback keeps the owner's earlier work and the transaction open.
    c->startTransaction();
    c->execute("delete zorpa_ven.item where sequencial_pedido = 11", none);
    try {
        // The owner's delete has left one item, the BOI of order 10. The guard empties the table
        // and is unwound, and its rollback stops at its savepoint, so the count is 1 again.
        db::SavepointGuard s(*c, "transferencia");
        EXPECT_TRUE(s.joined());
        c->execute("delete zorpa_ven.item", none);
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(c->inTransaction());
    EXPECT_EQ(count(), "1");
    {
        // The savepoint name is free for use again after the earlier guard. A commit while joined
        // is not final: the owner's rollback below still undoes this delete and returns to 2
        // items.
        db::SavepointGuard s(*c, "transferencia");
        c->execute("delete zorpa_ven.item", none);
        s.commit();   // the owner commits
    }
    EXPECT_TRUE(c->inTransaction());
    c->rollback();
    EXPECT_EQ(count(), "2");
}

// The column list differs from that of the existing ITEM table, yet the statement succeeds and the
// three rows remain. The second table name is new, so there the same form does create it.
TEST(AdapterDdl, CreateTableIfNotExistsKeepsTheFirstDefinition)
{
    auto c = openFixture();
    BindList none;
    c->execute("CREATE TABLE IF NOT EXISTS ZORPA_VEN.ITEM (OUTRA NUMBER(1))", none);
    EXPECT_EQ(value(*c, "select count(*) from zorpa_ven.item"), "3");
    c->execute("CREATE TABLE IF NOT EXISTS ZORPA_VEN.NOVA (ID NUMBER(5))", none);
    EXPECT_EQ(value(*c, "select count(*) from zorpa_ven.nova"), "0");
}

// Starts from the fixture's two rows. The reader is not held up by the open write transaction: it
// sees 2 until the commit and 3 after it.
TEST_F(TwoSessions, SecondSessionSeesCommittedRowsOnly)
{
    BindList none;
    host->startTransaction();
    host->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('a', 1)", none);
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste"), "2");
    host->commit();
    EXPECT_EQ(value(*second, "select count(*) from zorpa.sessao_teste"), "3");
}

TEST_F(TwoSessions, BusyDatabaseGivesAnErrorNotAHang)
{
    BindList none;
    host->startTransaction();
    host->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('a', 1)", none);
    // a session opened meanwhile needs no write lock to start
    auto third = db::openConnection({{"SERVER NAME", dir.filePath("erp.db")}, {"BUSY TIMEOUT", "200"}});
    EXPECT_EQ(value(*third, "select count(*) from zorpa.sessao_teste"), "2");
    try {
        // The host still holds the write lock, so this waits for the busy timeout and then fails
        // with 54, Oracle's code for a busy resource.
        second->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('b', 2)", none);
        FAIL() << "no error";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.code(), 54);
        EXPECT_TRUE(e.message().contains("ocupado")) << e.message().toStdString();
    }
    host->rollback();
    // The failed attempt must leave the session usable: the same statement goes through once the
    // lock is released.
    second->execute("INSERT INTO ZORPA.SESSAO_TESTE VALUES ('b', 2)", none);
}

// The host writes outside any explicit transaction, so the second session's zero count comes from
// the table's session scope and not from a missing commit. Setting 2 in one session must not
// overwrite the 1 held by the other.
TEST_F(TwoSessions, SessionScopedTablesAndPackageState)
{
    BindList none;
    host->execute("INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES ('host')", none);
    host->execute("BEGIN ZORPA.PKG_TESTE.SET_VALOR(1); END;", none);
    EXPECT_EQ(value(*second, "select count(*) from zorpa_fin.log_teste"), "0");
    EXPECT_EQ(value(*second, "select zorpa.pkg_teste.get_valor from dual"), "NULL");
    second->execute("BEGIN ZORPA.PKG_TESTE.SET_VALOR(2); END;", none);
    EXPECT_EQ(value(*host, "select zorpa.pkg_teste.get_valor from dual"), "1");
    // USER gives the connection's user name in upper case, as Oracle does: maria was passed and
    // MARIA comes back.
    EXPECT_EQ(value(*host, "select user from dual"), "MARIA");
    EXPECT_EQ(value(*second, "select user from dual"), "JOAO");
}

// ---------------------------------------------------------------- SET ROLE

struct RoleCheckScope {
    // Stays empty if no check was installed, and the destructor then puts that empty state back.
    db::sqlite::RoleCheck saved;
    explicit RoleCheckScope(db::sqlite::RoleCheck check)
    {
        // The copy is taken before setRoleCheck, because roleCheck hands out a pointer to the
        // check currently installed.
        if (const auto* c = db::sqlite::catalog().roleCheck()) saved = *c;
        db::sqlite::catalog().setRoleCheck(std::move(check));
    }
    // The catalogue is shared between tests, so restoring in the destructor keeps this check from
    // leaking into later ones even when a fatal assertion leaves the test early.
    ~RoleCheckScope() { db::sqlite::catalog().setRoleCheck(saved); }
};

TEST(AdapterRole, PasswordNeverReachesLogsOrErrors)
{
    // The check puts the password into its own error text, so the adapter has to mask messages
    // that come from the check as well as the statement text.
    RoleCheckScope scope([](db::sqlite::CallContext&, const QString& role, const QString& password) {
        if (password != "certa") throw db::EDBEngineError("ORA-01979: senha ausente ou inválida para a função " + role + " (" + password + ")", 1979);
    });
    auto c = openFixture();
    std::vector<QString> log;
    c->addStatementLog([&](const db::StatementLogEntry& e) { log.push_back(e.sql); });
    BindList none;
    try {
        c->execute("SET ROLE ZORPA_USER IDENTIFIED BY errada", none);
        FAIL() << "no error";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.code(), 1979);
        EXPECT_FALSE(e.message().contains("errada")) << e.message().toStdString();
    }
    c->execute("SET ROLE ZORPA_USER IDENTIFIED BY certa", none);
    EXPECT_EQ(sqliteOf(*c).session().activeRole, "ZORPA_USER");
    // The refused attempt is logged as well as the accepted one, and both show the mask in place
    // of the password.
    EXPECT_EQ(log, (std::vector<QString>{"SET ROLE ZORPA_USER IDENTIFIED BY ***", "SET ROLE ZORPA_USER IDENTIFIED BY ***"}));
    // The statement holding the password is not kept by the session: its
    // text is translated again each time, so the caller's buffer is the only
    // copy left to wipe.
    const int before = sqliteOf(*c).translationCount();
    // An ordinary text repeated like this would leave the counter unchanged; the rise by one shows
    // that it was translated afresh.
    c->execute("SET ROLE ZORPA_USER IDENTIFIED BY certa", none);
    EXPECT_EQ(sqliteOf(*c).translationCount(), before + 1);
}

TEST(AdapterRole, RedactSecrets)
{
    // Only the secret may be replaced; spacing, comments and closing semicolons must come through
    // unchanged. Comments and line breaks may stand between the words, a doubled quote does not
    // end a quoted password, and one without a closing quote is masked to the end of the text.
    // Each password in a list of roles is masked separately.
    const std::pair<const char*, const char*> cases[] = {
        {"SET ROLE ZORPA_USER IDENTIFIED BY s3gr3d0", "SET ROLE ZORPA_USER IDENTIFIED BY ***"},
        {"set role r identified   by \"com espaço\";", "set role r identified   by ***;"},
        {"select 1 from dual", "select 1 from dual"},
        {"SET ROLE R IDENTIFIED/**/BY s3gr3d0", "SET ROLE R IDENTIFIED/**/BY ***"},
        {"SET ROLE R IDENTIFIED /* a */ BY /* b */ s3gr3d0", "SET ROLE R IDENTIFIED /* a */ BY /* b */ ***"},
        {"SET ROLE R IDENTIFIED -- linha\nBY\n\ts3gr3d0", "SET ROLE R IDENTIFIED -- linha\nBY\n\t***"},
        {"SET ROLE R IDENTIFIED\nBY s3gr3d0/*x*/", "SET ROLE R IDENTIFIED\nBY ***/*x*/"},
        {"SET ROLE R IDENTIFIED BY \"ab\"\"cd\"", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE R IDENTIFIED BY 'ab''cd' ;", "SET ROLE R IDENTIFIED BY *** ;"},
        {"SET ROLE R IDENTIFIED BY \"sem fim", "SET ROLE R IDENTIFIED BY ***"},
        {"SET ROLE A IDENTIFIED BY x1, B IDENTIFIED BY x2", "SET ROLE A IDENTIFIED BY ***, B IDENTIFIED BY ***"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(db::redactSecrets(in), QString(out)) << in;
}

}  // namespace

TEST(AdapterNames, AQuotedUnknownColumnIsAnErrorNotAString)
{
    // Needs no fixture, since the statements read only DUAL.
    auto conn = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
    db::BindList none;
    // SQLite by itself may take an unknown name in double quotes for a string literal. The
    // condition would then compare the text NAO_EXISTE with 1 and quietly return no rows. The
    // error is expected on opening the cursor, before any fetch.
    EXPECT_THROW(conn->openCursor(u"SELECT 1 FROM DUAL WHERE \"NAO_EXISTE\" = 1"_s, none),
                 db::EDBEngineError);
    // As a string this would be a constant sort key, accepted without any effect on the order, so
    // a misspelt column would go unnoticed.
    EXPECT_THROW(conn->openCursor(u"SELECT 1 FROM DUAL ORDER BY \"NAO_EXISTE\""_s, none),
                 db::EDBEngineError);
}
