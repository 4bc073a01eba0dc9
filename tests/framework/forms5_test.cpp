// The single window and the small dialog of generation 5 on real widgets:
// their frame, Enter as Tab, Esc as the exit button, OK writing the pending
// text of the focused data-aware control.

#include "FrameFixture.h"

#include "db/MemDataSet.h"
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A window of each base with an edit, a memo and a second edit, in this tab order.
template <class Base>
struct Janela : Base {
    explicit Janela(vcl::Component* owner) : Base(owner, u"F_Janela"_s)
    {
        e1 = new vcl::Edit(this, u"e1"_s);
        memo = new vcl::Memo(this, u"Memo1"_s);
        e2 = new vcl::Edit(this, u"e2"_s);
        for (QWidget* w : std::initializer_list<QWidget*>{e1, memo, e2}) this->ClientLayout()->addWidget(w);
    }
    vcl::Edit* e1;
    vcl::Memo* memo;
    vcl::Edit* e2;
};

QString ativo(vcl::Form* f)
{
    return f->ActiveControl() ? f->ActiveControl()->Name() : QString();
}

}  // namespace

TEST_F(FrameTest, TheBasesCarryTheirFrame)
{
    auto* s = vcl::createForm<fw::TF_Single_Form5>(fw::Aplicacao(), u"F_Single"_s);
    EXPECT_EQ(s->Caption(), u"<Inserir um Título>"_s);
    EXPECT_EQ(s->Panel_ToolBar->height(), 37);
    EXPECT_EQ(s->ToolBar1->ButtonWidth(), 70);
    EXPECT_EQ(s->ToolBar1->ButtonHeight(), 26);
    EXPECT_EQ(s->B_Sair->Caption(), u"&Sair"_s);
    EXPECT_EQ(s->B_Sair->Hint(), u"Fechar a tela"_s);
    EXPECT_EQ(s->Sair1->ShortCut(), vcl::ShortCut(vcl::VK_ESCAPE));
    EXPECT_TRUE(s->KeyPreview);
    EXPECT_EQ(s->Position, vcl::poScreenCenter);
    auto* d = vcl::createForm<fw::TFilter5>(fw::Aplicacao(), u"F_Filtro"_s);
    EXPECT_EQ(d->Caption(), u"Filter5"_s);
    EXPECT_EQ(d->SpeedButton2->Caption(), u"&OK"_s);
    EXPECT_EQ(d->SpeedButton1->Caption(), u"&Cancela"_s);
    EXPECT_TRUE(d->KeyPreview);
    EXPECT_GT(seams.events->calls, 0);   // the single window processed pending messages when created
    s->Free();
    d->Free();
}

TEST_F(FrameTest, EnterAndEscOnTheBases)
{
    struct Caso {
        const char* nome;
        bool dialogo;        // TFilter5 rather than TF_Single_Form5
        const char* inicio;
        Qt::Key tecla;
        const char* focoDepois;
        const char* memoDepois;
        bool fechou;         // the exit button's handler ran
    };
    const Caso casos[] = {
        {"single: Enter moves on from an edit", false, "e1", Qt::Key_Return, "Memo1", "", false},
        {"single: a memo keeps its Enter", false, "Memo1", Qt::Key_Return, "Memo1", "\n", false},
        {"single: keypad Enter too", false, "Memo1", Qt::Key_Enter, "Memo1", "\n", false},
        {"single: Esc is a click on B_Sair, override included", false, "e2", Qt::Key_Escape, "e2", "", true},
        {"dialog: a memo loses its Enter", true, "Memo1", Qt::Key_Return, "e2", "", false},
        {"dialog: Enter moves on from an edit", true, "e2", Qt::Key_Return, "e1", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        vcl::Form* f;
        vcl::Memo* memo;
        bool fechou = false;
        if (c.dialogo) {
            auto* j = vcl::createForm<Janela<fw::TFilter5>>(fw::Aplicacao());
            f = j;
            memo = j->memo;
        } else {
            auto* j = vcl::createForm<Janela<fw::TF_Single_Form5>>(fw::Aplicacao());
            // A window putting its own exit handler in place, as descendants do.
            j->B_Sair->OnClick = [j, &fechou](vcl::Component* s) {
                fechou = true;
                j->B_SairClick(s);
            };
            f = j;
            memo = j->memo;
        }
        ASSERT_TRUE(vcl::testing::activate(f));
        f->SetActiveControl(f->Find<vcl::Control>(QString::fromLatin1(c.inicio)));
        QTest::keyClick(f->focusWidget(), c.tecla);
        EXPECT_EQ(fechou, c.fechou);
        if (c.fechou) {
            EXPECT_FALSE(f->isVisible());
        } else {
            EXPECT_EQ(ativo(f), QString::fromLatin1(c.focoDepois));
        }
        EXPECT_EQ(memo->Text(), QString::fromLatin1(c.memoDepois));
        f->Free();
    }
}

TEST_F(FrameTest, DialogButtonsWriteThePendingTextFirst)
{
    db::MemDataSet dados;
    dados.FieldDefs().Add("NOME", db::FieldType::String, 30);
    dados.CreateDataSet();
    db::DataSource fonte(&dados);
    for (const int resultado : {vcl::mrOk, vcl::mrCancel}) {
        dados.Append();
        auto* d = vcl::createForm<fw::TFilter5>(fw::Aplicacao(), u"F_Filtro"_s);
        auto* edit = new vcl::DBEdit(d, u"DBEdit1"_s);
        edit->SetDataSource(&fonte);
        edit->SetDataField(u"NOME"_s);
        d->ClientLayout()->addWidget(edit);
        QString noCampo;
        seams.modal->push([&](vcl::Form&) {
            edit->SetFocus();
            QTest::keyClicks(edit, resultado == vcl::mrOk ? "Frigorifico" : "outro");
            (resultado == vcl::mrOk ? d->SpeedButton2 : d->SpeedButton1)->Click();
            noCampo = dados.FieldByName(u"NOME"_s).AsString();
        });
        EXPECT_EQ(d->ShowModal(), resultado);
        EXPECT_EQ(noCampo, resultado == vcl::mrOk ? u"Frigorifico"_s : u"outro"_s);
        d->Free();
    }
}
