// erp-host run as a program: the sql and demo commands end to end.

#include "tests/support/ErpHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Result = teste::Saida;

// GoogleTest builds a new fixture object for each test, so each gets its own folder and database.
// Several calls to sql within one test share the file, though each call is a separate run.
class ErpHostSql : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir because its initialiser uses it. The sub folder does not exist yet and
    // has to be made by the program.
    QString db = QDir(dir.path()).filePath(u"sub/host.db"_s);
    Result sql(const QString& statement) { return teste::rodaErpHost({u"sql"_s, u"--db"_s, db, statement}); }
};

TEST_F(ErpHostSql, NewFileGetsSchemaAndDemoDataAndRowsPrintAligned)
{
    // The insert is the first thing done to a file that does not exist, so the schema has to be in
    // place before the statement runs.
    const Result inserted = sql(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, DATA) VALUES (7, TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'))"_s);
    ASSERT_EQ(inserted.codigo, 0) << inserted.err.toStdString();
    EXPECT_EQ(inserted.out, u"1 linha afetada\n"_s);
    EXPECT_TRUE(QFile::exists(db));

    const Result selected = sql(u"SELECT CHAVE, DATA, NUMERO, CARACTER FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 7"_s);
    ASSERT_EQ(selected.codigo, 0) << selected.err.toStdString();
    // Numbers are right-aligned to their headings. The two null columns print nothing, and the row
    // ends after the date without trailing blanks.
    EXPECT_EQ(selected.out, u"CHAVE  DATA                 NUMERO  CARACTER\n"
                                           "-----  -------------------  ------  --------\n"
                                           "    7  05/03/2024 14:07:09\n"
                                           "(1 linha)\n"_s);

    const Result companies = sql(u"select CODIGO_EMPRESA from ZORPA_FIS.EMPRESA order by 1"_s);
    ASSERT_EQ(companies.codigo, 0) << companies.err.toStdString();
    EXPECT_TRUE(companies.out.endsWith(u"(3 linhas)\n"_s)) << companies.out.toStdString();
}

TEST_F(ErpHostSql, FailureGoesToStderrWithExitCodeOne)
{
    // Nothing may reach stdout on failure, so a script that reads it does not mistake an error for
    // a result.
    const Result r = sql(u"select * from ZORPA.NAO_EXISTE"_s);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(r.err.trimmed().isEmpty());
}

TEST(ErpHostDemo, RunsOnAFreshFolderAndNeverShowsTheRolePassword)
{
    QTemporaryDir dir;
    const QString secret = u"DETL4JYPDQS5ODQA0RAXWVUPU7UGN"_s;
    // The password travels in the environment, not on the command line.
    auto env = teste::ambienteSemTela();
    env.insert(u"ERP_ROLE_PASSWORD"_s, secret);
    const QString out = QDir(dir.path()).filePath(u"out"_s);
    const Result r = teste::rodaErpHost({u"demo"_s, u"--db"_s, QDir(out).filePath(u"demo.db"_s),
                          u"--out"_s, out},
                         env);
    ASSERT_EQ(r.codigo, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"Frigorífico Serra Azul S/A"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"*BDE*DEFAULT COMPANY"_s));
    // The statement is shown with the password masked, and ok proves that the role was really set.
    EXPECT_TRUE(r.out.contains(u"SET ROLE ZORPA_USER IDENTIFIED BY ***\nok"_s));
    EXPECT_FALSE(r.out.contains(secret));
    EXPECT_FALSE(r.err.contains(secret));

    QFile transcript(QDir(out).filePath(u"erp-host-demo.txt"_s));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    // The transcript has to equal stdout exactly, so the checks above hold for the saved file as
    // well.
    EXPECT_EQ(QString::fromUtf8(transcript.readAll()), r.out);
}

}  // namespace
