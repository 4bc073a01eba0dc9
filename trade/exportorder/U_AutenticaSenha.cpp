/*
 * Builds a small modal-style question around one password field and leaves the answer in the
 * form's own members. The caller reads Autenticou after the window closes, and takes the password
 * and the "Lembrar Senha" choice from the controls. Nothing is checked against a mail server or
 * stored here.
 */
#include "trade/exportorder/U_AutenticaSenha.h"

#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_AutenticaSenha::TF_AutenticaSenha(vcl::Component* owner) : fw::TF_Single_Form5(owner, u"F_AutenticaSenha"_s)
{
    using T = TF_AutenticaSenha;
    vcl::FormBuilder b(this);
    b.form().caption(u"Autenticação da Senha de Email"_s).onShow(&T::FormShow);
    b.add(VCL_M(B_Confirma), ToolBar1).caption(u"&Confirmar"_s).hint(u"Confirmar a Senha"_s)
        .onClick(&T::B_ConfirmaClick);
    B_Sair->SetCaption(u"C&ancelar"_s);
    B_Sair->SetHint(u"Fechar a tela cancelando o processo"_s);
    b.inherited(B_Sair).onClick(&T::B_SairClick);

    auto* painel = new QWidget(this);
    auto* g = new QGridLayout(painel);
    b.add(VCL_M(lblEmail), painel).caption(u"E-mail"_s).at(g, 0, 0);
    b.add(VCL_M(edtEmail), painel).disabled().at(g, 0, 1);
    b.add(VCL_M(lblSenha), painel).caption(u"Senha"_s).at(g, 1, 0);
    b.add(VCL_M(edtSenha), painel).with([](vcl::Edit* e) { e->SetPasswordChar(u'*'); }).at(g, 1, 1);
    b.add(VCL_M(cbGravaSenha), painel).caption(u"Lembrar Senha"_s).at(g, 2, 1);
    g->setColumnStretch(1, 1);
    ClientLayout()->addWidget(painel);
    ClientLayout()->addStretch(1);
    resize(420, 170);
}

void TF_AutenticaSenha::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormShow(Sender);
    // "Cancelar" moves to the second place, after "Confirmar".
    if (auto* barra = qobject_cast<QHBoxLayout*>(ToolBar1->layout())) {
        // B_Sair comes out before indexOf is asked for, so the position of B_Confirma is already
        // the final one and +1 lands right after it.
        barra->removeWidget(B_Sair);
        barra->insertWidget(barra->indexOf(B_Confirma) + 1, B_Sair);
    }
    edtSenha->SetFocus();
}

void TF_AutenticaSenha::B_ConfirmaClick(vcl::Component*)
{
    // The trim serves this test only: a password of blanks is refused, while any other keeps its
    // outer blanks in edtSenha.
    if (edtSenha->Text().trimmed().isEmpty()) {
        application()->MessageDlg(u"Informe a senha e confirme!"_s, vcl::mtInformation, vcl::mbOK);
        edtSenha->SetFocus();
        return;
    }
    Autenticou = true;
    Close();
}

void TF_AutenticaSenha::B_SairClick(vcl::Component*)
{
    // Autenticou starts false, so only a confirmed password turns it true.
    Autenticou = false;
    Close();
}

}  // namespace ov
