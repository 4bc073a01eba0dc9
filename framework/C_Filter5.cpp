#include "framework/C_Filter5.h"

#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

namespace fw {

TFilter5::TFilter5(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    SetCaption(QStringLiteral("Filter5"));
    KeyPreview = true;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    SpeedButton2 = new vcl::SpeedButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), this);
    EstiloBotao5(SpeedButton2);
    SpeedButton2->OnClick = vcl::handler(this, &TFilter5::SpeedButton2Click);
    SpeedButton1 = new vcl::SpeedButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), this);
    EstiloBotao5(SpeedButton1);
    SpeedButton1->OnClick = vcl::handler(this, &TFilter5::SpeedButton1Click);

    OnKeyPress = vcl::handler(this, &TFilter5::FormKeyPress);
}

void TFilter5::SpeedButton2Click(vcl::Component*)
{
    // The focused data-aware control writes its pending text first.
    SetActiveControl(nullptr);
    SetModalResult(vcl::mrOk);
}

void TFilter5::SpeedButton1Click(vcl::Component*)
{
    SetActiveControl(nullptr);
    SetModalResult(vcl::mrCancel);
}

void TFilter5::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Dialog);
}

}  // namespace fw
