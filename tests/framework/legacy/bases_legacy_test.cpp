// The older base windows on real widgets: their frame, Enter as Tab by
// window kind, Esc as the exit button, the OK/Cancel dialog that always
// cancels, the form-name bookkeeping and the guarded report buttons.

#include "LegacyFixture.h"

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "framework/legacy/C_Detail_Grid.h"
#include "framework/legacy/C_EntryGrid2.h"
#include "framework/legacy/C_Filter.h"
#include "framework/legacy/C_FiltroGlobal.h"
#include "framework/legacy/C_Form.h"
#include "framework/legacy/C_PesquisaGlobal5Report.h"
#include "framework/legacy/C_Print_Form.h"
#include "framework/legacy/U_ZORPA.h"
#include "report/Testing.h"
#include "vcl/Accelerators.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A window of each base with an edit, a memo, a grid of two columns and a
// second edit, in this tab order.
template <class Base>
struct Janela : Base {
    explicit Janela(vcl::Component* owner) : Base(owner, u"F_Janela"_s)
    {
        dados.FieldDefs().Add(u"A"_s, db::FieldType::String, 10);
        dados.FieldDefs().Add(u"B"_s, db::FieldType::String, 10);
        dados.CreateDataSet();
        dados.Append();
        dados.FieldByName(u"A"_s).setAsString(u"x"_s);
        dados.FieldByName(u"B"_s).setAsString(u"y"_s);
        dados.Post();
        fonte.setDataSet(&dados);
        e1 = new vcl::Edit(this, u"e1"_s);
        memo = new vcl::Memo(this, u"Memo1"_s);
        grade = new vcl::DBGrid(this, u"DBGrid1"_s);
        grade->SetDataSource(&fonte);
        e2 = new vcl::Edit(this, u"e2"_s);
        for (QWidget* w : std::initializer_list<QWidget*>{e1, memo, grade, e2}) this->ClientLayout()->addWidget(w);
    }
    db::MemDataSet dados;
    db::DataSource fonte;
    vcl::Edit* e1;
    vcl::Memo* memo;
    vcl::DBGrid* grade;
    vcl::Edit* e2;
};

QString ativo(vcl::Form* f)
{
    return f->ActiveControl() ? f->ActiveControl()->Name() : QString();
}

}  // namespace

TEST_F(LegacyTest, TheOlderBasesCarryTheirFrame)
{
    auto* s = vcl::createForm<fw::TF_Single_Form>(fw::Aplicacao(), u"F_Single"_s);
    EXPECT_EQ(s->Caption(), u"<Inserir um Título>"_s);
    EXPECT_EQ(s->Panel_ToolBar->height(), 37);
    EXPECT_EQ(s->ToolBar1->ButtonWidth(), 70);
    EXPECT_EQ(s->B_Sair->Hint(), u"Cerra la pantalla"_s);
    EXPECT_EQ(s->Sair1->Caption(), u"&Salir"_s);
    EXPECT_EQ(s->Sair1->ShortCut(), vcl::ShortCut(vcl::VK_ESCAPE));
    EXPECT_TRUE(fw::FormCriado);
    auto* f = vcl::createForm<fw::TFilter>(fw::Aplicacao(), u"F_Filter"_s);
    EXPECT_EQ(f->Caption(), u"Filter"_s);
    EXPECT_EQ(f->size(), QSize(356, 148));
    auto* p = vcl::createForm<fw::TF_Print_Form>(fw::Aplicacao(), u"F_Print"_s);
    EXPECT_EQ(p->Caption(), u"Relatorio"_s);
    EXPECT_EQ(p->B_Visualiza->Hint(), u"Exibe o relatório no vídeo"_s);
    EXPECT_EQ(p->Visualiza1->ShortCut(), vcl::ShortCut(Qt::Key_L, Qt::ControlModifier));
    EXPECT_EQ(p->Imprime1->ShortCut(), vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    for (vcl::Form* j : std::initializer_list<vcl::Form*>{s, f, p}) j->Free();
}

TEST_F(LegacyTest, EnterAndEscOnTheOlderBases)
{
    enum Base { Single, Filtro, Print };
    struct Caso {
        const char* nome;
        Base base;
        const char* inicio;
        Qt::Key tecla;
        const char* focoDepois;
        const char* memoDepois;
        int colunaDepois;     // the grid's selected column (-1: not looked at)
        bool fechou;
    };
    const Caso casos[] = {
        {"single: a memo loses its Enter", Single, "Memo1", Qt::Key_Return, "DBGrid1", "", -1, false},
        {"print: a memo loses its Enter", Print, "Memo1", Qt::Key_Return, "DBGrid1", "", -1, false},
        {"filter: a memo keeps its Enter", Filtro, "Memo1", Qt::Key_Return, "Memo1", "\n", -1, false},
        {"filter: Enter moves on from an edit", Filtro, "e1", Qt::Key_Return, "Memo1", "", -1, false},
        {"single: Enter on the last grid column wraps to the first", Single, "DBGrid1", Qt::Key_Return, "DBGrid1", "", 0, false},
        {"single: Esc runs B_Sair's handler", Single, "e2", Qt::Key_Escape, "e2", "", -1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        vcl::Form* f = nullptr;
        vcl::Memo* memo = nullptr;
        vcl::DBGrid* grade = nullptr;
        bool fechou = false;
        if (c.base == Single) {
            auto* j = vcl::createForm<Janela<fw::TF_Single_Form>>(fw::Aplicacao());
            // A window putting its own exit handler in place, as descendants do.
            j->B_Sair->OnClick = [j, &fechou](vcl::Component* s) {
                fechou = true;
                j->B_SairClick(s);
            };
            f = j, memo = j->memo, grade = j->grade;
        } else if (c.base == Filtro) {
            auto* j = vcl::createForm<Janela<fw::TFilter>>(fw::Aplicacao());
            f = j, memo = j->memo, grade = j->grade;
        } else {
            auto* j = vcl::createForm<Janela<fw::TF_Print_Form>>(fw::Aplicacao());
            f = j, memo = j->memo, grade = j->grade;
        }
        ASSERT_TRUE(vcl::testing::activate(f));
        f->SetActiveControl(f->Find<vcl::Control>(QString::fromLatin1(c.inicio)));
        grade->SetSelectedIndex(1);
        QTest::keyClick(f->focusWidget(), c.tecla);
        EXPECT_EQ(fechou, c.fechou);
        if (c.fechou) {
            EXPECT_FALSE(f->isVisible());
        } else {
            EXPECT_EQ(ativo(f), QString::fromLatin1(c.focoDepois));
        }
        EXPECT_EQ(memo->Text(), QString::fromLatin1(c.memoDepois));
        if (c.colunaDepois >= 0) {
            EXPECT_EQ(grade->SelectedIndex(), c.colunaDepois);
        }
        f->Free();
    }
}

TEST_F(LegacyTest, FilterDialogCancelsWhicheverButton)
{
    for (const bool ok : {true, false}) {
        auto* d = vcl::createForm<fw::TFilter>(fw::Aplicacao(), u"F_Filter"_s);
        seams.modal->push([&](vcl::Form&) { (ok ? d->B_OK : d->B_Cancela)->Click(); });
        EXPECT_EQ(d->ShowModal(), vcl::mrCancel) << ok;
        d->Free();
    }
}

TEST_F(LegacyTest, DestroyingAnySingleFormClearsTheCurrentName)
{
    auto* a = vcl::createForm<fw::TF_Single_Form>(fw::Aplicacao(), u"F_A"_s);
    auto* b = vcl::createForm<fw::TF_Single_Form>(fw::Aplicacao(), u"F_B"_s);
    a->Show();
    EXPECT_EQ(fw::NomeFormAtual, u"F_A"_s);
    b->Show();
    EXPECT_EQ(fw::NomeFormAtual, u"F_B"_s);
    a->Free();   // not the last one shown: cleared all the same
    EXPECT_TRUE(fw::NomeFormAtual.isEmpty());
    b->Free();
}

TEST_F(LegacyTest, ReportButtonsDropASecondClickWhileOneRuns)
{
    // A report window as descendants make it: preview and print linked before creation ends.
    struct Relatorio : fw::TF_Print_Form {
        explicit Relatorio(vcl::Component* o) : fw::TF_Print_Form(o, u"F_Relatorio"_s)
        {
            B_Visualiza->OnClick = [this](vcl::Component* s) {
                B_VisualizaClick(s);
                ++visualizacoes;
                // The preview: a modal window during which the user clicks again.
                auto* previa = vcl::createForm<vcl::Form>(application(), u"F_Previa"_s);
                previa->ShowModal();
                previa->Free();
                if (falha) throw rtl::Exception(u"sem impressora"_s);
            };
            B_Imprime->OnClick = [this](vcl::Component* s) {
                B_ImprimeClick(s);
                ++impressoes;
            };
        }
        int visualizacoes = 0;
        int impressoes = 0;
        bool falha = false;
    };
    auto* r = vcl::createForm<Relatorio>(fw::Aplicacao());
    r->Show();
    EXPECT_TRUE(r->B_Imprime->Enabled());
    seams.modal->on(u"F_Previa"_s, [r](vcl::Form& previa) {
        r->B_Imprime->Click();
        r->B_Visualiza->Click();
        previa.Close();
    });
    r->B_Visualiza->Click();
    EXPECT_EQ(r->visualizacoes, 1);
    EXPECT_EQ(r->impressoes, 0);
    EXPECT_FALSE(r->Ocupado());
    // An error inside the preview still frees the buttons, and reaches the user.
    r->falha = true;
    r->B_Visualiza->fire(r->B_Visualiza->OnClick, vcl::Origin::EventLoop);
    EXPECT_FALSE(r->Ocupado());
    EXPECT_TRUE(seams.modal->shown().contains(u"F_Erro"_s));
    EXPECT_EQ(fw::F_Erro->sMensagemTecnica, u"sem impressora"_s);
    r->B_Imprime->Click();
    EXPECT_EQ(r->impressoes, 1);
    // The set-up button's dialog.
    auto dialogo = std::make_shared<report::testing::ScriptedPrintDialog>();
    r->PrintDialog1->setService(dialogo);
    r->B_ConfiguraClick(r);
    EXPECT_EQ(dialogo->calls, 1);
    r->Free();
}

// Also the windows no test shows, with what they show at first.
TEST_F(LegacyTest, NoOlderWindowSharesAnAccelerator)
{
    vcl::Application* a = fw::Aplicacao();
    using Fabrica = std::function<vcl::Form*()>;
    const std::pair<const char*, Fabrica> janelas[] = {
        {"TF_Single_Form", [a] { return vcl::createForm<fw::TF_Single_Form>(a, u"F_1"_s); }},
        {"TFilter", [a] { return vcl::createForm<fw::TFilter>(a, u"F_2"_s); }},
        {"TF_EntryGrid2", [a] { return vcl::createForm<fw::TF_EntryGrid2>(a, u"F_3"_s); }},
        {"TF_DetailGrid2", [a] { return vcl::createForm<fw::TF_DetailGrid2>(a, u"F_4"_s); }},
        {"TF_Detail_Grid", [a] { return vcl::createForm<fw::TF_Detail_Grid>(a, u"F_5"_s); }},
        {"TF_FiltroGlobal", [a] { return vcl::createForm<fw::TF_FiltroGlobal>(a); }},
        {"TF_Print_Form", [a] { return vcl::createForm<fw::TF_Print_Form>(a, u"F_6"_s); }},
        {"TF_PesquisaGlobal5Report", [a] { return vcl::createForm<fw::TF_PesquisaGlobal5Report>(a); }},
    };
    for (const auto& [nome, cria] : janelas) {
        vcl::Form* f = cria();
        EXPECT_EQ(vcl::DescribeClashes(vcl::AcceleratorClashes(f)), QString()) << nome;
        f->Free();
    }
}
