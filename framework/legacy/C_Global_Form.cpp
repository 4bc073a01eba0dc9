/*
 * Builds the screen-centred base window. MontaBarraFerramentas5 fills in the tool-bar members and
 * returns the layout that ClientLayout hands out; a derived constructor runs afterwards and may
 * replace the border set here.
 */
#include "framework/legacy/C_Global_Form.h"

#include "vcl/Builder.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_Global_Form::TF_Global_Form(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    vcl::FormBuilder b(this);
    b.form().caption(u"<Inserir um Título>"_s);
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    resize(400, 212);
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
}

void TF_Global_Form::B_SairClick(vcl::Component*)
{
    Close();
}

}  // namespace fw
