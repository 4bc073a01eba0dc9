/*
 * Builds a small fixed-size dialog whose buttons and key handling a descendant completes with its
 * own controls.
 */
#include "framework/legacy/C_Filter.h"

#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TFilter::TFilter(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TFilter;
    vcl::FormBuilder b(this);
    b.form().caption(u"Filter"_s);
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    resize(356, 148);
    // This call sets ToolBar1, which the two buttons need as their parent, so it has to run before
    // they are added.
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).onClick(&T::B_OKClick);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).onClick(&T::B_CancelaClick);
    // Without KeyPreview the focused control would get Enter before FormKeyPress could act on it.
    KeyPreview = true;
    b.form().onKeyPress(&T::FormKeyPress);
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
