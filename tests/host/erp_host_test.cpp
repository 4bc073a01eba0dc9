// erp-host run as a program: the sql and demo commands end to end.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

Result run(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ERP_HOST_BIN), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class ErpHostSql : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString db = QDir(dir.path()).filePath(QStringLiteral("sub/host.db"));
    Result sql(const QString& statement) { return run({QStringLiteral("sql"), QStringLiteral("--db"), db, statement}); }
};

TEST_F(ErpHostSql, NewFileGetsSchemaAndDemoDataAndRowsPrintAligned)
{
    const Result inserted = sql(QStringLiteral(
        "INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, DATA) VALUES (7, TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'))"));
    ASSERT_EQ(inserted.exitCode, 0) << inserted.err.toStdString();
    EXPECT_EQ(inserted.out, QStringLiteral("1 linha afetada\n"));
    EXPECT_TRUE(QFile::exists(db));

    const Result selected = sql(QStringLiteral("SELECT CHAVE, DATA, NUMERO, CARACTER FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 7"));
    ASSERT_EQ(selected.exitCode, 0) << selected.err.toStdString();
    EXPECT_EQ(selected.out, QStringLiteral("CHAVE  DATA                 NUMERO  CARACTER\n"
                                           "-----  -------------------  ------  --------\n"
                                           "    7  05/03/2024 14:07:09\n"
                                           "(1 linha)\n"));

    const Result companies = sql(QStringLiteral("select CODIGO_EMPRESA from ZORPA_FIS.EMPRESA order by 1"));
    ASSERT_EQ(companies.exitCode, 0) << companies.err.toStdString();
    EXPECT_TRUE(companies.out.endsWith(QStringLiteral("(3 linhas)\n"))) << companies.out.toStdString();
}

TEST_F(ErpHostSql, FailureGoesToStderrWithExitCodeOne)
{
    const Result r = sql(QStringLiteral("select * from ZORPA.NAO_EXISTE"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(r.err.trimmed().isEmpty());
}

TEST(ErpHostDemo, RunsOnAFreshFolderAndNeverShowsTheRolePassword)
{
    QTemporaryDir dir;
    const QString secret = QStringLiteral("DEMO9SECRET4ROLE7PASSWORD2XYZ");
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERP_ROLE_PASSWORD"), secret);
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out"));
    const Result r = run({QStringLiteral("demo"), QStringLiteral("--db"), QDir(out).filePath(QStringLiteral("demo.db")),
                          QStringLiteral("--out"), out},
                         env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Frigorífico Serra Azul S/A"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("*BDE*DEFAULT COMPANY")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("SET ROLE ZORPA_USER IDENTIFIED BY ***\nok")));
    EXPECT_FALSE(r.out.contains(secret));
    EXPECT_FALSE(r.err.contains(secret));

    QFile transcript(QDir(out).filePath(QStringLiteral("erp-host-demo.txt")));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(transcript.readAll()), r.out);
}

}  // namespace
