#pragma once
// Sends one produced export document by e-mail from the user's own mailbox:
// recipient, subject and body typed here, the file attached; the password is
// asked for when the company's server needs it.

#include "db/Query.h"
#include "framework/C_Filter5.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDocumentosEmail : public fw::TFilter5 {
public:
    TF_OrdemVendaExportacaoDocumentosEmail(vcl::Component* owner, int codigoEmpresa);

    vcl::Label* Label1;
    vcl::Edit* Edit1;    // Destinatário
    vcl::Label* Label2;
    vcl::Edit* Edit2;    // Assunto
    vcl::Label* Label3;
    vcl::Memo* Memo1;    // Corpo

    db::Query Q_Dados_Empresa;

    bool GravaSenha = false;
    bool Enviou = false;
    QString assunto;
    QString Senha;
    QString Corpo;
    QString arquivo;   // the file to attach

    void FormShow(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);

private:
    int codigoEmpresa_;
};

}  // namespace ov
