/*
 * Lays out a report parameter window in code and then puts a re-entry guard between its two action
 * buttons and the code they run. The constructor links empty click handlers, which a descendant
 * may replace before FormCreate runs. FormCreate saves whatever is linked by then and points the
 * buttons at the two wrappers. A click then goes from wrapper to ExecutaBotaoProtegido to the
 * saved event, and both wrappers share BotaoClicado.
 */
#include "framework/legacy/C_Print_Form.h"

#include "framework/C_Print_Form5.h"
#include "framework/legacy/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_Print_Form::TPrintDialog::TPrintDialog(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

bool TF_Print_Form::TPrintDialog::Execute()
{
    // Created on first use, so a service given earlier through setService stays in charge and the
    // same one answers later calls.
    if (!service_) service_ = std::make_shared<report::QtPrintDialog>();
    // The dialog works on a copy, so a cancelled dialog leaves Settings as it was.
    report::PrintSettings s = Settings;
    if (!service_->Execute(s, PageNumbers ? MinPage : 0, PageNumbers ? MaxPage : 0)) return false;
    Settings = s;
    return true;
}

TF_Print_Form::TF_Print_Form(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TF_Print_Form;
    vcl::FormBuilder b(this);
    b.form().caption(u"Relatorio"_s);
    SetBorderStyle(vcl::bsSingle);
    BarraTituloSemMaximizar(this, false);
    Position = vcl::poScreenCenter;
    // Has to precede the buttons: the call fills in ToolBar1, which is their parent.
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    b.add(VCL_M(B_Visualiza), ToolBar1).caption(u"&Visualiza"_s)
        .hint(u"Exibe o relatório no vídeo"_s).onClick(&T::B_VisualizaClick);
    b.add(VCL_M(B_Imprime), ToolBar1).caption(u"&Imprime"_s).hint(u"Imprime o relatório"_s)
        .onClick(&T::B_ImprimeClick);
    b.add(VCL_M(ToolButton1), ToolBar1);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fecha a tela"_s)
        .onClick(&T::B_SairClick);

    PrintDialog1 = new TPrintDialog(this, u"PrintDialog1"_s);

    // The items answer their shortcuts once a descendant links them.
    b.add(VCL_M(PopupMenu1), this);
    SetPopupMenu(PopupMenu1);
    b.item(VCL_M(Visualiza1), PopupMenu1, u"&Visualiza"_s, vcl::ShortCut(Qt::Key_L, Qt::ControlModifier));
    b.item(VCL_M(Imprime1), PopupMenu1, u"&Imprime"_s, vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, vcl::ShortCut(vcl::VK_ESCAPE));

    KeyPreview = true;
    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onKeyPress(&T::FormKeyPress);
}

// Saving comes before the reassignment, and the method must run once per window: a second run
// would save the wrappers themselves in place of the descendant's handlers.
void TF_Print_Form::FormCreate(vcl::Component*)
{
    if (vcl::Application* app = application()) app->ProcessMessages();
    // The handlers the descendant linked run behind the guard; handlers set
    // after this point are not guarded.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = vcl::handler(this, &TF_Print_Form::VisualizaProtegido);
    B_Imprime->OnClick = vcl::handler(this, &TF_Print_Form::ImprimeProtegido);
    BotaoClicado = false;
}

void TF_Print_Form::VisualizaProtegido(vcl::Component* Sender)
{
    ExecutaBotaoProtegido(*this, BotaoClicado, EventoVisualizaFilho, Sender);
}

void TF_Print_Form::ImprimeProtegido(vcl::Component* Sender)
{
    ExecutaBotaoProtegido(*this, BotaoClicado, EventoImprimeFilho, Sender);
}

void TF_Print_Form::FormShow(vcl::Component*)
{
    // Both buttons ask for the same right under this window's own name, so they are enabled or
    // disabled together.
    B_Imprime->SetEnabled(VerificaPermissao(u"print"_s, Name()));
    B_Visualiza->SetEnabled(VerificaPermissao(u"print"_s, Name()));
}

void TF_Print_Form::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::List);
}

void TF_Print_Form::B_VisualizaClick(vcl::Component*) {}

void TF_Print_Form::B_ImprimeClick(vcl::Component*) {}

// The dialog's answer is not needed here: a confirmed choice stays in PrintDialog1->Settings.
void TF_Print_Form::B_ConfiguraClick(vcl::Component*)
{
    PrintDialog1->Execute();
}

void TF_Print_Form::B_SairClick(vcl::Component*)
{
    Close();
}

}  // namespace fw
