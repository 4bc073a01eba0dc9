/*
 * Builds a closable window on the tool-bar frame in which both ways out meet in one handler: Esc
 * fires the menu item, the item clicks the button, and the button's handler calls Close.
 */
#include "framework/C_Form5.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace fw {

TF_Single_Form5::TF_Single_Form5(vcl::Component* owner, const QString& name) : TF_Global_Form5(owner, name)
{
    using T = TF_Single_Form5;
    vcl::FormBuilder b(this);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a tela"_s)
        .with([](vcl::SpeedButton* bt) { bt->SetGlyph(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton)); })
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.add(VCL_M(PopupMenu3), this);
    SetPopupMenu(PopupMenu3);
    b.item(VCL_M(Sair1), PopupMenu3, u"&Sair"_s, vcl::ShortCut(vcl::VK_ESCAPE)).onClick(&T::Sair1Click);

    // Lets the form see a key before the focused control does; without it FormKeyPress would miss
    // the Enter typed in an edit.
    KeyPreview = true;
    SetBorderStyle(vcl::bsSizeable);
    // This replaces the whole set of window flags, so flags set earlier do not survive it.
    BarraTituloSemMaximizar(this, true);

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow).onDestroy(&T::FormDestroy).onKeyPress(&T::FormKeyPress);
}

void TF_Single_Form5::FormCreate(vcl::Component*)
{
    // Handles the events already queued before creation goes on; without an application object the
    // step is skipped.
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
