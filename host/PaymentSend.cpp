#include "PaymentSend.h"

#include "HostLibrary.h"
#include "HostSession.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Query.h"
#include "db/Types.h"
#include "rtl/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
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

    QJsonArray toJson() const
    {
        QJsonArray folders;
        for (const auto& s : seen_)
            folders.append(QJsonObject{{u"pasta"_s, s.folder}, {u"arquivos"_s, QJsonArray::fromStringList(s.names.values())}});
        return folders;
    }
    static NewFiles fromJson(const QJsonArray& folders)
    {
        NewFiles f;
        for (const QJsonValue& v : folders) {
            const QJsonObject o = v.toObject();
            QSet<QString> names;
            for (const QJsonValue& n : o.value(u"arquivos"_s).toArray()) names.insert(n.toString());
            f.seen_.push_back({o.value(u"pasta"_s).toString(), names});
        }
        return f;
    }
    // Every file now in the folders that was not there before.
    QStringList added() const
    {
        QStringList r;
        for (const auto& s : seen_) {
            const QDir dir(s.folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (!s.names.contains(name)) r << dir.filePath(name);
        }
        return r;
    }

private:
    struct Folder {
        QString folder;
        QSet<QString> names;
    };
    std::vector<Folder> seen_;
};

// Moves a published file away from the name a transfer agent picks up, to
// "<name>.ERR" or, when that is taken, "<name>.<n>.ERR": no other file is
// replaced. Empty when it could not be moved.
QString quarantine(const QString& file)
{
    QString rejected = file + u".ERR"_s;
    for (int n = 1; QFileInfo::exists(rejected) && n < 1000; ++n) rejected = u"%1.%2.ERR"_s.arg(file).arg(n);
    // rename(2): on one folder it never copies.
    if (QFileInfo::exists(rejected) ||
        std::rename(QFile::encodeName(file).constData(), QFile::encodeName(rejected).constData()) != 0)
        return {};
    return rejected;
}

QString pastaDiarioPadrao()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(u"erp-host/envios-em-andamento"_s);
}

// The note of one send in progress: written once the payment is locked and
// before the writer runs, again when the user picks another file name, and
// removed when the send ends, whatever way. A note that outlives its send
// means the process died in it.
class Diario {
public:
    Diario(const QString& pasta, QString banco, int payment, double contador)
        : banco_(std::move(banco)), payment_(payment), contador_(contador)
    {
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        arquivo_ = QDir(pasta).filePath(u"%1-%2.envio"_s.arg(QCoreApplication::applicationPid()).arg(payment));
        inicio_ = QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    }
    ~Diario() { QFile::remove(arquivo_); }
    Diario(const Diario&) = delete;
    Diario& operator=(const Diario&) = delete;

    void grava(const NewFiles& files, const QStringList& escolhidos)
    {
        const QJsonObject nota{{u"banco"_s, banco_},
                               {u"processo"_s, QCoreApplication::applicationPid()},
                               {u"pagamento"_s, payment_},
                               {u"contador"_s, contador_},
                               {u"inicio"_s, inicio_},
                               {u"pastas"_s, files.toJson()},
                               {u"escolhidos"_s, QJsonArray::fromStringList(escolhidos)}};
        QSaveFile f(arquivo_);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(nota).toJson()) < 0 || !f.commit())
            throw rtl::EInOutError(u"Não foi possível anotar o envio em andamento em %1."_s.arg(arquivo_));
    }

private:
    QString banco_;
    int payment_;
    double contador_;
    QString inicio_;
    QString arquivo_;
};

bool registrado(db::Connection& c, const QString& nome)
{
    db::BindList binds{db::BindValue{u"nome"_s, nome}};
    auto cursor = c.openCursor(u"SELECT COUNT(*) FROM ZORPA_FIN.PAGAMENTO_ELETRONICO "
                               "WHERE UPPER(NOME_ARQUIVO) = UPPER(:nome) AND SITUACAO = 'E'"_s,
                               binds);
    std::vector<rtl::Variant> row;
    return cursor->next(row) && row[0].toInt() > 0;
}

// What sends that died on this machine left behind: each file one of them
// published (a writer's "PG..." name, or a name chosen during it) that no
// sent payment registers is moved off its name, and the user is told.
struct Interrompidos {
    QStringList avisos;
    bool doMesmoPagamento = false;
};

// A process still running is not dead in its send (another database's, or
// past its commit on this one).
bool vivo(qint64 pid)
{
    return pid > 0 && pid != QCoreApplication::applicationPid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

Interrompidos recuperaInterrompidos(db::Connection& c, const QString& pasta, const QString& banco, int payment)
{
    Interrompidos r;
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList({u"*.envio"_s}, QDir::Files)) {
        const QString nota = dir.filePath(nome);
        QFile f(nota);
        const QJsonObject o = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
        f.close();
        // Only this database's sends say what its payments registered.
        if (o.value(u"banco"_s).toString() != banco || vivo(qint64(o.value(u"processo"_s).toDouble()))) continue;
        const int deQuem = o.value(u"pagamento"_s).toInt();
        QStringList escolhidos;
        for (const QJsonValue& v : o.value(u"escolhidos"_s).toArray()) escolhidos << QFileInfo(v.toString()).fileName();
        for (const QString& arquivo : NewFiles::fromJson(o.value(u"pastas"_s).toArray()).added()) {
            const QFileInfo info(arquivo);
            if (info.fileName().endsWith(u".ERR"_s, Qt::CaseInsensitive) || info.fileName().endsWith(u".tmp"_s)) continue;
            const bool doEscritor = info.fileName().startsWith(u"PG"_s, Qt::CaseInsensitive) ||
                                    escolhidos.contains(info.fileName(), Qt::CaseInsensitive);
            if (!doEscritor || registrado(c, info.completeBaseName())) continue;
            const QString guardado = quarantine(arquivo);
            QString aviso = u"Um envio anterior do pagamento %1 (iniciado em %2) foi interrompido depois de publicar "
                            "o arquivo %3 e antes de registrá-lo: o pagamento continua como não enviado."_s
                                .arg(deQuem)
                                .arg(o.value(u"inicio"_s).toString(), arquivo);
            aviso += guardado.isEmpty()
                         ? u" Não foi possível renomear o arquivo: não o envie ao banco."_s
                         : u" O arquivo foi guardado como %1 para não ser transmitido. Se o banco já o recebeu, "
                           "não envie o pagamento de novo."_s.arg(guardado);
            r.avisos << aviso;
            if (deQuem == payment) r.doMesmoPagamento = true;
        }
        QFile::remove(nota);
    }
    return r;
}

QString lostFileMessage(const QString& published, const QString& moved)
{
    if (published.isEmpty()) return {};
    if (moved.isEmpty())
        return u" Não foi possível renomear o arquivo %1: não o envie ao banco."_s.arg(published);
    return u" O arquivo %1 foi guardado como %2 e não deve ser enviado ao banco."_s.arg(published, moved);
}

}  // namespace

PaymentSender::PaymentSender(HostSession& session, HostLibrary& library)
    : pastaDiario(pastaDiarioPadrao()), session_(session), library_(library)
{
}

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

    // Under the lock no other send runs: what a dead one left is looked at now.
    Interrompidos interrompidos;
    try {
        interrompidos = recuperaInterrompidos(session_.driver(), pastaDiario, session_.banco(), payment);
    } catch (...) {
        held->rollback();
        return refused(errorMessage(std::current_exception()));
    }
    if (interrompidos.doMesmoPagamento) {
        held->rollback();
        SendResult r = refused(interrompidos.avisos.join(u'\n') +
                               u"\nConfirme com o banco antes de enviar o pagamento %1 de novo."_s.arg(payment));
        r.avisos = interrompidos.avisos;
        return r;
    }

    NewFiles files;
    QStringList escolhidos;
    std::unique_ptr<Diario> diario;
    std::exception_ptr error;
    bool cancelled = false;
    auto chooser = senha.OpenDialog1->OnExecute;
    try {
        if (!janela.AbrePagamento(payment)) throw rtl::Exception(u"Pagamento %1 não encontrado."_s.arg(payment));
        files.remember(janela.Q_Parametro.Active() && !janela.Q_Parametro.IsEmpty()
                           ? janela.Q_Parametro.FieldByName(u"DIRETORIO_ARQUIVO_REMESSA"_s).AsString()
                           : QString());
        diario = std::make_unique<Diario>(pastaDiario, session_.banco(), payment, counter);
        diario->grava(files, escolhidos);
        // A name picked in the file dialog may publish in another folder.
        senha.OpenDialog1->OnExecute = [&files, &escolhidos, &diario, chooser](TOpenDialog& d) {
            const bool chose = chooser ? chooser(d) : d.ExecuteDesktop();
            if (chose) {
                files.remember(QFileInfo(d.FileName).absolutePath());
                escolhidos << d.FileName;
                diario->grava(files, escolhidos);
            }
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
        // A writer publishes only after it registered, and keeps its own file
        // as .ERR when it fails: a file at the name after an error or a cancel
        // is somebody else's, and stays as it is.
        const QString lost = published.isEmpty() || cancelled || error ? QString() : quarantine(published);
        SendResult r;
        if (error) {
            r = {SendOutcome::Failed, u"Erro no envio do pagamento %1: %2"_s.arg(payment).arg(errorMessage(error)), {}};
        } else if (before.itens == 0) {
            // Every writer refuses a payment without items in its validation.
            r = {SendOutcome::Rejected, u"O pagamento %1 não tem itens: nenhum arquivo foi gerado."_s.arg(payment), {}};
        } else if (cancelled) {
            r = {SendOutcome::Cancelled, u"Envio do pagamento %1 cancelado."_s.arg(payment), {}};
        } else {
            r = {SendOutcome::Rejected,
                 u"O arquivo do pagamento %1 não foi registrado: o gerador o recusou (veja as mensagens "
                 "do gerador)."_s.arg(payment) + lostFileMessage(published, lost),
                 lost};
        }
        r.avisos = interrompidos.avisos;
        return r;
    }

    SendResult r{SendOutcome::Sent, {}, published};
    try {
        held->commit();
    } catch (...) {
        const QString why = errorMessage(std::current_exception());
        const QString lost = published.isEmpty() ? QString() : quarantine(published);
        r = {SendOutcome::Failed,
             u"O envio do pagamento %1 não pôde ser registrado no banco de dados: %2."_s.arg(payment).arg(why) +
                 lostFileMessage(published, lost),
             lost};
    }
    r.avisos = interrompidos.avisos;
    return r;
}

}  // namespace erphost
