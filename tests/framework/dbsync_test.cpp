// The frame: DBSync takes the host's session and hand-over, LibExit frees the
// singletons, and a misused library says so instead of connecting on its own.

#include "FrameFixture.h"

#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/ExtCtrls.h"

using namespace Qt::StringLiterals;

namespace {

// Returns the message of the rtl::Exception that f throws, or an empty string when it throws
// nothing. The callers compare with startsWith or contains, so a missing error fails the check as
// well. An exception of another kind is not caught and ends the test.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST_F(FrameTest, DBSyncTakesTheHandOverInOrderAndDeletesIt)
{
    struct Linha { const char* nome; const char* valor; int ordem; };
    // linhas are written in the order given, ordem going to N_VALUE; parametros is the whole list
    // expected afterwards. The second case stores PASSWORD (3), SERVER NAME (1), LANGUAGE (2) and
    // must read them back as 1, 2, 3. idioma is 1 whenever LANGUAGE is missing or is no number.
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        QStringList parametros;
        int idioma;
    };
    const Caso casos[] = {
        {"no hand-over rows", {}, {}, 1},
        {"rows in n_value order, marker removed",
         {{"*BDE*PASSWORD", "p", 3}, {"*BDE*SERVER NAME", "f", 1}, {"*BDE*LANGUAGE", "3", 2}},
         {"SERVER NAME=f", "LANGUAGE=3", "PASSWORD=p"}, 3},
        {"a language that is no number", {{"*BDE*LANGUAGE", "x", 1}}, {"LANGUAGE=x"}, 1},
        {"the marker anywhere in the name", {{"*BDE*A*BDE*B", "1", 1}}, {"AB=1"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa(u"DELETE ZORPA.ZORPA_SESSION"_s);
        // This row lacks the marker, so DBSync must neither read nor delete it. It is the single
        // row counted at the end of each case.
        executa(u"INSERT INTO ZORPA.ZORPA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRO', 'fica', 9)"_s);
        for (const Linha& l : c.linhas)
            executa(u"INSERT INTO ZORPA.ZORPA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:n, :v, :o)"_s,
                    {db::BindValue{"n", QString::fromUtf8(l.nome)}, db::BindValue{"v", QString::fromUtf8(l.valor)},
                     db::BindValue{"o", l.ordem}});
        // The inserts above went through the same log and would otherwise show up among the
        // statements of DBSync.
        enviados.clear();
        // A stale parameter shows that the list is replaced, not added to: with no hand-over rows
        // the result must be empty.
        fw::DataModule_Library->Database1.Params().setText(u"ANTIGO=1"_s);

        fw::DBSync(host.get());

        EXPECT_EQ(fw::DataModule_Library->Database1.Params().toQStringList(), c.parametros);
        EXPECT_EQ(fw::DataModule_Library->siLangDispatcher_Main.ActiveLanguage, c.idioma);
        EXPECT_TRUE(fw::Sincronizada());
        EXPECT_TRUE(fw::DataModule_Library->Database1.adopted());
        // Only the hand-over statements: adopting the session runs no set-up.
        EXPECT_EQ(enviadosComoTexto(),
                  (QStringList{"select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value",
                               "delete ZORPA.ZORPA_SESSION where name like '*BDE*%'"}));
        EXPECT_EQ(valor(u"select count(*) from ZORPA.ZORPA_SESSION"_s).toInt(), 1);
        EXPECT_TRUE(fw::Aplicacao()->OnException != nullptr);
    }
}

TEST_F(FrameTest, DBSyncBorrowsTheHostSessionAndItsTransaction)
{
    // The transaction is opened before the hand-over, so the library has to take over a session
    // that is already in the middle of one.
    host->startTransaction();
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (5, 1)"_s);
    sincroniza();
    // The library's queries see the host's uncommitted work: one session.
    EXPECT_TRUE(fw::DataModule_Library->Database1.InTransaction());
    EXPECT_EQ(fw::BuscaValorCampo(u"ZORPA.CLAUSULA_IN"_s, u"NUMERO"_s,
                                  u"CHAVE"_s, {}, 5).toInt(), 1);
    fw::LibExit();
    // The library never closes what it borrowed.
    host->rollback();
    // A query that still gets its answer shows that the host's connection outlived LibExit.
    EXPECT_TRUE(valor(u"select count(*) from dual"_s).toInt() == 1);
}

TEST_F(FrameTest, MisuseIsToldNotGuessed)
{
    const QString naoSincronizada = mensagem([] { fw::ExigeSincronizacao(); });
    EXPECT_TRUE(naoSincronizada.startsWith(u"Biblioteca não sincronizada"_s)) << naoSincronizada.toStdString();
    // A null session is refused with a message the host's developer can read, and the library
    // stays unbound.
    EXPECT_TRUE(mensagem([] { fw::DBSync(nullptr); }).contains(u"sessão de banco de dados"_s));
    EXPECT_FALSE(fw::Sincronizada());

    // A hand-over that fails leaves the library unbound.
    auto semEsquema = db::openConnection({{u"SERVER NAME"_s, u":memory:"_s}});
    // The in-memory database has no ZORPA schema, so the first select of DBSync already fails,
    // with the database's own error passed on.
    EXPECT_TRUE(mensagem([&] { fw::DBSync(semEsquema.get()); }).startsWith(u"ORA-00942"_s));
    EXPECT_FALSE(fw::Sincronizada());

    sincroniza();
    fw::LibExit();
    fw::LibExit();   // the second call does nothing
    // Finished is a final state with its own message: even a good session does not bring the
    // library back.
    const QString finalizada = mensagem([this] { fw::DBSync(host.get()); });
    EXPECT_TRUE(finalizada.startsWith(u"Biblioteca finalizada"_s)) << finalizada.toStdString();
    EXPECT_TRUE(mensagem([] { fw::ExigeSincronizacao(); }).startsWith(u"Biblioteca finalizada"_s));
}

TEST_F(FrameTest, LibExitClearsEachGlobalBeforeFreeingItInCreationOrder)
{
    sincroniza();
    QStringList trilha;
    // OnDestroy runs while the object is being freed, so what the handler reads is the global at
    // that very moment. "nil" means the pointer was cleared first and other code can no longer
    // reach a dying object through it. The order of the entries in trilha gives the order of
    // freeing.
    fw::F_Erro->OnDestroy = [&](vcl::Component*) {
        trilha << u"F_Erro global=%1"_s.arg(fw::F_Erro ? "set" : "nil");
    };
    fw::DataModule_Library->OnDestroy = [&](vcl::Component*) {
        trilha << u"DataModule_Library global=%1"_s.arg(fw::DataModule_Library ? "set" : "nil");
    };
    EXPECT_TRUE(fw::dxCarregadorAtivo());
    fw::LibExit();
    EXPECT_EQ(trilha, (QStringList{"F_Erro global=nil", "DataModule_Library global=nil"}));
    EXPECT_FALSE(fw::dxCarregadorAtivo());

    // An error in a window left alive after LibExit touches no freed error
    // window: the application shows it itself.
    auto* f = vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Sobra"_s);
    auto* b = new vcl::SpeedButton(f, u"B_Grava"_s);
    b->OnClick = [](vcl::Component*) { throw rtl::Exception(u"falhou"_s); };
    b->Click();
    // The text arrives through the application's dialog with a full stop added: "falhou" becomes
    // "falhou.".
    EXPECT_EQ(seams.dialogs->texts(), QStringList{u"falhou."_s});
}

TEST_F(FrameTest, LoadSetsTheShortDateFormatOfTheLibrary)
{
    // No hand-over has taken place here: loading alone sets the format. It is passed to DateToStr
    // explicitly, and 5 March comes out day first and padded, as 05/03/2024.
    EXPECT_EQ(fw::Formato().shortDateFormat, u"dd/mm/yyyy"_s);
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 3, 5), fw::Formato()), u"05/03/2024"_s);
    // Asserted because the next line goes through the pointer.
    ASSERT_NE(fw::F_Erro, nullptr);
    EXPECT_EQ(fw::F_Erro->Owner(), fw::Aplicacao());
    EXPECT_EQ(fw::DataModule_Library->Owner(), fw::Aplicacao());
}
