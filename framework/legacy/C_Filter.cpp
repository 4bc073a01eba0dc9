#include "framework/legacy/C_Filter.h"

#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

namespace fw {

TFilter::TFilter(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    SetCaption(QStringLiteral("Filter"));
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    resize(356, 148);
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    B_OK = CriaBotao(ToolBar1, this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = vcl::handler(this, &TFilter::B_OKClick);
    B_Cancela = CriaBotao(ToolBar1, this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = vcl::handler(this, &TFilter::B_CancelaClick);
    KeyPreview = true;
    OnKeyPress = vcl::handler(this, &TFilter::FormKeyPress);
}

void TFilter::B_OKClick(vcl::Component*)
{
    Close();
}

void TFilter::B_CancelaClick(vcl::Component*)
{
    Close();
}

void TFilter::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

}  // namespace fw
