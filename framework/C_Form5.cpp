#include "framework/C_Form5.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QApplication>
#include <QStyle>

namespace fw {

TF_Single_Form5::TF_Single_Form5(vcl::Component* owner, const QString& name) : TF_Global_Form5(owner, name)
{
    B_Sair = new vcl::SpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), this);
    B_Sair->SetHint(QStringLiteral("Fechar a tela"));
    B_Sair->SetGlyph(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    EstiloBotao5(B_Sair);
    B_Sair->OnClick = vcl::handler(this, &TF_Single_Form5::B_SairClick);

    PopupMenu3 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu3"), this);
    SetPopupMenu(PopupMenu3);
    Sair1 = new vcl::MenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"), vcl::ShortCut(vcl::VK_ESCAPE));
    Sair1->OnClick = vcl::handler(this, &TF_Single_Form5::Sair1Click);

    KeyPreview = true;
    SetBorderStyle(vcl::bsSizeable);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    OnCreate = vcl::handler(this, &TF_Single_Form5::FormCreate);
    OnShow = vcl::handler(this, &TF_Single_Form5::FormShow);
    OnDestroy = vcl::handler(this, &TF_Single_Form5::FormDestroy);
    OnKeyPress = vcl::handler(this, &TF_Single_Form5::FormKeyPress);
}

void TF_Single_Form5::FormCreate(vcl::Component*)
{
    if (vcl::Application* app = application()) app->ProcessMessages();
}

void TF_Single_Form5::FormShow(vcl::Component*) {}

void TF_Single_Form5::FormDestroy(vcl::Component*) {}

void TF_Single_Form5::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

void TF_Single_Form5::B_SairClick(vcl::Component*)
{
    Close();
}

void TF_Single_Form5::Sair1Click(vcl::Component*)
{
    B_Sair->Click();
}

}  // namespace fw
