/*
 * Provides a small modal dialog whose two buttons release the focus and then set the modal result,
 * which ends the modal loop and hands the answer to the opener. Descendants put their fields into
 * the client layout under the tool bar.
 */
#include "framework/C_Filter5.h"

#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TFilter5::TFilter5(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TFilter5;
    vcl::FormBuilder b(this);
    b.form().caption(u"Filter5"_s);
    KeyPreview = true;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);

    b.add(VCL_M(SpeedButton2), ToolBar1).caption(u"&OK"_s).with(EstiloBotao5)
        .onClick(&T::SpeedButton2Click);
    b.add(VCL_M(SpeedButton1), ToolBar1).caption(u"&Cancela"_s).with(EstiloBotao5)
        .onClick(&T::SpeedButton1Click);

    b.form().onKeyPress(&T::FormKeyPress);
}

void TFilter5::SpeedButton2Click(vcl::Component*)
{
    // The focused data-aware control writes its pending text first.
    SetActiveControl(nullptr);
    SetModalResult(vcl::mrOk);
}

void TFilter5::SpeedButton1Click(vcl::Component*)
{
    // Cancel releases the focus too, so text still pending in the focused control is written here
    // as well; an opener reading mrCancel should not take the fields as unchanged.
    SetActiveControl(nullptr);
    SetModalResult(vcl::mrCancel);
}

void TFilter5::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Dialog);
}

}  // namespace fw
