#pragma once
// The error window: every error that escapes an event of a library window
// reaches Translate (the application's exception handler after DBSync). The
// database translates the message for the user; the raw text is kept as the
// technical message. Errors of the online accounting ("CTB_ONLINE") are
// answered by the list of inconsistencies the database recorded.

#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <exception>

class QLabel;

namespace fw {

class TF_Erro : public vcl::Form {
public:
    explicit TF_Erro(vcl::Component* owner);

    QLabel* Image1;
    vcl::Memo* Memo1;
    vcl::SpeedButton* SpeedButton1;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Fechar1;
    vcl::MenuItem* Copiarinformaestcnicas1;
    // The raw message of the last error shown.
    QString sMensagemTecnica;

    void Translate(vcl::Component* Sender, const std::exception& E);
    void SpeedButton1Click(vcl::Component* Sender);
    void Copiarinformaestcnicas1Click(vcl::Component* Sender);

protected:
    // A window without a border draws its own frame, over its background.
    void paintEvent(QPaintEvent* e) override;

private:
    // The translated message in Memo1, the raw one kept; shown modally.
    void MostraMensagem(const QString& mensagem);
    void FormShow(vcl::Component* Sender);
};

extern TF_Erro* F_Erro;

// The message of any error as the windows show it.
QString MensagemDe(const std::exception& E);

}  // namespace fw
