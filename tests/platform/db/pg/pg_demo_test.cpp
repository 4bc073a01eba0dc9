// The demo tour run by erp-host on the server and on the embedded database:
// the same eleven remittances, the same certificate texts, working as the
// role the tour takes; then each bank's return read through erp-host on
// both, finding the same rows.

#include "pg_cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int runHost(const QStringList& args, QString* output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ERP_ROLE_PASSWORD"_s, u"Demo7Role"_s);   // the tour takes the role: on the server, its real role
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ERP_HOST_BIN), args);
    if (!p.waitForFinished(300000)) return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The tour run once on each database for every test below.
struct PgDemo : ::testing::Test {
    static inline QTemporaryDir* dir = nullptr;
    static inline pgtest::TestDatabase* server = nullptr;
    static inline QString failure;
    static QString embedded() { return dir->filePath(u"demo.db"_s); }

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        server = new pgtest::TestDatabase;
        QString log;
        if (runHost({u"demo"_s, u"--db"_s, embedded(), u"--out"_s, dir->filePath(u"sqlite"_s)}, &log) != 0)
            failure = u"SQLite: "_s + log;
        else if (runHost({u"demo"_s, u"--db"_s, server->uri(), u"--out"_s, dir->filePath(u"pg"_s)}, &log) != 0)
            failure = u"PostgreSQL: "_s + log;
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete dir;
    }
    void SetUp() override { ASSERT_TRUE(failure.isEmpty()) << failure.toStdString(); }
};

// Lines equal but for the writing clock: differing characters are digits,
// at most six to a line (hours, minutes and seconds of the generation).
::testing::AssertionResult sameButClock(const QString& name, const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    if (la.size() != lb.size()) return ::testing::AssertionFailure() << name.toStdString() << ": line counts differ";
    for (qsizetype i = 0; i < la.size(); ++i) {
        if (la[i].size() != lb[i].size()) return ::testing::AssertionFailure() << name.toStdString() << ": line " << i + 1 << " differs";
        int differing = 0;
        for (qsizetype k = 0; k < la[i].size(); ++k) {
            if (la[i][k] == lb[i][k]) continue;
            if (!isdigit(uchar(la[i][k])) || !isdigit(uchar(lb[i][k])) || ++differing > 6)
                return ::testing::AssertionFailure() << name.toStdString() << ": line " << i + 1 << " column " << k + 1 << " differs\n"
                                                     << la[i].constData() << "\n" << lb[i].constData();
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PgDemo, TourWritesTheSameFilesOnBothDatabases)
{
    for (const char* folder : {"remessas", "certificados"}) {
        const QDir embedded(dir->filePath(u"sqlite/"_s + QLatin1String(folder)));
        const QStringList files = embedded.entryList({u"*.REM"_s, u"*.TXT"_s, u"*.txt"_s}, QDir::Files, QDir::Name);
        if (QLatin1String(folder) == QLatin1String("remessas")) {
            EXPECT_EQ(files.size(), 11);
        }
        for (const QString& f : files) {
            QFile a(embedded.filePath(f)), b(dir->filePath(u"pg/"_s + QLatin1String(folder) + u'/' + f));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << f.toStdString();
            EXPECT_TRUE(sameButClock(f, a.readAll(), b.readAll()));
        }
    }
}

// Each bank's return the tour wrote, read by its reader on both databases:
// the same rows found, the same occurrences shown, the same end.
TEST_F(PgDemo, ReturnsReadThroughTheHostFindTheSameRowsOnBothDatabases)
{
    const QDir remittances(dir->filePath(u"sqlite/remessas"_s));
    const QStringList returns = remittances.entryList({u"retorno_*.ret"_s}, QDir::Files, QDir::Name);
    ASSERT_EQ(returns.size(), 10);
    for (const QString& file : returns) {
        SCOPED_TRACE(file.toStdString());
        const QString reader = u"ex_processar_retorno_"_s + file.mid(8).chopped(4);
        QString onSqlite, onServer;
        const QStringList args{u"run"_s, u"cashpatch"_s, reader, u"--file"_s, remittances.filePath(file), u"--db"_s};
        ASSERT_EQ(runHost(args + QStringList{embedded()}, &onSqlite), 0) << onSqlite.toStdString();
        ASSERT_EQ(runHost(args + QStringList{server->uri()}, &onServer), 0) << onServer.toStdString();
        const QStringList a = onSqlite.split(u'\n'), b = onServer.split(u'\n');
        EXPECT_EQ(b.size(), a.size());
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) EXPECT_EQ(b[i].toStdString(), a[i].toStdString()) << "line " << i + 1;
        EXPECT_TRUE(onServer.contains(u"Processa Retorno habilitado\n"_s)) << onServer.toStdString();
        EXPECT_FALSE(onServer.contains(u"Nenhum registro"_s)) << onServer.toStdString();
    }
}

}  // namespace
