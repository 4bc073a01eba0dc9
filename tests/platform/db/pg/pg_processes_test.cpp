// Two workstations as two processes on one server database: a row one holds
// is refused to the other with ORA-00054, and numbers drawn from one counter
// row by both at once come out unique and without gaps.

#include "adapter_fixture.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;
using namespace adaptertest;
using db::BindList;

namespace {

const int kDraws = 25;

// A numbering as a save does it: the counter row locked, the next number
// written with the row that uses it, in one short transaction.
void drawNumbers(db::Connection& c, const QString& who)
{
    for (int k = 0; k < kDraws; ++k) {
        db::TransactionGuard t(c);
        const Rows r = fetchAll(c, "SELECT ULTIMO FROM ZORPA.CONTADOR WHERE ID = 1 FOR UPDATE");
        const int next = r.at(0).at(0).toInt() + 1;
        BindList p{{"n", next}, {"quem", who}};
        c.execute("UPDATE ZORPA.CONTADOR SET ULTIMO = :n WHERE ID = 1", p);
        c.execute("INSERT INTO ZORPA.NUMERO_USADO (NUMERO, QUEM) VALUES (:n, :quem)", p);
        t.commit();
    }
}

// The other workstation: this binary again, told what to do by its environment.
TEST(PgWorkstation, DISABLED_Worker)
{
    const QString uri = qEnvironmentVariable("ERP_PG_WORKER_DB");
    const QString mode = qEnvironmentVariable("ERP_PG_WORKER_MODE");
    ASSERT_FALSE(uri.isEmpty());
    auto c = db::openConnection({{u"SERVER NAME"_s, uri}});
    if (mode == QLatin1String("hold")) {
        c->startTransaction();
        fetchAll(*c, "SELECT ULTIMO FROM ZORPA.CONTADOR WHERE ID = 1 FOR UPDATE");
        std::cout << "held" << std::endl;
        std::string line;
        std::getline(std::cin, line);   // until the parent lets go
        c->commit();
    } else {
        drawNumbers(*c, qEnvironmentVariable("ERP_PG_WORKER_NAME"));
    }
}

struct TwoProcesses : ::testing::Test {
    std::shared_ptr<pgtest::TestDatabase> database;
    std::shared_ptr<db::Connection> host;
    void SetUp() override
    {
        registerTestCatalog();
        host = pgtest::openDatabase({}, &database);
        BindList none;
        host->execute("CREATE TABLE ZORPA.CONTADOR (ID NUMBER(1), ULTIMO NUMBER(10))", none);
        host->execute("CREATE TABLE ZORPA.NUMERO_USADO (NUMERO NUMBER(10) PRIMARY KEY, QUEM VARCHAR2(10))", none);
        host->execute("INSERT INTO ZORPA.CONTADOR VALUES (1, 0)", none);
    }
    std::unique_ptr<QProcess> worker(const QString& mode, const QString& name = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ERP_PG_WORKER_DB"_s, database->uri());
        env.insert(u"ERP_PG_WORKER_MODE"_s, mode);
        env.insert(u"ERP_PG_WORKER_NAME"_s, name);
        env.insert(u"ERP_PG_DIR"_s, pgtest::clusterDir());
        p->setProcessEnvironment(env);
        p->start(QFile::symLinkTarget(u"/proc/self/exe"_s), {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=PgWorkstation.DISABLED_Worker"_s});
        return p;
    }
};

TEST_F(TwoProcesses, RowHeldByTheOtherProcessIsRefusedWithOra54)
{
    auto other = worker(u"hold"_s);
    ASSERT_TRUE(other->waitForStarted());
    QByteArray out;
    while (!out.contains("held") && other->waitForReadyRead(30000)) out += other->readAllStandardOutput();
    ASSERT_TRUE(out.contains("held")) << out.constData();
    try {
        fetchAll(*host, "SELECT ULTIMO FROM ZORPA.CONTADOR WHERE ID = 1 FOR UPDATE NOWAIT");
        FAIL() << "the row was free";
    } catch (const db::EDBEngineError& e) {
        EXPECT_EQ(e.code(), 54) << e.message().toStdString();
    }
    other->write("\n");
    other->closeWriteChannel();
    ASSERT_TRUE(other->waitForFinished(30000));
    EXPECT_EQ(other->exitCode(), 0) << other->readAll().constData();
    EXPECT_EQ(fetchAll(*host, "SELECT ULTIMO FROM ZORPA.CONTADOR WHERE ID = 1 FOR UPDATE NOWAIT").size(), 1u);
}

TEST_F(TwoProcesses, NumbersDrawnAtOnceAreUniqueAndGapless)
{
    auto a = worker(u"draw"_s, u"A"_s);
    auto b = worker(u"draw"_s, u"B"_s);
    ASSERT_TRUE(a->waitForFinished(120000));
    ASSERT_TRUE(b->waitForFinished(120000));
    EXPECT_EQ(a->exitCode(), 0) << a->readAll().constData();
    EXPECT_EQ(b->exitCode(), 0) << b->readAll().constData();
    EXPECT_EQ(value(*host, "SELECT COUNT(*) || '/' || MIN(NUMERO) || '/' || MAX(NUMERO) FROM ZORPA.NUMERO_USADO"),
              QString::number(2 * kDraws) + u"/1/"_s + QString::number(2 * kDraws));
    EXPECT_EQ(value(*host, "SELECT ULTIMO FROM ZORPA.CONTADOR"), QString::number(2 * kDraws));
    EXPECT_EQ(value(*host, "SELECT COUNT(DISTINCT QUEM) FROM ZORPA.NUMERO_USADO"), "2");
}

}  // namespace
