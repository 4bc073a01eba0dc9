/*
 * Shows the payments in a window and sends the selected one when its button is clicked. The
 * constructor lends the host's session to a database object, creates the list window and the
 * password dialog on it, and connects the button and the resend question. A click passes both
 * forms to the sender, keeps the result, refreshes the list and turns the outcome into at most one
 * message after any warnings.
 */
#include "commands/PaymentWindow.h"

#include "HostSession.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/StdCtrls.h"

using namespace Qt::StringLiterals;

namespace erphost {

PaymentWindow::PaymentWindow(vcl::Application& app, HostSession& session, HostLibrary& library)
    : app_(app),
      database_(&dbSession_, u"HOST"_s),
      sender_(session, library)
{
    // The deleter does nothing: the session belongs to the caller, must outlive this object and is
    // not destroyed with it.
    database_.adopt(std::shared_ptr<db::Connection>(&session, [](db::Connection*) {}));
    janela_ = vcl::createForm<TF_Enviar_Pagamento_Banco>(&app_, database_);
    senha_ = vcl::createForm<TF_Enviar_Pagamento_Banco_Senha>(&app_, database_);
    janela_->B_Enviar->OnClick = vcl::handler(this, &PaymentWindow::B_EnviarClick);
    // A payment already sent goes again only when the user says so; "Não"
    // is the button Enter presses.
    sender_.confirmResend = [this](int payment, const QString& earlier) {
        return app_.MessageBox(u"O pagamento %1 já foi enviado ao banco no arquivo %2.\n"
                                              "Enviar de novo gera outro arquivo com os mesmos pagamentos.\n\n"
                                              "Deseja enviá-lo de novo?"_s
                                   .arg(payment)
                                   .arg(earlier),
                               u"Pagamento já enviado"_s,
                               vcl::MB_YESNO | vcl::MB_ICONWARNING | vcl::MB_DEFBUTTON2) == vcl::IDYES;
    };
}

PaymentWindow::~PaymentWindow()
{
    senha_->Free();
    janela_->Free();
}

void PaymentWindow::show()
{
    janela_->AtualizaLista();
    janela_->Show();
}

void PaymentWindow::B_EnviarClick(vcl::Component*)
{
    const int payment = janela_->PagamentoSelecionado();
    // Zero means that no payment is selected.
    if (payment == 0) return;
    last_ = sender_.send(*janela_, *senha_, payment);
    // The list is read again after each outcome, with the payment passed along.
    janela_->AtualizaLista(payment);
    // What an interrupted earlier send left is told first, unless the refusal says it.
    if (!last_.avisos.isEmpty() && !last_.message.contains(last_.avisos.constFirst()))
        app_.MessageDlg(last_.avisos.join(u"\n\n"_s), vcl::mtWarning, vcl::mbOK);
    // The writer has told about its own run; a cancel needs no second word.
    switch (last_.outcome) {
    case SendOutcome::Sent:
    case SendOutcome::AlreadySent:
        break;
    case SendOutcome::Cancelled:
        // A cancelled send is told only when its result names a file.
        if (!last_.file.isEmpty()) app_.MessageDlg(last_.message, vcl::mtError, vcl::mbOK);
        break;
    case SendOutcome::Refused:
    case SendOutcome::Rejected:
        app_.MessageDlg(last_.message, vcl::mtWarning, vcl::mbOK);
        break;
    case SendOutcome::Failed:
        app_.MessageDlg(last_.message, vcl::mtError, vcl::mbOK);
        break;
    }
}

}  // namespace erphost
