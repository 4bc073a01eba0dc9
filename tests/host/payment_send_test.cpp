// Sending a payment as the host does it, in-process with libcashpatch loaded
// as the host loads it, on a database file that other connections open too:
// asked before a second send, the write lock held for the whole run (also
// across the writer's own COMMIT), refused before any file when the lock is
// taken, and a published file moved to .ERR when the host's commit fails.

#include "HostLibrary.h"
#include "HostSession.h"
#include "PaymentSend.h"
#include "commands/Common.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Database.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using erphost::HostSession;
using erphost::SendOutcome;
using erphost::SendResult;

// The driver's commit fails, as a full disk or a lost file would make it.
class CommitFails : public db::Connection {
public:
    explicit CommitFails(std::shared_ptr<db::Connection> c) : c_(std::move(c)) {}
    std::unique_ptr<db::Cursor> openCursor(const QString& sql, const db::BindList& p) override { return c_->openCursor(sql, p); }
    int64_t execute(const QString& sql, db::BindList& p) override { return c_->execute(sql, p); }
    bool inTransaction() const override { return c_->inTransaction(); }
    void startTransaction() override { c_->startTransaction(); }
    void commit() override { throw db::EDatabaseError(QStringLiteral("disk I/O error")); }
    void rollback() override { c_->rollback(); }
    QString driverName() const override { return c_->driverName(); }

private:
    std::shared_ptr<db::Connection> c_;
};

class PaymentSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library's messages go to the error stream; nobody answers them.
        qputenv("ERP_HEADLESS", "1");
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(QStringLiteral("host.db"));
        folder = QDir(dir.path()).filePath(QStringLiteral("remessas"));
        QDir().mkpath(folder);
        erphost::openOrCreate(path);   // schema and demo data
        other = connect();
        db::BindList pasta{db::BindValue{QStringLiteral("pasta"), folder}};
        other->execute(QStringLiteral("UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"),
                       pasta);
    }
    void TearDown() override
    {
        if (library.loaded()) {
            library.call(QStringLiteral("LibExit"), nullptr);
            library.unload();
        }
        qunsetenv("ERP_HEADLESS");
    }

    std::shared_ptr<db::Connection> connect()
    {
        return hostdb::openDatabase(path, {{QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
                                           {QStringLiteral("BUSY TIMEOUT"), QStringLiteral("200")}});
    }

    // The host's session over `driver`, handed to the library at DBSync.
    void startHost(std::shared_ptr<db::Connection> driver = {})
    {
        session = std::make_shared<HostSession>(driver ? std::move(driver) : connect());
        database.adopt(std::shared_ptr<db::Connection>(session.get(), [](db::Connection*) {}));
        janela = new TF_Enviar_Pagamento_Banco(&app, database);
        senha = new TF_Enviar_Pagamento_Banco_Senha(&app, database);
        senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
        library.load(QStringLiteral(CASHPATCH_LIB));
        erphost::writeHandOver(*session, path);
        library.call(QStringLiteral("DBSync"), session.get());
        sender = std::make_unique<erphost::PaymentSender>(*session, library);
    }

    SendResult send(int payment) { return sender->send(*janela, *senha, payment); }

    erphost::PaymentState state(int payment) { return erphost::readPayment(*other, payment); }

    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString path;
    QString folder;
    std::shared_ptr<db::Connection> other;   // another user's session on the same file
    std::shared_ptr<HostSession> session;
    db::Session dbSession;
    db::Database database{&dbSession, QStringLiteral("HOST")};
    vcl::Application app{QStringLiteral("erp-host")};
    TF_Enviar_Pagamento_Banco* janela = nullptr;
    TF_Enviar_Pagamento_Banco_Senha* senha = nullptr;
    erphost::HostLibrary library;
    std::unique_ptr<erphost::PaymentSender> sender;
};

}  // namespace

TEST_F(PaymentSend, SentOnceThenOnlyWhenTheUserConfirmsNamingTheEarlierFile)
{
    startHost();
    const SendResult first = send(42);
    ASSERT_TRUE(first.ok()) << first.message.toStdString();
    const erphost::PaymentState sent = state(42);
    EXPECT_EQ(sent.situacao, QStringLiteral("E"));
    EXPECT_EQ(first.file, QDir(folder).filePath(sent.nomeArquivo + QStringLiteral(".REM")));
    EXPECT_EQ(files(), QStringList{QFileInfo(first.file).fileName()});

    QStringList asked;
    sender->confirmResend = [&](int payment, const QString& earlier) {
        asked << QStringLiteral("%1 %2").arg(payment).arg(earlier);
        return false;
    };
    const SendResult refused = send(42);
    EXPECT_EQ(refused.outcome, SendOutcome::AlreadySent);
    EXPECT_TRUE(refused.message.contains(sent.nomeArquivo)) << refused.message.toStdString();
    EXPECT_EQ(asked, QStringList{QStringLiteral("42 ") + sent.nomeArquivo});
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(state(42).nomeArquivo, sent.nomeArquivo);

    sender->confirmResend = [](int, const QString&) { return true; };
    const SendResult again = send(42);
    ASSERT_TRUE(again.ok()) << again.message.toStdString();
    EXPECT_NE(again.file, first.file);
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(state(42).contador, sent.contador + 1);
}

TEST_F(PaymentSend, ALockHeldElsewhereRefusesBeforeAnyFileIsWritten)
{
    startHost();
    other->startTransaction();
    db::BindList none;
    other->execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = NUMERO_PAGAMENTO "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 1"), none);   // another payment's send
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Refused);
    EXPECT_TRUE(r.message.contains(QStringLiteral("não pôde ser reservado"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("Nenhum arquivo foi gravado")));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(session->inTransaction());
    other->rollback();

    EXPECT_TRUE(send(42).ok());
}

TEST_F(PaymentSend, APaymentSentByAnotherSessionMeanwhileIsNotSentAgain)
{
    startHost();
    db::BindList none;
    other->execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'E', NOME_ARQUIVO = 'PG010101' "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 42"), none);
    // While this user reads the question, another one sends it again.
    sender->confirmResend = [&](int, const QString& earlier) {
        EXPECT_EQ(earlier, QStringLiteral("PG010101"));
        db::BindList n;
        other->execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NOME_ARQUIVO = 'PG020202' "
                                      "WHERE SEQUENCIAL_PAGAMENTO = 42"), n);
        return true;
    };
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("O pagamento 42 acabou de ser enviado por outra sessão (arquivo PG020202)."));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(PaymentSend, AnotherPaymentOfTheAccountSentMeanwhileDoesNotHideTheRegistration)
{
    startHost();
    db::BindList none;
    other->execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'E', NOME_ARQUIVO = 'PG010101' "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 42"), none);
    sender->confirmResend = [&](int, const QString&) {
        db::BindList n;
        other->execute(QStringLiteral("UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
                                      "SET SEQUENCIAL_PAGA_ELETRONICO = NVL(SEQUENCIAL_PAGA_ELETRONICO, 0) + 1"), n);
        return true;
    };
    const SendResult r = send(42);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(files().size(), 1);
}

TEST_F(PaymentSend, TheHoldSurvivesACommitSentInsideABlock)
{
    startHost();
    int acquired = 0;
    bool failAgain = false;
    erphost::HeldTransaction held(*session, [&](db::Connection& c) {
        ++acquired;
        if (failAgain) throw rtl::Exception(QStringLiteral("mudou"));
        db::BindList none;
        c.execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = SITUACAO WHERE SEQUENCIAL_PAGAMENTO = 42"),
                  none);
    });
    // What the remittance log sends for every problem it records.
    db::BindList log{db::BindValue{QStringLiteral("M"), QStringLiteral("problema")}};
    session->execute(QStringLiteral("Begin INSERT INTO ZORPA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, "
                                    "CODIGO_FORNECEDOR, OBSERVACAO) VALUES (0, 0, :M); COMMIT; End; "), log);
    EXPECT_EQ(acquired, 2);
    EXPECT_TRUE(session->inTransaction());
    db::BindList none;
    auto otherWrite = [&] {
        other->execute(QStringLiteral("UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = NUMERO_PAGAMENTO "
                                      "WHERE SEQUENCIAL_PAGAMENTO = 1"), none);
    };
    EXPECT_THROW(otherWrite(), db::EDatabaseError);

    // A lock that cannot be taken again stops the run: no statement runs
    // outside the host's transaction.
    failAgain = true;
    EXPECT_THROW(session->commit(), db::EDatabaseError);
    EXPECT_THROW(session->execute(QStringLiteral("DELETE ZORPA_FIN.LOG_REMESSA_PAGFOR"), none), db::EDatabaseError);
    held.rollback();
    EXPECT_NO_THROW(otherWrite());
    EXPECT_NO_THROW(session->execute(QStringLiteral("DELETE ZORPA_FIN.LOG_REMESSA_PAGFOR"), none));
}

TEST_F(PaymentSend, AFailedCommitMovesThePublishedFileToErr)
{
    startHost(std::make_shared<CommitFails>(connect()));
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("não pôde ser registrado no banco de dados: disk I/O error")))
        << r.message.toStdString();
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(files().constFirst().endsWith(QStringLiteral(".REM.ERR")));
    EXPECT_EQ(r.file, QDir(folder).filePath(files().constFirst()));
    EXPECT_TRUE(r.message.contains(files().constFirst()));
    EXPECT_EQ(state(42).situacao, QStringLiteral("A"));
    EXPECT_FALSE(session->inTransaction());
}

TEST_F(PaymentSend, NothingRegisteredIsNotReportedAsSent)
{
    startHost();
    // The name the writer picks is taken and nobody chooses another: cancelled.
    const QString taken = QStringLiteral("PG") + QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral("01.REM");
    QFile occupied(QDir(folder).filePath(taken));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    occupied.close();
    const SendResult cancelled = send(42);
    EXPECT_EQ(cancelled.outcome, SendOutcome::Cancelled);
    EXPECT_EQ(cancelled.message, QStringLiteral("Envio do pagamento 42 cancelado."));
    EXPECT_EQ(state(42).situacao, QStringLiteral("A"));
    EXPECT_EQ(files(), QStringList{taken});

    // A name chosen in the dialog publishes in that folder, and is found
    // there; the cancelled run before it left the session usable.
    const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("outra"));
    QDir().mkpath(elsewhere);
    senha->OpenDialog1->OnExecute = [&](TOpenDialog& d) {
        d.FileName = QDir(elsewhere).filePath(QStringLiteral("escolhido.rem"));
        return true;
    };
    const SendResult chosen = send(42);
    ASSERT_TRUE(chosen.ok()) << chosen.message.toStdString();
    EXPECT_EQ(chosen.file, QDir(elsewhere).filePath(QStringLiteral("ESCOLHIDO.REM")));
    EXPECT_EQ(state(42).nomeArquivo, QStringLiteral("escolhido"));
    senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };

    // A Citibank payment without items: the writer writes nothing and says nothing.
    ASSERT_TRUE(occupied.remove());
    db::BindList none;
    other->execute(QStringLiteral("INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
                                  "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, DATA_PAGAMENTO, SITUACAO) "
                                  "VALUES (60, 6001, 1, 50, TO_DATE('17/03/2025', 'DD/MM/YYYY'), 'A')"), none);
    const SendResult empty = send(60);
    EXPECT_EQ(empty.outcome, SendOutcome::Rejected);
    EXPECT_EQ(empty.message, QStringLiteral("O pagamento 60 não tem itens: nenhum arquivo foi gerado."));
    EXPECT_EQ(state(60).situacao, QStringLiteral("A"));
}
