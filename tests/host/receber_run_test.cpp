// erp-host printing slips and duplicates headless: the titles get their
// numbers and printed states only when the pages reached a file or the
// queue; a preview or a failed spool leaves them as they were.

#include "db/Connection.h"
#include "hostdb/HostDb.h"
#include "tests/support/ErpHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test runs erp-host on one temporary database, then reads three titles back over a
// connection of its own and compares them as a single string. What a run printed or failed to
// print is thus judged by what it left in the database, not by its own report. A broken print
// queue is set up through the environment that later runs inherit.
class ReceberRun : public ::testing::Test {
protected:
    // The order of these members matters: db and env are initialised from dir, so it must be
    // declared first.
    QTemporaryDir dir;
    QString db = dir.filePath(u"host.db"_s);
    QProcessEnvironment env = teste::ambienteSemTela(dir.filePath(u"config"_s));

    int roda(QStringList args, QString* saida = nullptr)
    {
        const teste::Saida s = teste::rodaErpHost(args << u"--db"_s << db, env);
        if (saida) *saida = s.out + s.err;
        return s.codigo;
    }

    // One group per title, in key order: key, bank number, SITUACAO, SITUACAO_DUPLICATA. A title
    // without a bank number leaves its place empty, as in "6101::A:G".
    QString titulos()
    {
        auto conn = hostdb::openDatabase(db);
        db::BindList nenhum;
        auto c = conn->openCursor(u"SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO, SITUACAO_DUPLICATA "
                                                 "FROM ZORPA_FIN.TITULO_RECEBER "
                                                 "WHERE SEQUENCIAL_TITULO_RECEBER IN (6101, 6102, 6103) ORDER BY 1"_s,
                                  nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << u"%1:%2:%3:%4"_s.arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString());
        return r.join(u' ');
    }

    void filaQueFalha()
    {
        // The script stands in for the print command: it complains on stderr and exits with 1.
        teste::filaMatricial(env, dir.path(), u"matricial"_s, "echo 'lp: impressora parada' >&2\nexit 1\n");
    }
};

}  // namespace

TEST_F(ReceberRun, SlipsToAFileAreNumberedAPreviewOrAFailedSpoolIsNot)
{
    const QString antes = u"6101::A:G 6102::A:G 6103::A:G"_s;
    QString saida;
    ASSERT_EQ(roda({u"run"_s, u"cashpatch"_s, u"ex_imprime_boletos_nota_saida_bradesco"_s,
                    u"--first"_s, u"1500"_s},
                   &saida),
              0)
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"1.500"_s)) << saida.toStdString();
    EXPECT_EQ(titulos(), antes);

    filaQueFalha();
    // The spool's failure must reach the caller twice, as exit code 1 and as the queue's own
    // message.
    EXPECT_EQ(roda({u"run"_s, u"cashpatch"_s, u"ex_imprime_boletos_nota_saida_bradesco"_s,
                    u"--first"_s, u"1500"_s, u"--printer"_s},
                   &saida),
              1);
    EXPECT_TRUE(saida.contains(u"impressora parada"_s)) << saida.toStdString();
    EXPECT_EQ(titulos(), antes);

    const QString arquivo = dir.filePath(u"boletos.prn"_s);
    ASSERT_EQ(roda({u"run"_s, u"cashpatch"_s, u"ex_imprime_boletos_nota_saida_bradesco"_s,
                    u"--first"_s, u"1500"_s, u"--out"_s, arquivo}),
              0);
    EXPECT_TRUE(QFile::exists(arquivo));
    // Numbering starts at --first: 1500 goes to 6101 and 1501 to 6102, both turning from A to I.
    // Title 6103 is not in this run and stays as it was.
    EXPECT_EQ(titulos(), u"6101:1500:I:G 6102:1501:I:G 6103::A:G"_s);
}

TEST_F(ReceberRun, DuplicatesToFilesMarkTheirTitles)
{
    const QString dup = dir.filePath(u"Dup.prn"_s);
    ASSERT_EQ(roda({u"run"_s, u"cashpatch"_s, u"ex_impressao_duplicata_quorvia"_s,
                    u"--load"_s, u"900"_s, u"--invoices"_s, u"611"_s,
                    u"--out"_s, dup}),
              0);
    QFile f(dup);
    // Opened without the Text flag, so the CR LF pair is compared byte for byte.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\x1b\x0f\r\n"));
    ASSERT_EQ(roda({u"run"_s, u"cashpatch"_s, u"ex_impressao_duplicata_drumela"_s,
                    u"--titles"_s, u"6103"_s, u"--out"_s, dir.filePath(u"d.txt"_s)}),
              0);
    // Only the last field moves, from G to I, for 6101 and 6103; the bank number and SITUACAO
    // belong to the slips and stay untouched.
    EXPECT_EQ(titulos(), u"6101::A:I 6102::A:G 6103::A:I"_s);
}
