#include "framework/legacy/C_Print_Form.h"

#include "framework/legacy/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

namespace fw {

TPrintDialog::TPrintDialog(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

bool TPrintDialog::Execute()
{
    if (!service_) service_ = std::make_shared<report::QtPrintDialog>();
    report::PrintSettings s = Settings;
    if (!service_->Execute(s, PageNumbers ? MinPage : 0, PageNumbers ? MaxPage : 0)) return false;
    Settings = s;
    return true;
}

TF_Print_Form::TF_Print_Form(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    SetCaption(QStringLiteral("Relatorio"));
    SetBorderStyle(vcl::bsSingle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Position = vcl::poScreenCenter;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    B_Visualiza = CriaBotao(ToolBar1, this, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                            QStringLiteral("Exibe o relatório no vídeo"));
    B_Visualiza->OnClick = vcl::handler(this, &TF_Print_Form::B_VisualizaClick);
    B_Imprime = CriaBotao(ToolBar1, this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprime o relatório"));
    B_Imprime->OnClick = vcl::handler(this, &TF_Print_Form::B_ImprimeClick);
    ToolButton1 = new vcl::ToolButton(ToolBar1, QStringLiteral("ToolButton1"), this);
    B_Sair = CriaBotao(ToolBar1, this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fecha a tela"));
    B_Sair->OnClick = vcl::handler(this, &TF_Print_Form::B_SairClick);

    PrintDialog1 = new TPrintDialog(this, QStringLiteral("PrintDialog1"));

    // The items answer their shortcuts once a descendant links them.
    PopupMenu1 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu1"), this);
    SetPopupMenu(PopupMenu1);
    Visualiza1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                   vcl::ShortCut(Qt::Key_L, Qt::ControlModifier));
    Imprime1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                 vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    N1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), vcl::ShortCut(vcl::VK_ESCAPE));

    KeyPreview = true;
    OnCreate = vcl::handler(this, &TF_Print_Form::FormCreate);
    OnShow = vcl::handler(this, &TF_Print_Form::FormShow);
    OnKeyPress = vcl::handler(this, &TF_Print_Form::FormKeyPress);
}

void TF_Print_Form::FormCreate(vcl::Component*)
{
    if (vcl::Application* app = application()) app->ProcessMessages();
    // The handlers the descendant linked run behind the guard; handlers set
    // after this point are not guarded.
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](vcl::Component* s) { Protegido(EventoVisualizaFilho, s); };
    B_Imprime->OnClick = [this](vcl::Component* s) { Protegido(EventoImprimeFilho, s); };
    BotaoClicado = false;
}

void TF_Print_Form::Protegido(const vcl::NotifyEvent& filho, vcl::Component* Sender)
{
    // The field being edited runs its exit handling first.
    SetActiveControl(nullptr);
    if (BotaoClicado) rtl::Abort();
    struct Guarda {
        bool& b;
        ~Guarda() { b = false; }
    } guarda{BotaoClicado};
    BotaoClicado = true;
    if (filho) filho(Sender);
}

void TF_Print_Form::FormShow(vcl::Component*)
{
    B_Imprime->SetEnabled(VerificaPermissao(QStringLiteral("print"), Name()));
    B_Visualiza->SetEnabled(VerificaPermissao(QStringLiteral("print"), Name()));
}

void TF_Print_Form::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::List);
}

void TF_Print_Form::B_VisualizaClick(vcl::Component*) {}

void TF_Print_Form::B_ImprimeClick(vcl::Component*) {}

void TF_Print_Form::B_ConfiguraClick(vcl::Component*)
{
    PrintDialog1->Execute();
}

void TF_Print_Form::B_SairClick(vcl::Component*)
{
    Close();
}

}  // namespace fw
