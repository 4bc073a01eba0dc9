// cashpatch's main block inside the test binary: what exists after load,
// what LibExit frees and what it leaves, the library's date format.

#include "LegacyFixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_PesquisaGlobal5Report.h"
#include "rtl/Format.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the library's global windows and data module after load and around LibExit, plus its
// default date format. The globals are shared by the whole process, so the tests read them
// directly through fw::, and the exit test ends with those it checks null. The fixture's
// sincronizar is off so that the load test can find the database unconnected and nothing sent; the
// exit test calls sincroniza() itself first.
class BlocoPrincipal : public LegacyTest {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the flag already holds when
    // the base fixture starts preparing the test.
    BlocoPrincipal() { sincronizar = false; }
};

}  // namespace

TEST_F(BlocoPrincipal, LoadCreatesHiddenSingletonsWithoutDatabase)
{
    const std::pair<const char*, vcl::Form*> janelas[] = {
        {"F_PesquisaGlobal", fw::F_PesquisaGlobal},   {"F_PesquisaGlobal2", fw::F_PesquisaGlobal2},
        {"F_PesquisaGlobal5", fw::F_PesquisaGlobal5}, {"F_PesquisaGlobal5Report", fw::F_PesquisaGlobal5Report},
        {"F_Erro", fw::F_Erro},
    };
    for (const auto& [nome, janela] : janelas) {
        // Fatal, because the next two checks dereference the pointer.
        ASSERT_NE(janela, nullptr) << nome;
        EXPECT_FALSE(janela->isVisible()) << nome;
        EXPECT_EQ(janela->Owner(), fw::Aplicacao()) << nome;
    }
    ASSERT_NE(fw::DataModule_Library, nullptr);
    EXPECT_FALSE(fw::DataModule_Library->Database1.Connected());
    EXPECT_TRUE(fw::dxCarregadorAtivo());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_EQ(seams.dialogs->count(), 0);
}

TEST_F(BlocoPrincipal, DatesWithoutPatternAreDayMonthYear)
{
    // Day 5 and month 3 could each pass for the other, so a swapped order would show as
    // 03/05/2024.
    const rtl::TDateTime d = rtl::EncodeDate(2024, 3, 5);
    EXPECT_EQ(fw::Formato().shortDateFormat, u"dd/mm/yyyy"_s);
    EXPECT_EQ(rtl::DateToStr(d, fw::Formato()), u"05/03/2024"_s);
    EXPECT_EQ(rtl::StrToDate(u"05/03/2024"_s, fw::Formato()), d);
    EXPECT_EQ(fw::Formato().dateSeparator, QChar(u'/'));
}

TEST_F(BlocoPrincipal, LibExitFreesAllButTheMultiSelectLookup)
{
    sincroniza();
    // A QPointer turns null when its object is destroyed, so these two tell a freed window from a
    // global that was merely reset. They must be taken before LibExit clears F_Erro.
    QPointer<vcl::Form> relatorio(fw::F_PesquisaGlobal5Report);
    QPointer<vcl::Form> erro(fw::F_Erro);
    fw::LibExit();
    EXPECT_EQ(fw::F_PesquisaGlobal, nullptr);
    EXPECT_EQ(fw::F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(fw::F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(fw::F_Erro, nullptr);
    EXPECT_EQ(fw::DataModule_Library, nullptr);
    EXPECT_TRUE(erro.isNull());
    ASSERT_FALSE(relatorio.isNull());
    EXPECT_EQ(fw::F_PesquisaGlobal5Report, relatorio.data());
    EXPECT_FALSE(fw::dxCarregadorAtivo());
    fw::LibExit();   // a second time does nothing
    EXPECT_FALSE(relatorio.isNull());
    // It goes with the application object at unload, and its global with it.
    fw::DescarregaBiblioteca();
    EXPECT_TRUE(relatorio.isNull());
    EXPECT_EQ(fw::F_PesquisaGlobal5Report, nullptr);
}
