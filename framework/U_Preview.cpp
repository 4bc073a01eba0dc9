/*
 * Shows a report in a modal window and lets the user page, zoom and print it. The constructor
 * builds the toolbar, viewer, status line and popup menu and connects their events; Execute then
 * hands over the report and opens the window. Commands go from the controls to the viewer, and the
 * viewer answers through its status and page events, which refresh the status text and the page
 * box. The page box is also the keyboard's place: keys typed there are passed on to the viewer.
 */
#include "framework/U_Preview.h"

#include "framework/U_Relatorio_Default5.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_Preview::TF_Preview(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_Preview;
    vcl::FormBuilder b(this);
    b.form().caption(u"Visualização"_s).onShow(&T::FormShow);
    QVBoxLayout* layout = nullptr;
    // The helper returns the toolbar row and sets layout to the window's main layout, so both are
    // ready before any control is added. The row's parent widget becomes the parent of the toolbar
    // controls, which appear in the order they are added.
    QHBoxLayout* linha = MontaMolduraPrevia(this, layout);
    QWidget* barra = linha->parentWidget();
    // Wraps a glyph in a function that the builder applies to the button, so the four page buttons
    // differ only in the glyph they name.
    const auto glifo = [](report::PageGlyph g) {
        return [g](vcl::SpeedButton* bt) { bt->SetGlyph(report::PageButtonGlyph(g)); };
    };
    b.add(VCL_M(B_Sair), barra).caption(u"&Sair"_s).hint(u"Fechar a janela"_s).in(linha)
        .onClick(&T::B_SairClick);
    b.add(VCL_M(B_Imprime), barra).caption(u"&Imprime"_s).hint(u"Imprimir o relatório"_s)
        .in(linha).onClick(&T::B_ImprimeClick);
    b.add(VCL_M(SpeedButton3), barra).hint(u"Primeira página"_s).with(glifo(report::PageGlyph::First))
        .in(linha).onClick(&T::SpeedButton3Click);
    b.add(VCL_M(SpeedButton4), barra).hint(u"Página anterior"_s).with(glifo(report::PageGlyph::Prior))
        .in(linha).onClick(&T::SpeedButton4Click);
    b.add(VCL_M(SpeedButton5), barra).hint(u"Próxima página"_s).with(glifo(report::PageGlyph::Next))
        .in(linha).onClick(&T::SpeedButton5Click);
    b.add(VCL_M(SpeedButton6), barra).hint(u"Última página"_s).with(glifo(report::PageGlyph::Last))
        .in(linha).onClick(&T::SpeedButton6Click);
    b.add(VCL_M(Label2), barra).caption(u"Paginação"_s).in(linha);
    b.add(VCL_M(NumEdit1), barra, 0).hint(u"Ir para a página ..."_s).in(linha)
        .with([](vcl::NumEdit* e) { e->setAlignment(Qt::AlignCenter); e->setFixedWidth(60); })
        .onEnter(&T::NumEdit1Enter).onExit(&T::NumEdit1Exit).onKeyDown(&T::NumEdit1KeyDown);
    b.add(VCL_M(Label3), barra).caption(u"Zoom"_s).in(linha);
    b.add(VCL_M(DevudeComboBox1), barra).style(vcl::csDropDownList).hint(u"Zoom"_s)
        .items({u"Largura da Página"_s, u"Página Inteira"_s, u"Tamanho Normal"_s,
                u"10%"_s, u"25%"_s, u"50%"_s, u"75%"_s,
                u"100%"_s, u"150%"_s}).in(linha).onChange(&T::DevudeComboBox1Change);
    linha->addStretch(1);

    // The two events keep the status line and the page box in step with the viewer, whichever
    // control caused the change.
    b.add(VCL_M(ppViewer1), this).in(layout, 1)
        .with([](report::Viewer* v) { v->navigator().DeadSpace = 30; v->SetZoomSetting(report::ZoomSetting::PageWidth); })
        .on(&report::Viewer::OnStatusChange, &T::ppViewer1StatusChange)
        .on(&report::Viewer::OnPageChange, &T::ppViewer1PageChange);

    b.add(VCL_M(Panel1), this);
    auto* rodape = new QHBoxLayout(Panel1);
    rodape->setContentsMargins(4, 2, 4, 2);
    b.add(VCL_M(L_Status), Panel1).in(rodape, 1);
    layout->addWidget(Panel1);

    b.add(VCL_M(PopupMenu1), this);
    SetPopupMenu(PopupMenu1);
    b.item(VCL_M(Imprime1), PopupMenu1, u"Imprime"_s, vcl::ShortCut(Qt::Key_P, Qt::ControlModifier))
        .onClick(&T::Imprime1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(Irparapgina1), PopupMenu1, u"Ir para página ..."_s,
           vcl::ShortCut(Qt::Key_G, Qt::ControlModifier)).onClick(&T::Irparapgina1Click);
    b.item(VCL_M(Zoom1), PopupMenu1, u"Zoom"_s, vcl::ShortCut(Qt::Key_Z, Qt::ControlModifier))
        .onClick(&T::Zoom1Click);
    b.item(VCL_M(N3), PopupMenu1, u"-"_s);
    b.item(VCL_M(Sair1), PopupMenu1, u"Sair"_s, vcl::ShortCut(vcl::VK_ESCAPE)).onClick(&T::Sair1Click);
}

// The report is bound before the window opens, because ShowModal returns only once it has closed.
// The report has to stay alive until then.
void TF_Preview::Execute(report::Report* Report)
{
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(vcl::Component*)
{
    // Cleared at each showing, since another report may have been bound and its pages are not
    // generated yet.
    Executed_ = false;
    // Entry 0 is the page width, the zoom the constructor gives the viewer.
    DevudeComboBox1->SetItemIndex(0);
}

// The page buttons leave the page box alone; ppViewer1PageChange writes the new number when the
// viewer reports it.
void TF_Preview::SpeedButton3Click(vcl::Component*) { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click(vcl::Component*) { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click(vcl::Component*) { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click(vcl::Component*) { ppViewer1->LastPage(); }

void TF_Preview::B_ImprimeClick(vcl::Component*)
{
    ppViewer1->Print();
}

void TF_Preview::B_SairClick(vcl::Component*)
{
    Close();
}

// The print and exit items press the toolbar buttons, so menu, shortcut and button share one
// handler.
void TF_Preview::Imprime1Click(vcl::Component*) { B_Imprime->Click(); }
void TF_Preview::Sair1Click(vcl::Component*) { B_Sair->Click(); }
// Moving the focus here also runs NumEdit1Enter, so the first use generates the whole report.
void TF_Preview::Irparapgina1Click(vcl::Component*) { NumEdit1->SetFocus(); }
void TF_Preview::Zoom1Click(vcl::Component*) { DevudeComboBox1->SetFocus(); }

void TF_Preview::ppViewer1StatusChange(vcl::Component*)
{
    L_Status->SetCaption(ppViewer1->Status());
}

void TF_Preview::ppViewer1PageChange(vcl::Component*)
{
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::NumEdit1Enter(vcl::Component*)
{
    // Every page must exist before the box can go to any of them.
    if (Executed_) return;
    ppViewer1->EnsureGenerated();
    // Set only after the generation has returned; if that throws, the next entry into the box
    // tries again.
    Executed_ = true;
}

void TF_Preview::NumEdit1Exit(vcl::Component*)
{
    // Runs when the focus leaves the box and also on Enter, through NumEdit1KeyDown. A fractional
    // value is cut to its whole part.
    ppViewer1->GotoPage(int(NumEdit1->Value()));
}

void TF_Preview::DevudeComboBox1Change(vcl::Component*)
{
    // The choice is recognised by its text, so the three named entries must match the
    // constructor's items letter for letter. A text that fits no branch leaves the zoom as it is.
    const QString escolha = DevudeComboBox1->Text();
    if (escolha == u"Largura da Página"_s) {
        ppViewer1->SetZoomSetting(report::ZoomSetting::PageWidth);
    } else if (escolha == u"Página Inteira"_s) {
        ppViewer1->SetZoomSetting(report::ZoomSetting::WholePage);
    } else if (escolha == u"Tamanho Normal"_s) {
        ppViewer1->SetZoomPercentage(100);
    } else if (escolha.endsWith(u'%')) {
        // The percent sign is cut off before the conversion: "75%" becomes "75" and then 75.
        ppViewer1->SetZoomPercentage(escolha.chopped(1).toInt());
    }
    // Gives the keyboard back to the page box, so that the navigation keys work again after a zoom
    // choice instead of changing the list's entry.
    NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift)
{
    // Accepts both the main Return key and the Enter key of the numeric keypad. They jump to the
    // typed page and are not passed to the viewer.
    if (Key == vcl::VK_RETURN || Key == Qt::Key_Enter) {
        NumEdit1Exit(Sender);
        return;
    }
    ppViewer1->NavigateKey(Key, Shift);
}

void TF_Preview::SpeedButton1Click(vcl::Component*)
{
    ppViewer1->Print();
}

void TF_Preview::SpeedButton2Click(vcl::Component*)
{
    Close();
}

}  // namespace fw
