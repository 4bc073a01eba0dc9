// libtradepatch.so as the host uses it: loaded with dlopen beside a real
// QApplication, bound to the host's session, closed and unloaded, again and
// again; only the entry points visible; errors travel back to the caller.

#include "HostLibrary.h"
#include "db/Types.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "tests/support/BaseHost.h"
#include "tests/support/Excecoes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kBiblioteca = QStringLiteral(TRADEPATCH_LIB);

// Each test gets its own in-memory session. The libraries are locals of the test bodies, so they
// are gone before the fixture lets go of the host connection they were bound to.
class TradepatchLibrary : public ::testing::Test {
protected:
    void SetUp() override { host = teste::baseHost(u":memory:"_s, QString(), false); }

    // Needed before each DBSync that should succeed, because DBSync uses up the rows written here.
    void entregaParametros()
    {
        hostdb::writeSessionHandOver(*host, {{u"SERVER NAME"_s, u":memory:"_s},
                                             {u"LANGUAGE"_s, u"2"_s}});
    }
    // Counts the hand-over rows still in the table; 0 after a DBSync shows that it took them all.
    int parametrosRestantes() { return teste::valor(*host, u"select count(*) from ZORPA.ZORPA_SESSION"_s).toInt(); }

    std::shared_ptr<db::Connection> host;
};

}  // namespace

TEST_F(TradepatchLibrary, ExportsOnlyTheEntryPoints)
{
    // The comparison is exact and depends on order: names are sorted by character code, capitals
    // before small letters, so "LibExit" comes before "ex_...". A new entry point has to be added
    // at its sorted place, and a helper symbol that becomes visible fails the test.
    EXPECT_EQ(erphost::elfExports(kBiblioteca),
              (QStringList{"DBSync",
                           "Ex_F_OrdemPagamento",
                           "Ex_F_OrdemVendaExportacao",
                           "LibExit",
                           "ex_ImpressaoCertificadoSanitarioKestavoDravane",
                           "ex_ImpressaoGuiaTransitoBervan",
                           "ex_ImpressaoGuiaTransitoKestavoDravane",
                           "ex_ImpressaoGuiaTransitoPelvora",
                           "ex_impressao_certificado_sanitario_avulso_quorvia",
                           "ex_impressao_certificado_sanitario_fenwara",
                           "ex_impressao_certificado_sanitario_gravona",
                           "ex_impressao_certificado_sanitario_ismaro",
                           "ex_impressao_certificado_sanitario_juvessa",
                           "ex_impressao_certificado_sanitario_kestavo",
                           "ex_impressao_certificado_sanitario_kestavo_evoria",
                           "ex_impressao_certificado_sanitario_kestavo_folvesa",
                           "ex_impressao_certificado_sanitario_lintara",
                           "ex_impressao_certificado_sanitario_lintaranorte",
                           "ex_impressao_certificado_sanitario_morvilo",
                           "ex_impressao_certificado_sanitario_morvilo_para",
                           "ex_impressao_certificado_sanitario_nastova",
                           "ex_impressao_certificado_sanitario_orlanda",
                           "ex_impressao_certificado_sanitario_pelvora",
                           "ex_impressao_certificado_sanitario_quorvia",
                           "ex_impressao_certificado_sanitario_zelmar_alimentos",
                           "ex_impressao_guia_transito_avulso_quorvia",
                           "ex_impressao_guia_transito_bervan_gelmora",
                           "ex_impressao_guia_transito_calpena",
                           "ex_impressao_guia_transito_dravane",
                           "ex_impressao_guia_transito_drumela",
                           "ex_impressao_guia_transito_fenwara",
                           "ex_impressao_guia_transito_gravona",
                           "ex_impressao_guia_transito_kestavo",
                           "ex_impressao_guia_transito_kestavo_evoria",
                           "ex_impressao_guia_transito_lintara",
                           "ex_impressao_guia_transito_lintaranorte",
                           "ex_impressao_guia_transito_morvilo",
                           "ex_impressao_guia_transito_morvilo_para",
                           "ex_impressao_guia_transito_nastova",
                           "ex_impressao_guia_transito_quorviabeef",
                           "ex_impressao_guia_transito_tessaro",
                           "ex_impressao_guia_transito_zelmar_alimentos"}));
}

TEST_F(TradepatchLibrary, LoadSyncExitUnloadTwiceInOneProcess)
{
    // The second round uses a new HostLibrary on the same host session. If the finished state
    // outlived the unload, the DBSync of round 2 would fail with the "Biblioteca finalizada"
    // message.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        erphost::HostLibrary lib;
        lib.load(kBiblioteca);
        entregaParametros();
        lib.call(u"DBSync"_s, host.get());
        EXPECT_EQ(parametrosRestantes(), 0);
        lib.call(u"LibExit"_s, nullptr);
        lib.call(u"LibExit"_s, nullptr);   // twice: nothing the second time
        // LibExit is final for as long as the library stays loaded: a later DBSync is refused,
        // even with a valid session.
        EXPECT_TRUE(teste::mensagemDe([&] { lib.call(u"DBSync"_s, host.get()); })
                        .startsWith(u"Biblioteca finalizada"_s));
        // The count after this runs on the host's connection, so it also shows that the unload did
        // not close it.
        lib.unload();
        // The host's session is still the host's.
        EXPECT_EQ(parametrosRestantes(), 0);
    }
}

TEST_F(TradepatchLibrary, ErrorsTravelBackToTheCaller)
{
    erphost::HostLibrary lib;
    lib.load(kBiblioteca);
    // Without a session the error must name the entry point that was called, so the host can tell
    // where it came from.
    EXPECT_TRUE(teste::mensagemDe([&] { lib.call(u"DBSync"_s, nullptr); }).contains(u"DBSync"_s));
    // A session without the hand-over table: the database's own error, by type.
    auto semEsquema = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
    // Catching by type works only while the library and this binary agree on the exception's type
    // information; a private copy inside the library would slip past a handler for
    // db::EDBEngineError.
    EXPECT_THROW(lib.call(u"DBSync"_s, semEsquema.get()), db::EDBEngineError);
    // Two failed calls must not leave the library half bound or finished: a proper hand-over still
    // synchronizes it.
    entregaParametros();
    lib.call(u"DBSync"_s, host.get());
    lib.call(u"LibExit"_s, nullptr);
}

TEST_F(TradepatchLibrary, TwoLoadedCopiesShareNothing)
{
    // Declared before the two libraries, so the directory and the copy in it are removed only
    // after both are destroyed.
    QTemporaryDir dir;
    const QString copia = dir.filePath(u"libtradepatch_copia.so"_s);
    // A real second file is needed: dlopen on a file that is already loaded returns the same
    // library again, and both handles would then share one set of singletons.
    ASSERT_TRUE(QFile::copy(kBiblioteca, copia));
    erphost::HostLibrary a;
    erphost::HostLibrary b;
    a.load(kBiblioteca);
    b.load(copia);
    entregaParametros();
    a.call(u"DBSync"_s, host.get());
    a.call(u"LibExit"_s, nullptr);
    // The copy's singletons live on: its DBSync works after the other's LibExit.
    entregaParametros();
    // The hand-over is written again just before this because the first library's DBSync consumed
    // the earlier one.
    b.call(u"DBSync"_s, host.get());
    EXPECT_EQ(parametrosRestantes(), 0);
    b.call(u"LibExit"_s, nullptr);
    // The copy goes first, while the other library, already finished, is still loaded.
    b.unload();
    a.unload();
}
