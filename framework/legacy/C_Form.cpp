/*
 * Turns the base frame into a sizeable window with an exit button and a pop-up menu, and wires the
 * form's events to its own handlers. Creation raises FormCriado, showing and destroying set and
 * empty NomeFormAtual, and Escape travels from the pop-up item through B_Sair to Close.
 */
#include "framework/legacy/C_Form.h"

#include "framework/legacy/U_ZORPA.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

using namespace Qt::StringLiterals;

namespace fw {

TF_Single_Form::TF_Single_Form(vcl::Component* owner, const QString& name) : TF_Global_Form(owner, name)
{
    using T = TF_Single_Form;
    vcl::FormBuilder b(this);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Cerra la pantalla"_s)
        .onClick(&T::B_SairClick);

    b.add(VCL_M(PopupMenu3), this);
    SetPopupMenu(PopupMenu3);
    b.item(VCL_M(Sair1), PopupMenu3, u"&Salir"_s, vcl::ShortCut(vcl::VK_ESCAPE)).onClick(&T::Sair1Click);

    // The form must see keys before the focused control does, otherwise FormKeyPress could not
    // turn Enter into a move to the next control.
    KeyPreview = true;
    SetBorderStyle(vcl::bsSizeable);
    BarraTituloSemMaximizar(this, true);

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onDestroy(&T::FormDestroy).onKeyPress(&T::FormKeyPress);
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
