// The report preview windows (generation 5 and XE) on real widgets over a
// report of several pages: page buttons, the page box with its keys, the zoom
// choices, printing through the printer seam, pages made once per showing.

#include "RelatorioFixture.h"

#include "framework/U_Preview.h"
#include "framework/U_PreviewXE.h"
#include "report/Report.h"
#include "report/Testing.h"
#include "report/Viewer.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Clients one per line: several pages.
struct RelatorioClientes {
    report::Report relatorio;
    explicit RelatorioClientes(db::DataSet* dados)
    {
        relatorio.SetDataSet(dados);
        relatorio.PageHeader().Height = 30;
        relatorio.PageHeader().Add<report::Label>().Caption = u"Clientes"_s;
        relatorio.Detail().Height = 17;
        auto& nome = relatorio.Detail().Add<report::DBText>();
        nome.DataField = u"NOME"_s;
        nome.Width = 300;
    }
};

using Fabrica = std::function<fw::TF_Preview*()>;

}  // namespace

TEST_F(RelatorioTest, PreviewWindowsNavigateZoomAndPrintThePagesMadeOnce)
{
    criaClientes(150);
    auto q = clientes();
    const std::pair<const char*, Fabrica> janelas[] = {
        {"F_Preview", [] { return fw::Aplicacao()->CreateForm<fw::TF_Preview>(); }},
        {"CF_PreviewXE", [] { return fw::Aplicacao()->CreateForm<fw::TCF_PreviewXE>(); }},
    };
    for (const auto& [nomeJanela, cria] : janelas) {
        SCOPED_TRACE(nomeJanela);
        RelatorioClientes r(q.get());
        auto impressora = std::make_shared<report::testing::RecordingPrinter>();
        auto dialogo = std::make_shared<report::testing::ScriptedPrintDialog>();
        r.relatorio.setPrinter(impressora);
        r.relatorio.setPrintDialog(dialogo);
        fw::TF_Preview* p = cria();
        int paginas = 0;
        seams.modal->push([&](vcl::Form&) {
            EXPECT_EQ(p->Caption(), u"Visualização"_s);
            EXPECT_TRUE(p->windowState().testFlag(Qt::WindowMaximized));
            EXPECT_EQ(p->DevudeComboBox1->Text(), u"Largura da Página"_s);
            paginas = p->ppViewer1->PageCount();
            ASSERT_GE(paginas, 3);
            EXPECT_EQ(p->L_Status->Caption(), u"Página 1 de %1"_s.arg(paginas));
            EXPECT_EQ(p->NumEdit1->Value(), 1);

            // Page buttons; the page box follows.
            const std::pair<vcl::SpeedButton*, int> botoes[] = {
                {p->SpeedButton5, 2}, {p->SpeedButton6, paginas}, {p->SpeedButton4, paginas - 1}, {p->SpeedButton3, 1}};
            for (const auto& [botao, pagina] : botoes) {
                QTest::mouseClick(botao, Qt::LeftButton);
                EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), pagina);
                EXPECT_EQ(p->NumEdit1->Value(), pagina);
            }
            EXPECT_EQ(p->L_Status->Caption(), u"Página 1 de %1"_s.arg(paginas));

            // The page box has the focus first: entering it made every page, once.
            EXPECT_TRUE(p->Executed());
            EXPECT_EQ(r.relatorio.generationCount(), 1);
            // Ctrl+G goes back to the page box.
            p->DevudeComboBox1->SetFocus();
            QTest::keyClick(p->DevudeComboBox1, Qt::Key_G, Qt::ControlModifier);
            EXPECT_EQ(p->ActiveControl(), p->NumEdit1);

            // Keys in the page box.
            struct Tecla {
                Qt::Key tecla;
                Qt::KeyboardModifiers mods;
                int pagina;
            };
            const Tecla teclas[] = {
                {Qt::Key_End, Qt::ControlModifier, paginas},
                {Qt::Key_Home, Qt::ControlModifier, 1},
                {Qt::Key_PageDown, Qt::NoModifier, 1},   // scrolls inside the page
                {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 1},
                {Qt::Key_PageDown, Qt::NoModifier, 2},   // at the bottom: the next page
                {Qt::Key_PageUp, Qt::NoModifier, 1},     // at the top: the previous page, at its bottom
            };
            p->DevudeComboBox1->setCurrentIndex(2);   // 100 %: the page is taller than the window
            emit p->DevudeComboBox1->activated(2);
            for (const Tecla& t : teclas) {
                QTest::keyClick(p->NumEdit1, t.tecla, t.mods);
                EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), t.pagina) << int(t.tecla);
            }
            EXPECT_EQ(p->ppViewer1->navigator().vPosition(), p->ppViewer1->navigator().vMax());
            p->NumEdit1->SetText(u"3"_s);
            QTest::keyClick(p->NumEdit1, Qt::Key_Return);
            EXPECT_EQ(p->ppViewer1->AbsolutePageNo(), 3);

            // Zoom choices; each gives the page box the focus.
            struct Zoom {
                int item;
                report::ZoomSetting ajuste;
                int porcento;
            };
            const Zoom zooms[] = {{1, report::ZoomSetting::WholePage, 0},  {0, report::ZoomSetting::PageWidth, 0},
                                  {2, report::ZoomSetting::Percentage, 100}, {3, report::ZoomSetting::Percentage, 10},
                                  {4, report::ZoomSetting::Percentage, 25},  {5, report::ZoomSetting::Percentage, 50},
                                  {6, report::ZoomSetting::Percentage, 75},  {7, report::ZoomSetting::Percentage, 100},
                                  {8, report::ZoomSetting::Percentage, 150}};
            for (const Zoom& z : zooms) {
                p->DevudeComboBox1->SetFocus();
                p->DevudeComboBox1->setCurrentIndex(z.item);
                emit p->DevudeComboBox1->activated(z.item);
                EXPECT_EQ(p->ppViewer1->GetZoomSetting(), z.ajuste) << z.item;
                if (z.porcento) {
                    EXPECT_EQ(p->ppViewer1->ZoomPercentage(), z.porcento) << z.item;
                }
                EXPECT_EQ(p->ActiveControl(), p->NumEdit1);
            }

            // Ctrl+P prints the pages already made, through the print dialog.
            dialogo->fromPage = 2;
            dialogo->toPage = 3;
            QTest::keyClick(p->NumEdit1, Qt::Key_P, Qt::ControlModifier);
            ASSERT_EQ(impressora->jobs.size(), 1u);
            EXPECT_EQ(impressora->jobs[0].pages.size(), 2u);
            EXPECT_EQ(dialogo->lastMaxPage, paginas);
            EXPECT_EQ(r.relatorio.generationCount(), 1);

            QTest::keyClick(p->NumEdit1, Qt::Key_Escape);   // Sair1
        });
        p->Execute(&r.relatorio);
        EXPECT_EQ(r.relatorio.generationCount(), 1);
        // A second showing makes the pages once more, and only once.
        seams.modal->push([&](vcl::Form&) {
            p->NumEdit1->SetFocus();
            p->B_Sair->Click();
        });
        p->Execute(&r.relatorio);
        EXPECT_EQ(r.relatorio.generationCount(), 2);
        EXPECT_EQ(seams.modal->shown().size(), 2);
        p->Free();
        seams = vcl::testing::installTestSeams(*fw::Aplicacao());
    }
}
