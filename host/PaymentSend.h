#pragma once
// Sending one electronic payment to its bank, as the host does it around the
// library's writer: ask before sending a payment again, hold the database's
// write lock on the payment for the whole run and check its state inside it,
// call the writer, tell from the payment's row whether the file was
// registered, and commit; a published file whose registration is lost is
// moved to "<name>.ERR" so no transfer agent picks it up.

#include <QString>
#include <QStringList>
#include <functional>

class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace db {
class Connection;
}

namespace erphost {

class HostLibrary;
class HostSession;

// A payment's row as the host reads it around a send.
struct PaymentState {
    bool found = false;
    QString situacao;      // 'A' approved, 'E' sent
    QString nomeArquivo;   // the file of the last send, without folder and extension
    QString exportacao;    // the writer its bank names
    double contador = 0;   // the remittance counter of its account
    int itens = 0;
    bool enviado() const { return situacao == QLatin1String("E"); }
};
PaymentState readPayment(db::Connection& conn, int payment);

enum class SendOutcome {
    Sent,
    Refused,       // not started: unknown payment, no writer, the lock not taken
    AlreadySent,   // sent before, and sending it again was not confirmed
    Cancelled,   // the writer's run was cancelled (its own messages said why)
    Rejected,    // the writer returned without registering a file
    Failed,      // an error, in the writer or in the host's commit
};

struct SendResult {
    SendResult() = default;
    SendResult(SendOutcome o, QString m, QString f = {}) : outcome(o), message(std::move(m)), file(std::move(f)) {}
    SendOutcome outcome = SendOutcome::Failed;
    QString message;   // why it was not sent; empty when sent
    QString file;      // the published file, or where a lost one was moved
    QStringList avisos;   // files an interrupted earlier send left, and where they are now
    bool ok() const { return outcome == SendOutcome::Sent; }
};

class PaymentSender {
public:
    PaymentSender(HostSession& session, HostLibrary& library);

    // Asked before a payment already sent goes again, with the earlier file's
    // name; without it such a payment is refused.
    std::function<bool(int payment, const QString& earlierFile)> confirmResend;

    // Where a send in progress is noted until its commit, so that the next
    // send finds what a killed one published without registering it. By
    // default the folder "erp-host/envios-em-andamento" of the user's data.
    QString pastaDiario;

    // Sends `payment` with `writer` (empty: the one its bank names) on the
    // host's window and password dialog. The dialog's file chooser is the
    // caller's (OnExecute) or, without one, the desktop's.
    SendResult send(TF_Enviar_Pagamento_Banco& janela, TF_Enviar_Pagamento_Banco_Senha& senha, int payment,
                    const QString& writer = {});

private:
    HostSession& session_;
    HostLibrary& library_;
};

}  // namespace erphost
