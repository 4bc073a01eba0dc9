// A library's window on the server: the payment order editor of one
// workstation saves, and a second session on the same database reads the
// saved value while that window is still open.

#include "pg_cluster.h"

#include "EstacaoOrdemPagamento.h"
#include "commands/Common.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The workstation with the window, run by the test below as a process of its
// own: order 7001 opened with "Altera", its value typed and saved with
// "Grava"; then it says so and keeps its window and session open.
TEST(PgWindow, DISABLED_Workstation)
{
    const QString uri = qEnvironmentVariable("ERP_PG_WINDOW_DB");
    ASSERT_FALSE(uri.isEmpty());
    testes::estacaoQueAlteraAOrdem(QStringLiteral(TRADEPATCH_LIB), uri, "saved\n", "transaction open\n");   // until the test ends this process
}

TEST(PgWindow, ASaveInAWindowIsSeenByAnotherSessionAtOnce)
{
    pgtest::TestDatabase database;
    const QString uri = database.uri();
    auto other = erphost::openOrCreate(uri);   // the host's schema and demo on the server
    testes::ordemSemItens(*other);
    db::BindList none;

    QProcess workstation;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ERP_PG_WINDOW_DB"_s, uri);
    env.insert(u"ERP_PG_DIR"_s, pgtest::clusterDir());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    workstation.setProcessEnvironment(env);
    workstation.start(QFile::symLinkTarget(u"/proc/self/exe"_s),
                      {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=PgWindow.DISABLED_Workstation"_s});
    QString said;
    while (!said.contains(u"saved\n"_s) && !said.contains(u"open\n"_s) && workstation.state() != QProcess::NotRunning
           && workstation.waitForReadyRead(60000))
        said += QString::fromUtf8(workstation.readAllStandardOutput());
    ASSERT_TRUE(said.contains(u"saved\n"_s)) << said.toStdString() << workstation.readAllStandardError().toStdString();

    // The window is still open: the other session reads the value and writes the row without waiting.
    auto value = [&] {
        auto c = other->openCursor(u"SELECT VALOR FROM ZORPA_FIN.ORDEM_PAGAMENTO WHERE NUMERO_ORDEM_PAGAMENTO = 7001"_s, none);
        std::vector<rtl::Variant> row;
        return c->next(row) ? row[0].toString() : QString();
    };
    EXPECT_EQ(value(), "51000");
    {
        db::TransactionGuard t(*other);
        other->openCursor(u"SELECT VALOR FROM ZORPA_FIN.ORDEM_PAGAMENTO WHERE NUMERO_ORDEM_PAGAMENTO = 7001 FOR UPDATE NOWAIT"_s, none);
        other->execute(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET VALOR = VALOR + 1 WHERE NUMERO_ORDEM_PAGAMENTO = 7001"_s, none);
        t.commit();
    }
    workstation.kill();
    workstation.waitForFinished(10000);
    EXPECT_EQ(value(), "51001");
}

}  // namespace
