// Sessions as a plant shares them: a window export runs in no transaction of
// the host's, so what a window saves is committed at once, seen by another
// workstation, never keeps it from writing and survives the window's process
// being killed; leaving a window ends the export.

#include "HostLibrary.h"
#include "commands/Common.h"
#include "db/Types.h"
#include "hostdb/HostDb.h"
#include "tests/support/ErpHost.h"
#include "tests/support/EstacaoOrdemPagamento.h"
#include "tests/support/Janelas.h"
#include "vcl/FileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using teste::janelaVisivel;
using teste::repete;

ino_t inode(const QString& arquivo)
{
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

using testes::estacao;

using teste::Saida;

// The second workstation: erp-host's SQL command on the same file.
Saida outraSessao(const QString& banco, const QString& sql)
{
    return teste::rodaErpHost({u"sql"_s, u"--db"_s, banco, sql});
}

class Sessoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("ERP_HEADLESS", "1");
        ASSERT_TRUE(dir.isValid());
        banco = QDir(dir.path()).filePath(u"demo.db"_s);
        erphost::openOrCreate(banco);
    }
    void TearDown() override { qunsetenv("ERP_HEADLESS"); }

    QTemporaryDir dir;
    QString banco;
};

}  // namespace

// Each window export returns once its window is left, by "Sair" or by the
// title bar, with no transaction left open on the host's session.
TEST_F(Sessoes, WindowExportsReturnWhenTheirWindowIsLeft)
{
    struct Caso {
        const char* biblioteca;
        const char* exportacao;
        const char* titulo;
        bool porSair;
    };
    const Caso casos[] = {
        {TRADEPATCH_LIB, "Ex_F_OrdemVendaExportacao", "Ordem Venda de Exportação", true},
        {TRADEPATCH_LIB, "Ex_F_OrdemPagamento", "Ordem de Pagamento", true},
        {TRADEPATCH_LIB, "Ex_F_OrdemPagamento", "Ordem de Pagamento", false},
        {CASHPATCH_LIB, "Ex_F_Identificacao_Credito", "Identificação de Créditos", true},
        {CASHPATCH_LIB, "ex_impressao_cheque_hulvera", nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exportacao);
        erphost::HostLibrary lib;
        auto sessao = estacao(lib, QString::fromUtf8(c.biblioteca), banco);
        ASSERT_EQ(erphost::callExport(lib, QString::fromUtf8(c.exportacao), *sessao, false), QString());
        EXPECT_FALSE(sessao->inTransaction());

        QWidget* janela = janelaVisivel(c.titulo ? QString::fromUtf8(c.titulo) : QString());
        ASSERT_NE(janela, nullptr);
        auto* sair = janela->findChild<QAbstractButton*>(u"B_Sair"_s);
        if (c.porSair) {
            ASSERT_NE(sair, nullptr);
        }
        QTimer::singleShot(0, janela, [&] {
            if (c.porSair) {
                sair->click();
            } else {
                janela->close();
            }
        });
        bool preso = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            preso = true;
            for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        });
        guarda.start(30000);
        erphost::runWhileWindowsShown();
        EXPECT_FALSE(preso) << "the loop did not end when the window was left";
        EXPECT_FALSE(sessao->inTransaction());
        EXPECT_EQ(erphost::callExport(lib, u"LibExit"_s, *sessao), QString());
        lib.unload();
    }
}

// A modal window export holds no transaction while the user works in it:
// what another workstation writes meanwhile is never kept waiting by it.
TEST_F(Sessoes, AModalWindowHoldsNoTransaction)
{
    qunsetenv("ERP_HEADLESS");
    struct Caso {
        const char* biblioteca;
        const char* exportacao;
    };
    const Caso casos[] = {
        {TRADEPATCH_LIB, "Ex_F_OrdemVendaExportacao"},
        {TRADEPATCH_LIB, "Ex_F_OrdemPagamento"},
        {CASHPATCH_LIB, "Ex_F_Identificacao_Credito"},
        {CASHPATCH_LIB, "ex_impressao_cheque_hulvera"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exportacao);
        erphost::HostLibrary lib;
        auto sessao = estacao(lib, QString::fromUtf8(c.biblioteca), banco);
        int aberta = -1;
        repete([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return false;
            aberta = sessao->inTransaction();
            modal->close();
            return true;
        });
        EXPECT_EQ(erphost::callExport(lib, QString::fromUtf8(c.exportacao), *sessao, true), QString());
        EXPECT_EQ(aberta, 0);
        EXPECT_FALSE(sessao->inTransaction());
        EXPECT_EQ(erphost::callExport(lib, u"LibExit"_s, *sessao), QString());
        lib.unload();
    }
}

// The first workstation, run by the test below in a process of its own: the
// payment order list, order 7001 (without items) opened with "Altera", its
// value changed and saved with "Grava"; then it says so and stays open,
// window and session.
TEST_F(Sessoes, DISABLED_PrimeiraEstacao)
{
    const QString alvo = qEnvironmentVariable("ERP_SESSOES_BANCO");
    ASSERT_FALSE(alvo.isEmpty());
    qunsetenv("ERP_HEADLESS");   // a workstation with its windows
    testes::estacaoQueAlteraAOrdem(QStringLiteral(TRADEPATCH_LIB), alvo, "salvo\n", "transacao aberta\n");   // until the test kills this process
}

TEST_F(Sessoes, AWindowsSaveIsSeenAndKeptAtOnce)
{
    testes::ordemSemItens(*erphost::openOrCreate(banco));
    QProcess primeira;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ERP_SESSOES_BANCO"_s, banco);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    primeira.setProcessEnvironment(env);
    primeira.start(QCoreApplication::applicationFilePath(),
                   {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=Sessoes.DISABLED_PrimeiraEstacao"_s});
    QString dito;
    while (!dito.contains(u"salvo\n"_s) && !dito.contains(u"aberta\n"_s) && primeira.state() != QProcess::NotRunning &&
           primeira.waitForReadyRead(60000))
        dito += QString::fromUtf8(primeira.readAllStandardOutput());
    ASSERT_TRUE(dito.contains(u"salvo\n"_s)) << dito.toStdString() << primeira.readAllStandardError().toStdString();

    // The other workstation reads the saved value while the window is still
    // open, and writes without waiting for it.
    const QString consulta = u"select valor from zorpa_fin.ordem_pagamento where numero_ordem_pagamento = 7001"_s;
    Saida lido = outraSessao(banco, consulta);
    EXPECT_EQ(lido.codigo, 0) << lido.err.toStdString();
    EXPECT_TRUE(lido.out.contains(u"51000"_s)) << lido.out.toStdString();
    const Saida escrito = outraSessao(
        banco, u"update zorpa_fin.ordem_pagamento set valor = valor + 1 where numero_ordem_pagamento = 7001"_s);
    EXPECT_EQ(escrito.codigo, 0) << escrito.err.toStdString();
    EXPECT_FALSE(escrito.err.contains(u"ORA-00054"_s)) << escrito.err.toStdString();

    // A killed workstation loses nothing it saved.
    primeira.kill();
    primeira.waitForFinished(10000);
    lido = outraSessao(banco, consulta);
    EXPECT_TRUE(lido.out.contains(u"51001"_s)) << lido.out.toStdString();
}

// A file dialog listing the database's folder (a writer asking where to put
// its file, beside demo.db) opens none of the database's files: the session
// keeps its write lock, so another workstation still cannot write, and the
// -wal and -shm files stay as the database layer has them.
TEST_F(Sessoes, AFileDialogOnTheDatabasesFolderKeepsItsLocks)
{
    auto sessao = erphost::openHostSession(banco);
    sessao->startTransaction();
    db::BindList nada;
    sessao->execute(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET VALOR = 1 WHERE NUMERO_ORDEM_PAGAMENTO = 7001"_s, nada);
    const QFileInfo wal(banco + u"-wal"_s), shm(banco + u"-shm"_s);
    ASSERT_TRUE(wal.exists() && shm.exists());
    const ino_t inodeWal = inode(banco + u"-wal"_s), inodeShm = inode(banco + u"-shm"_s);

    vcl::FileDialog dialogo(nullptr, u"Salvar"_s, dir.path());
    dialogo.show();
    auto* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    // Every row's icon and type asked for, as the list and detail views do.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) {
        const QModelIndex pasta = modelo->index(dir.path());
        for (int r = 0; r < modelo->rowCount(pasta); ++r) {
            modelo->data(modelo->index(r, 0, pasta), Qt::DecorationRole);
            modelo->data(modelo->index(r, 2, pasta), Qt::DisplayRole);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_GE(modelo->rowCount(modelo->index(dir.path())), 3);
    dialogo.close();

    const Saida outra = outraSessao(
        banco, u"update zorpa_fin.ordem_pagamento set valor = 2 where numero_ordem_pagamento = 7001"_s);
    EXPECT_NE(outra.codigo, 0) << "another session wrote while this one held the write lock";
    EXPECT_TRUE(outra.err.contains(u"ORA-00054"_s)) << outra.err.toStdString();
    // Neither deleted nor made anew by anyone.
    EXPECT_EQ(inode(banco + u"-wal"_s), inodeWal);
    EXPECT_EQ(inode(banco + u"-shm"_s), inodeShm);
    sessao->commit();
}

// Should anything still open and close a database file behind the database
// layer's back, the session notices its lost write lock at the commit and
// refuses it, instead of committing what it wrote unlocked.
TEST_F(Sessoes, ALostWriteLockRefusesTheCommit)
{
    auto sessao = hostdb::openDatabase(banco, {{u"USER NAME"_s, u"DEMO"_s}});
    sessao->startTransaction();
    db::BindList nada;
    sessao->execute(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET VALOR = 3 WHERE NUMERO_ORDEM_PAGAMENTO = 7001"_s, nada);
    {
        QFile intruso(banco + u"-shm"_s);   // as a careless file browser would
        ASSERT_TRUE(intruso.open(QIODevice::ReadOnly));
        intruso.read(16);
    }
    try {
        sessao->commit();
        FAIL() << "a commit without its lock must be refused";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(u"O bloqueio de escrita do banco de dados foi perdido"_s))
            << e.message().toStdString();
    }
    EXPECT_FALSE(sessao->inTransaction());
    const Saida lido = outraSessao(banco, u"select valor from zorpa_fin.ordem_pagamento where numero_ordem_pagamento = 7001"_s);
    EXPECT_TRUE(lido.out.contains(u"50000"_s)) << lido.out.toStdString();
}
