// The window launcher: the server clock against the local clock decides
// whether a modal window opens; modeless windows open whatever the clocks.

#include "FrameFixture.h"

#include "framework/C_Form5.h"
#include "rtl/Exception.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TEST_F(FrameTest, ExibeFormClockTable)
{
    sincroniza();
    const QDateTime agora(QDate(2024, 3, 5), QTime(12, 0, 0));
    fw::DefineRelogioLocal([&] { return rtl::FromQDateTime(agora); });
    struct Caso {
        const char* nome;
        int segundos;   // server clock minus local clock
        bool modal;
        bool mostrada;
        bool aviso;
    };
    const int h3 = 3 * 3600;
    const Caso casos[] = {
        {"2 h 59 min ahead", h3 - 60, true, true, false},
        {"exactly 3 h ahead", h3, true, true, false},
        {"exactly 3 h behind", -h3, true, true, false},
        {"3 h and 1 s ahead", h3 + 1, true, false, true},
        {"3 h and 1 s behind", -h3 - 1, true, false, true},
        {"modeless, a day apart", 86400, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sessaoHost().fixedNow = agora.addSecs(c.segundos);
        seams.dialogs->clear();
        enviados.clear();
        QPointer<fw::TF_Single_Form5> janela =
            vcl::createForm<fw::TF_Single_Form5>(fw::Aplicacao(), u"F_Janela"_s);
        bool rodou = false;
        seams.modal->on(u"F_Janela"_s, [&](vcl::Form& f) {
            rodou = true;
            f.SetModalResult(vcl::mrOk);
        });

        fw::ExibeForm(janela, c.modal);

        EXPECT_EQ(enviadosComoTexto(), QStringList{"SELECT SYSDATE \"Data\" FROM DUAL"});
        EXPECT_EQ(c.modal ? rodou : (janela && janela->isVisible()), c.mostrada);
        if (c.aviso) {
            ASSERT_EQ(seams.dialogs->count(), 1);
            EXPECT_EQ(seams.dialogs->last().text,
                      u"Data/hora do servidor é muito diferente do computador local."_s);
            EXPECT_EQ(seams.dialogs->last().type, vcl::mtWarning);
            EXPECT_EQ(seams.dialogs->last().buttons, vcl::mbOK);
        } else {
            EXPECT_EQ(seams.dialogs->count(), 0);
        }
        // A modal window never outlives the call; a modeless one stays with its owner.
        EXPECT_EQ(janela.isNull(), c.modal);
        if (janela) janela->Free();
    }
}

TEST_F(FrameTest, ExibeFormBeforeDBSyncShowsNothing)
{
    auto* janela = vcl::createForm<fw::TF_Single_Form5>(fw::Aplicacao(), u"F_Janela"_s);
    EXPECT_THROW(fw::ExibeForm(janela, true), rtl::Exception);
    EXPECT_TRUE(seams.modal->shown().isEmpty());
    janela->Free();
}
