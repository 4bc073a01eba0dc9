// The demo tour run by erp-host on the server and on the embedded database:
// the same eleven remittances, the same certificate texts.

#include "pg_cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int runDemo(const QString& db, const QString& out, QString* output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ERP_HOST_BIN), {u"demo"_s, u"--db"_s, db, u"--out"_s, out});
    if (!p.waitForFinished(300000)) return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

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

TEST(PgDemo, TourWritesTheSameFilesOnBothDatabases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pgtest::TestDatabase server;
    QString log;
    ASSERT_EQ(runDemo(dir.filePath(u"demo.db"_s), dir.filePath(u"sqlite"_s), &log), 0) << log.toStdString();
    ASSERT_EQ(runDemo(server.uri(), dir.filePath(u"pg"_s), &log), 0) << log.toStdString();

    for (const char* folder : {"remessas", "certificados"}) {
        const QDir embedded(dir.filePath(u"sqlite/"_s + QLatin1String(folder)));
        const QStringList files = embedded.entryList({u"*.REM"_s, u"*.TXT"_s, u"*.txt"_s}, QDir::Files, QDir::Name);
        if (QLatin1String(folder) == QLatin1String("remessas")) {
            EXPECT_EQ(files.size(), 11);
        }
        for (const QString& f : files) {
            QFile a(embedded.filePath(f)), b(dir.filePath(u"pg/"_s + QLatin1String(folder) + u'/' + f));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << f.toStdString();
            EXPECT_TRUE(sameButClock(f, a.readAll(), b.readAll()));
        }
    }
}

}  // namespace
