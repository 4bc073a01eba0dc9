#include "PaymentSend.h"

#include "HostLibrary.h"
#include "HostSession.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Query.h"
#include "db/Types.h"
#include "rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace erphost {

PaymentState readPayment(db::Connection& conn, int payment)
{
    db::BindList binds{db::BindValue{u"SEQUENCIAL_PAGAMENTO"_s, double(payment)}};
    auto cursor = conn.openCursor(u"SELECT P.SITUACAO, P.NOME_ARQUIVO, B.REMESSA_PAGAMENTO_ELETRONICO,\n"
        "       (SELECT MAX(NVL(PP.SEQUENCIAL_PAGA_ELETRONICO, 0)) FROM ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO PP\n"
        "         WHERE PP.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE) CONTADOR,\n"
        "       (SELECT COUNT(*) FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "         WHERE I.SEQUENCIAL_PAGAMENTO = P.SEQUENCIAL_PAGAMENTO) ITENS\n"
        "  FROM ZORPA_FIN.PAGAMENTO_ELETRONICO P\n"
        "  LEFT JOIN ZORPA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE\n"
        "  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n"
        " WHERE P.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO"_s,
        binds);
    PaymentState s;
    std::vector<rtl::Variant> row;
    if (!cursor->next(row)) return s;
    s.found = true;
    s.situacao = row[0].isNull() ? QString() : row[0].toString().trimmed();
    s.nomeArquivo = row[1].isNull() ? QString() : row[1].toString();
    s.exportacao = row[2].isNull() ? QString() : row[2].toString().trimmed();
    s.contador = row[3].isNull() ? 0 : row[3].toDouble();
    s.itens = row[4].isNull() ? 0 : row[4].toInt();
    return s;
}

namespace {

QString arquivoOuNada(const QString& nome)
{
    return nome.isEmpty() ? u"(sem nome registrado)"_s : nome;
}

// The files of the folders a run may publish to, as they were before it:
// the published file is the new one whose name, less its extension, is the
// name the writer registered.
class NewFiles {
public:
    void remember(const QString& folder)
    {
        if (folder.trimmed().isEmpty()) return;
        const QString path = QDir(folder).absolutePath();
        for (const auto& s : seen_)
            if (s.folder == path) return;
        const QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
        seen_.push_back({path, QSet<QString>(names.begin(), names.end())});
    }

    QString published(const QString& bareName) const
    {
        if (bareName.isEmpty()) return {};
        for (const auto& s : seen_) {
            const QDir dir(s.folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                if (s.names.contains(name)) continue;
                if (QFileInfo(name).completeBaseName().compare(bareName, Qt::CaseInsensitive) == 0)
                    return dir.filePath(name);
            }
        }
        return {};
    }

private:
    struct Folder {
        QString folder;
        QSet<QString> names;
    };
    std::vector<Folder> seen_;
};

// Moves a published file away from the name a transfer agent picks up (an
// older file of the rejected name is replaced, as the writers do). Empty when
// it could not be moved.
QString quarantine(const QString& file)
{
    const QString rejected = file + u".ERR"_s;
    if (QFileInfo::exists(rejected)) QFile::remove(rejected);
    // rename(2): on one folder it never copies.
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(rejected).constData()) != 0) return {};
    return rejected;
}

QString lostFileMessage(const QString& published, const QString& moved)
{
    if (published.isEmpty()) return {};
    if (moved.isEmpty())
        return u" Não foi possível renomear o arquivo %1: não o envie ao banco."_s.arg(published);
    return u" O arquivo %1 foi guardado como %2 e não deve ser enviado ao banco."_s.arg(published, moved);
}

}  // namespace

PaymentSender::PaymentSender(HostSession& session, HostLibrary& library) : session_(session), library_(library) {}

SendResult PaymentSender::send(TF_Enviar_Pagamento_Banco& janela, TF_Enviar_Pagamento_Banco_Senha& senha,
                               int payment, const QString& writer)
{
    auto refused = [](const QString& m) { return SendResult{SendOutcome::Refused, m, {}}; };

    const PaymentState before = readPayment(session_, payment);
    if (!before.found) return refused(u"Pagamento %1 não encontrado."_s.arg(payment));
    const QString exportName = writer.isEmpty() ? before.exportacao : writer;
    if (exportName.isEmpty())
        return refused(u"O banco do pagamento %1 não indica o gerador da remessa "
                                      "(ZORPA_FIN.BANCO.REMESSA_PAGAMENTO_ELETRONICO)."_s.arg(payment));
    if (exportKind(exportName) != ExportKind::PaymentWriter || !library_.exports().contains(exportName))
        return refused(u"A biblioteca carregada não exporta o gerador %1."_s.arg(exportName));
    if (before.enviado() && !(confirmResend && confirmResend(payment, arquivoOuNada(before.nomeArquivo))))
        return {SendOutcome::AlreadySent,
                u"O pagamento %1 já foi enviado ao banco no arquivo %2."_s
                    .arg(payment).arg(arquivoOuNada(before.nomeArquivo)),
                {}};

    // The payment's row is written to take the lock: the write waits for
    // any other session's transaction, and the state is read again inside.
    // The account's counter as it stands under the lock: a send of another
    // payment of the account may have moved it since the first read.
    double counter = before.contador;
    auto acquire = [payment, before, &counter](db::Connection& c) {
        db::BindList binds{db::BindValue{u"SEQUENCIAL_PAGAMENTO"_s, double(payment)}};
        c.execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = SITUACAO "
                                 "WHERE SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO"_s,
                  binds);
        const PaymentState now = readPayment(c, payment);
        if (now.situacao != before.situacao || now.nomeArquivo != before.nomeArquivo)
            throw rtl::Exception(u"O pagamento %1 acabou de ser enviado por outra sessão (arquivo %2)."_s
                                     .arg(payment).arg(arquivoOuNada(now.nomeArquivo)));
        counter = now.contador;
    };
    std::unique_ptr<HeldTransaction> held;
    try {
        held = std::make_unique<HeldTransaction>(session_, acquire);
    } catch (const db::EDBEngineError& e) {
        if (e.code() != 54) return refused(e.message());
        return refused(u"O pagamento %1 não pôde ser reservado para o envio: outra sessão está gravando "
                                      "no banco de dados. Nenhum arquivo foi gravado; tente de novo."_s.arg(payment));
    } catch (const rtl::Exception& e) {
        return refused(e.message());
    }

    NewFiles files;
    std::exception_ptr error;
    bool cancelled = false;
    auto chooser = senha.OpenDialog1->OnExecute;
    try {
        if (!janela.AbrePagamento(payment)) throw rtl::Exception(u"Pagamento %1 não encontrado."_s.arg(payment));
        files.remember(janela.Q_Parametro.Active() && !janela.Q_Parametro.IsEmpty()
                           ? janela.Q_Parametro.FieldByName(u"DIRETORIO_ARQUIVO_REMESSA"_s).AsString()
                           : QString());
        // A name picked in the file dialog may publish in another folder.
        senha.OpenDialog1->OnExecute = [&files, chooser](TOpenDialog& d) {
            const bool chose = chooser ? chooser(d) : d.ExecuteDesktop();
            if (chose) files.remember(QFileInfo(d.FileName).absolutePath());
            return chose;
        };
        TF_Enviar_Pagamento_Banco* variavel = &janela;
        library_.callPaymentWriter(exportName, &variavel, &senha);
    } catch (const rtl::EAbort&) {
        cancelled = true;
    } catch (...) {
        error = std::current_exception();
    }
    senha.OpenDialog1->OnExecute = chooser;

    // What the writer left in the transaction: registered when the payment
    // is marked sent and its account's counter moved on.
    PaymentState after;
    try {
        after = readPayment(session_.driver(), payment);
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    const QString published = files.published(after.nomeArquivo);
    const bool registered = after.found && after.enviado() && after.contador == counter + 1;

    if (cancelled || error || !registered) {
        // An export that returned is committed, as every export is; what it
        // registered is nothing.
        try {
            if (cancelled || error)
                held->rollback();
            else
                held->commit();
        } catch (...) {
        }
        const QString lost = published.isEmpty() ? QString() : quarantine(published);
        if (error)
            return {SendOutcome::Failed,
                    u"Erro no envio do pagamento %1: %2"_s.arg(payment).arg(errorMessage(error)) +
                        lostFileMessage(published, lost),
                    lost};
        // Every writer refuses a payment without items in its validation.
        if (before.itens == 0)
            return {SendOutcome::Rejected,
                    u"O pagamento %1 não tem itens: nenhum arquivo foi gerado."_s.arg(payment), {}};
        if (cancelled)
            return {SendOutcome::Cancelled, u"Envio do pagamento %1 cancelado."_s.arg(payment) +
                                                 lostFileMessage(published, lost), lost};
        return {SendOutcome::Rejected,
                u"O arquivo do pagamento %1 não foi registrado: o gerador o recusou (veja as mensagens "
                               "do gerador)."_s.arg(payment) + lostFileMessage(published, lost),
                lost};
    }

    try {
        held->commit();
    } catch (...) {
        const QString why = errorMessage(std::current_exception());
        const QString lost = published.isEmpty() ? QString() : quarantine(published);
        return {SendOutcome::Failed,
                u"O envio do pagamento %1 não pôde ser registrado no banco de dados: %2."_s
                        .arg(payment).arg(why) + lostFileMessage(published, lost),
                lost};
    }
    return {SendOutcome::Sent, {}, published};
}

}  // namespace erphost
