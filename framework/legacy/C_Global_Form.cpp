#include "framework/legacy/C_Global_Form.h"

#include "framework/C_Global_Form5.h"

#include <QVBoxLayout>

namespace fw {

BarraFerramentas CriaBarraFerramentas(vcl::Form* form, QVBoxLayout* layout)
{
    // One strip for both generations; the older one has no separator panel.
    const BarraFerramentas5 b = CriaBarraFerramentas5(form, layout, false);
    return {b.Panel_ToolBar, b.Panel_TopToolBar, b.ToolBar1, b.Bevel_Panel};
}

vcl::SpeedButton* CriaBotao(vcl::ToolBar* barra, vcl::Component* owner, const QString& nome, const QString& caption,
                            const QString& hint)
{
    auto* b = new vcl::SpeedButton(barra, nome, caption, owner);
    b->SetFlat(true);
    if (!hint.isEmpty()) b->SetHint(hint);
    return b;
}

TF_Global_Form::TF_Global_Form(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    SetCaption(QStringLiteral("<Inserir um Título>"));
    SetBorderStyle(vcl::bsSingle);
    Position = vcl::poScreenCenter;
    resize(400, 212);
    client_ = new QVBoxLayout(this);
    client_->setContentsMargins(0, 0, 0, 0);
    client_->setSpacing(0);
    const BarraFerramentas b = CriaBarraFerramentas(this, client_);
    Panel_ToolBar = b.Panel_ToolBar;
    Panel_TopToolBar = b.Panel_TopToolBar;
    ToolBar1 = b.ToolBar1;
    Bevel_Panel = b.Bevel_Panel;
}

void TF_Global_Form::B_SairClick(vcl::Component*)
{
    Close();
}

}  // namespace fw
