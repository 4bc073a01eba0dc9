#pragma once
// The host's send-payment window shown to the user: the list of payments;
// "Enviar" sends the selected one with the writer its bank names, asking
// first when it was sent before. The same window object is what the writer
// receives.

#include "PaymentSend.h"
#include "db/Database.h"
#include "db/Session.h"

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace vcl {
class Application;
class Component;
}

namespace erphost {

class HostLibrary;
class HostSession;

class PaymentWindow {
public:
    // The window and its dialog are owned by `app`.
    PaymentWindow(vcl::Application& app, HostSession& session, HostLibrary& library);
    // Frees the window and its dialog (their queries run on this object's database).
    ~PaymentWindow();
    PaymentWindow(const PaymentWindow&) = delete;
    PaymentWindow& operator=(const PaymentWindow&) = delete;

    TF_Enviar_Pagamento_Banco& janela() const { return *janela_; }
    TF_Enviar_Pagamento_Banco_Senha& senha() const { return *senha_; }
    // Opens the list and shows the window.
    void show();
    // "Enviar" on the selected payment; the result of the last send.
    void B_EnviarClick(vcl::Component* sender);
    const SendResult& last() const { return last_; }

private:
    vcl::Application& app_;
    db::Session dbSession_;
    db::Database database_;
    TF_Enviar_Pagamento_Banco* janela_;
    TF_Enviar_Pagamento_Banco_Senha* senha_;
    PaymentSender sender_;
    SendResult last_;
};

}  // namespace erphost
