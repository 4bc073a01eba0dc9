#pragma once
// Asks for the sender's mail password when the company's mail server needs
// authentication: the address is shown, the password typed hidden, and
// "Lembrar Senha" keeps it (sealed) for the next time.

#include "framework/C_Form5.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_AutenticaSenha : public fw::TF_Single_Form5 {
public:
    explicit TF_AutenticaSenha(vcl::Component* owner);

    vcl::Label* lblEmail;
    vcl::Edit* edtEmail;
    vcl::Label* lblSenha;
    vcl::Edit* edtSenha;
    vcl::CheckBox* cbGravaSenha;
    vcl::SpeedButton* B_Confirma;

    bool Autenticou = false;

    void FormShow(vcl::Component* Sender);
    void B_ConfirmaClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
};

}  // namespace ov
