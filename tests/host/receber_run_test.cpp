// erp-host printing slips and duplicates headless: the titles get their
// numbers and printed states only when the pages reached a file or the
// queue; a preview or a failed spool leaves them as they were.

#include "db/Connection.h"
#include "hostdb/HostDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReceberRun : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("host.db"));
    QProcessEnvironment env = [] {
        auto e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("DISPLAY"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        e.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return e;
    }();

    void SetUp() override { env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config"))); }

    int roda(QStringList args, QString* saida = nullptr)
    {
        args << QStringLiteral("--db") << db;
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ERP_HOST_BIN), args);
        if (!p.waitForFinished(60000)) return -1;
        if (saida) *saida = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString titulos()
    {
        auto conn = hostdb::openDatabase(db);
        db::BindList nenhum;
        auto c = conn->openCursor(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO, SITUACAO_DUPLICATA "
                                                 "FROM ZORPA_FIN.TITULO_RECEBER "
                                                 "WHERE SEQUENCIAL_TITULO_RECEBER IN (6101, 6102, 6103) ORDER BY 1"),
                                  nenhum);
        QStringList r;
        std::vector<rtl::Variant> l;
        while (c->next(l)) r << QStringLiteral("%1:%2:%3:%4").arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString());
        return r.join(u' ');
    }

    void filaQueFalha()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("config/Veltrana")));
        QFile conf(dir.filePath(QStringLiteral("config/Veltrana/Patches.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[Impressao]\nFilaMatricial=matricial\n");
        conf.close();
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QFile lp(dir.filePath(QStringLiteral("bin/lp")));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write("#!/bin/sh\necho 'lp: impressora parada' >&2\nexit 1\n");
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + u':' + env.value(QStringLiteral("PATH")));
    }
};

}  // namespace

TEST_F(ReceberRun, SlipsToAFileAreNumberedAPreviewOrAFailedSpoolIsNot)
{
    const QString antes = QStringLiteral("6101::A:G 6102::A:G 6103::A:G");
    QString saida;
    ASSERT_EQ(roda({QStringLiteral("run"), QStringLiteral("cashpatch"), QStringLiteral("ex_imprime_boletos_nota_saida_bradesco"),
                    QStringLiteral("--first"), QStringLiteral("1500")},
                   &saida),
              0)
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("1.500"))) << saida.toStdString();
    EXPECT_EQ(titulos(), antes);

    filaQueFalha();
    EXPECT_EQ(roda({QStringLiteral("run"), QStringLiteral("cashpatch"), QStringLiteral("ex_imprime_boletos_nota_saida_bradesco"),
                    QStringLiteral("--first"), QStringLiteral("1500"), QStringLiteral("--printer")},
                   &saida),
              1);
    EXPECT_TRUE(saida.contains(QStringLiteral("impressora parada"))) << saida.toStdString();
    EXPECT_EQ(titulos(), antes);

    const QString arquivo = dir.filePath(QStringLiteral("boletos.prn"));
    ASSERT_EQ(roda({QStringLiteral("run"), QStringLiteral("cashpatch"), QStringLiteral("ex_imprime_boletos_nota_saida_bradesco"),
                    QStringLiteral("--first"), QStringLiteral("1500"), QStringLiteral("--out"), arquivo}),
              0);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(titulos(), QStringLiteral("6101:1500:I:G 6102:1501:I:G 6103::A:G"));
}

TEST_F(ReceberRun, DuplicatesToFilesMarkTheirTitles)
{
    const QString dup = dir.filePath(QStringLiteral("Dup.prn"));
    ASSERT_EQ(roda({QStringLiteral("run"), QStringLiteral("cashpatch"), QStringLiteral("ex_impressao_duplicata_quorvia"),
                    QStringLiteral("--load"), QStringLiteral("900"), QStringLiteral("--invoices"), QStringLiteral("611"),
                    QStringLiteral("--out"), dup}),
              0);
    QFile f(dup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\x1b\x0f\r\n"));
    ASSERT_EQ(roda({QStringLiteral("run"), QStringLiteral("cashpatch"), QStringLiteral("ex_impressao_duplicata_drumela"),
                    QStringLiteral("--titles"), QStringLiteral("6103"), QStringLiteral("--out"), dir.filePath(QStringLiteral("d.txt"))}),
              0);
    EXPECT_EQ(titulos(), QStringLiteral("6101::A:I 6102::A:G 6103::A:I"));
}
