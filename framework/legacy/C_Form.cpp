#include "framework/legacy/C_Form.h"

#include "framework/legacy/U_ZORPA.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

namespace fw {

TF_Single_Form::TF_Single_Form(vcl::Component* owner, const QString& name) : TF_Global_Form(owner, name)
{
    B_Sair = CriaBotao(ToolBar1, this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                       QStringLiteral("Cerra la pantalla"));
    B_Sair->OnClick = vcl::handler(this, &TF_Single_Form::B_SairClick);

    PopupMenu3 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu3"), this);
    SetPopupMenu(PopupMenu3);
    Sair1 = new vcl::MenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Salir"),
                              vcl::ShortCut(vcl::VK_ESCAPE));
    Sair1->OnClick = vcl::handler(this, &TF_Single_Form::Sair1Click);

    KeyPreview = true;
    SetBorderStyle(vcl::bsSizeable);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    OnCreate = vcl::handler(this, &TF_Single_Form::FormCreate);
    OnShow = vcl::handler(this, &TF_Single_Form::FormShow);
    OnDestroy = vcl::handler(this, &TF_Single_Form::FormDestroy);
    OnKeyPress = vcl::handler(this, &TF_Single_Form::FormKeyPress);
}

void TF_Single_Form::FormCreate(vcl::Component*)
{
    if (vcl::Application* app = application()) app->ProcessMessages();
    FormCriado = true;
}

void TF_Single_Form::FormShow(vcl::Component*)
{
    NomeFormAtual = Name();
}

void TF_Single_Form::FormDestroy(vcl::Component*)
{
    NomeFormAtual.clear();
}

void TF_Single_Form::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::List);
}

void TF_Single_Form::B_SairClick(vcl::Component* Sender)
{
    TF_Global_Form::B_SairClick(Sender);
    Close();
}

void TF_Single_Form::Sair1Click(vcl::Component*)
{
    B_Sair->Click();
}

}  // namespace fw
