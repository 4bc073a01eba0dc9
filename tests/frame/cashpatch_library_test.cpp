// libcashpatch.so as the host uses it: only its entry points visible; loaded
// beside tradepatch in one process with nothing shared (each its own
// singletons, database object and session binding); the load shows nothing
// and touches no database; LibExit leaves the multi-select lookup to the unload.

#include "HostLibrary.h"
#include "db/Types.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "tests/support/BaseHost.h"
#include "tests/support/Excecoes.h"
#include "tests/support/Janelas.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kCashpatch = QStringLiteral(CASHPATCH_LIB);
const QString kTradepatch = QStringLiteral(TRADEPATCH_LIB);

class CashpatchLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = teste::baseHost(u":memory:"_s, QString(), false);
        token = host->addStatementLog([this](const db::StatementLogEntry&) { ++instrucoes; });
    }
    void TearDown() override { host->removeStatementLog(token); }

    void entregaParametros()
    {
        hostdb::writeSessionHandOver(*host, {{u"SERVER NAME"_s, u":memory:"_s}});
    }
    // Widgets of that name in the process (every library's windows live in the host's application).
    static int janelas(const char* nome)
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(nome)) ++n;
        return n;
    }

    std::shared_ptr<db::Connection> host;
    int token = 0;
    int instrucoes = 0;
};

}  // namespace

TEST_F(CashpatchLibrary, ExportsOnlyTheEntryPointsWithABody)
{
    QStringList esperadas{"DBSync", "LibExit", "Ex_F_Identificacao_Credito"};
    for (const char* banco : {"brasil", "bradesco", "bradescocnab240", "citibank", "cnab240", "hsbc", "itau", "real",
                              "safra", "santander", "unibanco"})
        esperadas << u"ex_gera_pagamento_eletronico_"_s + QLatin1String(banco);
    for (const char* slip : {"banco_do_brasil", "bradesco", "credinosp", "real"})
        esperadas << u"ex_imprime_boletos_nota_saida_"_s + QLatin1String(slip);
    esperadas << u"ex_impressao_boleto_gravona"_s << u"ex_impressao_duplicata_quorvia"_s
              << u"ex_impressao_duplicata_drumela"_s << u"ex_impressao_cheque_hulvera"_s;
    for (const char* banco : {"brasil", "bradesco", "bradescocnab240", "cnab240", "hsbc", "itau", "real", "safra",
                              "santander", "unibanco"})
        esperadas << u"ex_processar_retorno_"_s + QLatin1String(banco);
    esperadas.sort();
    EXPECT_EQ(erphost::elfExports(kCashpatch), esperadas);
}

TEST_F(CashpatchLibrary, LoadShowsNothingAndTouchesNoDatabase)
{
    erphost::HostLibrary lib;
    lib.load(kCashpatch);
    QCoreApplication::processEvents();
    EXPECT_EQ(teste::janelasVisiveis(), 0);
    EXPECT_EQ(instrucoes, 0);
    for (const char* nome : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report", "F_Erro"})
        EXPECT_EQ(janelas(nome), 1) << nome;
    // A job before DBSync says so instead of reaching for a database of its own.
    void* h = dlopen(kCashpatch.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    auto* remessa = reinterpret_cast<void (*)(void*, void*)>(dlsym(h, "ex_gera_pagamento_eletronico_cnab240"));
    ASSERT_NE(remessa, nullptr);
    EXPECT_TRUE(teste::mensagemDe([&] { remessa(nullptr, nullptr); }).startsWith(u"Biblioteca não sincronizada"_s));
    dlclose(h);
    EXPECT_EQ(instrucoes, 0);
    lib.unload();
    EXPECT_EQ(janelas("F_PesquisaGlobal5Report"), 0);
}

TEST_F(CashpatchLibrary, BothLibrariesInOneProcessShareNothing)
{
    erphost::HostLibrary trade;
    erphost::HostLibrary cash;
    trade.load(kTradepatch);
    cash.load(kCashpatch);
    EXPECT_EQ(janelas("F_Erro"), 2);               // one error window each
    EXPECT_EQ(janelas("F_PesquisaGlobal5"), 2);
    EXPECT_EQ(janelas("F_PesquisaGlobalXE"), 1);   // tradepatch's generation only
    EXPECT_EQ(janelas("F_PesquisaGlobal5Report"), 1);
    for (erphost::HostLibrary* lib : {&trade, &cash}) {
        entregaParametros();
        lib->call(u"DBSync"_s, host.get());
    }
    cash.call(u"LibExit"_s, nullptr);
    EXPECT_EQ(janelas("F_Erro"), 1);
    EXPECT_EQ(janelas("F_PesquisaGlobal5"), 1);
    EXPECT_EQ(janelas("F_PesquisaGlobal5Report"), 1);   // left to the unload
    EXPECT_TRUE(teste::mensagemDe([&] { cash.call(u"DBSync"_s, host.get()); })
                    .startsWith(u"Biblioteca finalizada"_s));
    // tradepatch's singletons and session binding live on.
    entregaParametros();
    trade.call(u"DBSync"_s, host.get());
    trade.call(u"LibExit"_s, nullptr);
    EXPECT_EQ(janelas("F_Erro"), 0);
    cash.unload();
    EXPECT_EQ(janelas("F_PesquisaGlobal5Report"), 0);
    trade.unload();
    EXPECT_EQ(teste::janelasVisiveis(), 0);
}
