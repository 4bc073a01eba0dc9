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

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
    // Nothing is forwarded, so the transaction opened on the wrapped connection is still open
    // after the throw. The host has to end it through rollback(), which does reach the driver.
    void commit() override { throw db::EDatabaseError(u"disk I/O error"_s); }
    void rollback() override { c_->rollback(); }
    QString driverName() const override { return c_->driverName(); }

private:
    std::shared_ptr<db::Connection> c_;
};

// The host's commit never comes back: the process is killed there, after the
// writer published its file and before the payment's registration is kept.
class CommitHangs : public db::Connection {
public:
    explicit CommitHangs(std::shared_ptr<db::Connection> c) : c_(std::move(c)) {}
    std::unique_ptr<db::Cursor> openCursor(const QString& sql, const db::BindList& p) override { return c_->openCursor(sql, p); }
    int64_t execute(const QString& sql, db::BindList& p) override { return c_->execute(sql, p); }
    bool inTransaction() const override { return c_->inTransaction(); }
    void startTransaction() override { c_->startTransaction(); }
    void commit() override
    {
        // The parent test reads this word from a pipe, where stdout is block buffered. Without the
        // flush the word would sit in the buffer during the sleep and the parent would wait until
        // its timeout.
        std::fputs("publicado\n", stdout);
        std::fflush(stdout);
        // The wrapped commit is never called, so the changes stay uncommitted whether the process
        // is killed here or the sleep runs out.
        QThread::sleep(120);
    }
    void rollback() override { c_->rollback(); }
    QString driverName() const override { return c_->driverName(); }

private:
    std::shared_ptr<db::Connection> c_;
};

// Somebody else's file appears at the name the writer registered, just
// before the writer publishes under it.
class ForeignFileAtTheName : public db::Connection {
public:
    ForeignFileAtTheName(std::shared_ptr<db::Connection> c, QString folder) : c_(std::move(c)), folder_(std::move(folder)) {}
    std::unique_ptr<db::Cursor> openCursor(const QString& sql, const db::BindList& p) override { return c_->openCursor(sql, p); }
    int64_t execute(const QString& sql, db::BindList& p) override
    {
        // The name is picked up from the bound values, before execute() receives the list as a
        // modifiable reference. It is kept in name_ because the statement that binds it need not
        // be the one matched below.
        for (const db::BindValue& b : p)
            if (b.name.compare(u"nome_arquivo_puro"_s, Qt::CaseInsensitive) == 0) name_ = b.value.toString();
        const int64_t n = c_->execute(sql, p);
        // The match is case-sensitive on the SQL text of the registration. If that text changes,
        // no foreign file appears and the test that counts two files fails.
        if (sql.contains(u"SET SITUACAO = 'E'"_s) && !name_.isEmpty()) {
            // The registered name has no extension: PG170301 becomes PG170301.REM in the folder.
            QFile alheio(QDir(folder_).filePath(name_ + u".REM"_s));
            if (alheio.open(QIODevice::WriteOnly)) alheio.write("ALHEIO");
        }
        return n;
    }
    bool inTransaction() const override { return c_->inTransaction(); }
    void startTransaction() override { c_->startTransaction(); }
    void commit() override { c_->commit(); }
    void rollback() override { c_->rollback(); }
    QString driverName() const override { return c_->driverName(); }

private:
    std::shared_ptr<db::Connection> c_;
    QString folder_;
    QString name_;
};

// Two connections work on one database file: the session under test sends, and `other` plays a
// second user and reads back what was really committed. A test calls startHost() itself, so it can
// first choose the driver or change the paths.
class PaymentSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library's messages go to the error stream; nobody answers them.
        qputenv("ERP_HEADLESS", "1");
        // A fatal failure here makes gtest skip the test body, but TearDown still runs, without a
        // library loaded.
        ASSERT_TRUE(dir.isValid());
        path = QDir(dir.path()).filePath(u"host.db"_s);
        folder = QDir(dir.path()).filePath(u"remessas"_s);
        QDir().mkpath(folder);
        erphost::openOrCreate(path);   // schema and demo data
        // Opened after openOrCreate(), so the schema and the demo rows are already there for the
        // update below.
        other = connect();
        db::BindList pasta{db::BindValue{u"pasta"_s, folder}};
        // There is no WHERE, so whichever account a payment belongs to, its file goes to this
        // test's folder.
        other->execute(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :pasta"_s,
                       pasta);
    }
    void TearDown() override
    {
        // A test that fails before startHost() has no library to leave. Otherwise LibExit must
        // come before the unload, and both before the members are destroyed, because the library
        // was given a raw pointer to the session.
        if (library.loaded()) {
            library.call(u"LibExit"_s, nullptr);
            library.unload();
        }
        qunsetenv("ERP_HEADLESS");
    }

    std::shared_ptr<db::Connection> connect()
    {
        // Every connection of the tests gets the same short wait on a lock, so the cases where
        // another session holds it end in an error quickly.
        return hostdb::openDatabase(path, {{u"USER NAME"_s, u"DEMO"_s},
                                           {u"BUSY TIMEOUT"_s, u"200"_s}});
    }

    // The host's session over `driver`, handed to the library at DBSync.
    void startHost(std::shared_ptr<db::Connection> driver = {})
    {
        // Without an argument the host gets a plain connection of its own. The tests of failing
        // runs pass a wrapper around one instead.
        session = std::make_shared<HostSession>(driver ? std::move(driver) : connect());
        // The deleter does nothing because `session` keeps the ownership; a normal shared_ptr here
        // would delete the session twice. `session` is declared before `database`, so it is
        // destroyed after it.
        database.adopt(std::shared_ptr<db::Connection>(session.get(), [](db::Connection*) {}));
        // Both forms are created with `app` as their owner, and the fixture keeps plain pointers
        // that it never deletes.
        janela = new TF_Enviar_Pagamento_Banco(&app, database);
        senha = new TF_Enviar_Pagamento_Banco_Senha(&app, database);
        // The file dialog answers as if the user had cancelled it. A test that needs a chosen name
        // replaces this handler.
        senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };
        library.load(QStringLiteral(CASHPATCH_LIB));
        erphost::writeHandOver(*session, path);
        // The library receives the bare address of the session, so the session must stay alive
        // until TearDown has unloaded the library.
        library.call(u"DBSync"_s, session.get());
        sender = std::make_unique<erphost::PaymentSender>(*session, library);
        // The journal folder is private to the test unless the variable names one. That is how a
        // child process and its parent test share the notes of a killed send.
        sender->pastaDiario = qEnvironmentVariableIsSet("ERP_TESTE_DIARIO") ? qEnvironmentVariable("ERP_TESTE_DIARIO")
                                                                          : QDir(dir.path()).filePath(u"diario"_s);
    }

    SendResult send(int payment) { return sender->send(*janela, *senha, payment); }

    // Read through the second connection, so changes the host's session has not committed do not
    // show here.
    erphost::PaymentState state(int payment) { return erphost::readPayment(*other, payment); }

    // Hidden files are left out. Sorting by name puts X.REM before X.REM.ERR, which the test with
    // two files relies on.
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Members are destroyed in reverse order. The directory comes first so that it is removed
    // after the connections to the file inside it are gone, and `sender` comes last so that it
    // goes before the session and library it was built from.
    QTemporaryDir dir;
    QString path;
    QString folder;
    std::shared_ptr<db::Connection> other;   // another user's session on the same file
    std::shared_ptr<HostSession> session;
    db::Session dbSession;
    db::Database database{&dbSession, u"HOST"_s};
    vcl::Application app{u"erp-host"_s};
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
    EXPECT_EQ(sent.situacao, u"E"_s);
    // The database keeps the name without its extension, while the result carries the full path.
    EXPECT_EQ(first.file, QDir(folder).filePath(sent.nomeArquivo + u".REM"_s));
    EXPECT_EQ(files(), QStringList{QFileInfo(first.file).fileName()});

    QStringList asked;
    // The question receives the payment number and the registered name. Answering false must leave
    // the files and the registration as the first send left them.
    sender->confirmResend = [&](int payment, const QString& earlier) {
        asked << u"%1 %2"_s.arg(payment).arg(earlier);
        return false;
    };
    const SendResult refused = send(42);
    EXPECT_EQ(refused.outcome, SendOutcome::AlreadySent);
    EXPECT_TRUE(refused.message.contains(sent.nomeArquivo)) << refused.message.toStdString();
    EXPECT_EQ(asked, QStringList{u"42 "_s + sent.nomeArquivo});
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(state(42).nomeArquivo, sent.nomeArquivo);

    sender->confirmResend = [](int, const QString&) { return true; };
    const SendResult again = send(42);
    ASSERT_TRUE(again.ok()) << again.message.toStdString();
    // A confirmed resend does not overwrite: it publishes under a new name and raises the counter
    // by one, so both files stay in the folder.
    EXPECT_NE(again.file, first.file);
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(state(42).contador, sent.contador + 1);
}

TEST_F(PaymentSend, ALockHeldElsewhereRefusesBeforeAnyFileIsWritten)
{
    startHost();
    other->startTransaction();
    db::BindList none;
    // Setting the column to itself changes no data but takes the write lock. The lock covers the
    // whole file, so touching payment 1 is enough to block payment 42.
    other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = NUMERO_PAGAMENTO "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 1"_s, none);   // another payment's send
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Refused);
    EXPECT_TRUE(r.message.contains(u"não pôde ser reservado"_s)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(u"Nenhum arquivo foi gravado"_s));
    // Hidden entries are listed too, so a temporary file under a hidden name would also fail the
    // test.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(session->inTransaction());
    other->rollback();

    // The same session sends normally once the lock is free, which shows that the refusal left
    // nothing half open.
    EXPECT_TRUE(send(42).ok());
}

TEST_F(PaymentSend, APaymentSentByAnotherSessionMeanwhileIsNotSentAgain)
{
    startHost();
    db::BindList none;
    // The earlier send exists as a registration and not as a file, so the folder must still be
    // empty at the end.
    other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'E', NOME_ARQUIVO = 'PG010101' "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 42"_s, none);
    // While this user reads the question, another one sends it again.
    sender->confirmResend = [&](int, const QString& earlier) {
        EXPECT_EQ(earlier, u"PG010101"_s);
        db::BindList n;
        // This write succeeds because the host does not hold the lock while the question is open.
        // The user agreed to resend PG010101, but the row now says PG020202, so the answer no
        // longer fits and the send is refused.
        other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NOME_ARQUIVO = 'PG020202' "
                                      "WHERE SEQUENCIAL_PAGAMENTO = 42"_s, n);
        return true;
    };
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Refused);
    EXPECT_EQ(r.message, u"O pagamento 42 acabou de ser enviado por outra sessão (arquivo PG020202)."_s);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(PaymentSend, AnotherPaymentOfTheAccountSentMeanwhileDoesNotHideTheRegistration)
{
    startHost();
    db::BindList none;
    other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = 'E', NOME_ARQUIVO = 'PG010101' "
                                  "WHERE SEQUENCIAL_PAGAMENTO = 42"_s, none);
    sender->confirmResend = [&](int, const QString&) {
        db::BindList n;
        // The account's counter moves while the question is open, a null one going from 0 to 1,
        // but payment 42 still names PG010101. The user's answer therefore stays valid and the
        // send must go through.
        other->execute(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
                                      "SET SEQUENCIAL_PAGA_ELETRONICO = NVL(SEQUENCIAL_PAGA_ELETRONICO, 0) + 1"_s, n);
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
    // The callback takes the lock once at construction and again after each commit that would have
    // released it. The captured variables are declared earlier and so outlive `held`.
    erphost::HeldTransaction held(*session, [&](db::Connection& c) {
        ++acquired;
        if (failAgain) throw rtl::Exception(u"mudou"_s);
        db::BindList none;
        c.execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET SITUACAO = SITUACAO WHERE SEQUENCIAL_PAGAMENTO = 42"_s,
                  none);
    });
    // What the remittance log sends for every problem it records.
    db::BindList log{db::BindValue{u"M"_s, u"problema"_s}};
    // The COMMIT inside the block ends the host's transaction without a call to commit(). The hold
    // has to notice it and run the callback again, which brings the count from 1 to 2.
    session->execute(u"Begin INSERT INTO ZORPA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, "
                                    "CODIGO_FORNECEDOR, OBSERVACAO) VALUES (0, 0, :M); COMMIT; End; "_s, log);
    EXPECT_EQ(acquired, 2);
    EXPECT_TRUE(session->inTransaction());
    db::BindList none;
    auto otherWrite = [&] {
        other->execute(u"UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET NUMERO_PAGAMENTO = NUMERO_PAGAMENTO "
                                      "WHERE SEQUENCIAL_PAGAMENTO = 1"_s, none);
    };
    // The lock is checked from outside: a write to a different payment must fail, since the new
    // transaction holds the whole file.
    EXPECT_THROW(otherWrite(), db::EDatabaseError);

    // A lock that cannot be taken again stops the run: no statement runs
    // outside the host's transaction.
    failAgain = true;
    // The callback throws an rtl::Exception, but the caller of commit() must see a database error.
    EXPECT_THROW(session->commit(), db::EDatabaseError);
    // The refusal lasts beyond the failed commit: later statements are rejected as well, until the
    // hold is rolled back.
    EXPECT_THROW(session->execute(u"DELETE ZORPA_FIN.LOG_REMESSA_PAGFOR"_s, none), db::EDatabaseError);
    held.rollback();
    // The rollback frees the lock for the other session and lets the host's own statements run
    // again, as the next line checks.
    EXPECT_NO_THROW(otherWrite());
    EXPECT_NO_THROW(session->execute(u"DELETE ZORPA_FIN.LOG_REMESSA_PAGFOR"_s, none));
}

TEST_F(PaymentSend, AFailedCommitMovesThePublishedFileToErr)
{
    startHost(std::make_shared<CommitFails>(connect()));
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Failed);
    EXPECT_TRUE(r.message.contains(u"não pôde ser registrado no banco de dados: disk I/O error"_s))
        << r.message.toStdString();
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(files().constFirst().endsWith(u".REM.ERR"_s));
    // The result must give the name after the move, so that the user is pointed to a file that
    // exists.
    EXPECT_EQ(r.file, QDir(folder).filePath(files().constFirst()));
    EXPECT_TRUE(r.message.contains(files().constFirst()));
    // The status is back to A because the failed commit is followed by a rollback, which also
    // leaves the session outside a transaction.
    EXPECT_EQ(state(42).situacao, u"A"_s);
    EXPECT_FALSE(session->inTransaction());
}

TEST_F(PaymentSend, NothingRegisteredIsNotReportedAsSent)
{
    startHost();
    // The name the writer picks is taken and nobody chooses another: cancelled.
    const QString taken = u"PG"_s + QDate::currentDate().toString(u"ddMM"_s) + u"01.REM"_s;
    // On 17 March the name is PG170301.REM. It must equal the writer's own choice, or the send
    // would publish beside it instead of asking for another name.
    QFile occupied(QDir(folder).filePath(taken));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    occupied.close();
    const SendResult cancelled = send(42);
    EXPECT_EQ(cancelled.outcome, SendOutcome::Cancelled);
    EXPECT_EQ(cancelled.message, u"Envio do pagamento 42 cancelado."_s);
    EXPECT_EQ(state(42).situacao, u"A"_s);
    EXPECT_EQ(files(), QStringList{taken});

    // A name chosen in the dialog publishes in that folder, and is found
    // there; the cancelled run before it left the session usable.
    const QString elsewhere = QDir(dir.path()).filePath(u"outra"_s);
    QDir().mkpath(elsewhere);
    senha->OpenDialog1->OnExecute = [&](TOpenDialog& d) {
        // The two results differ in case: the file is published as ESCOLHIDO.REM, while the
        // registration keeps "escolhido" as typed, without the extension.
        d.FileName = QDir(elsewhere).filePath(u"escolhido.rem"_s);
        return true;
    };
    const SendResult chosen = send(42);
    ASSERT_TRUE(chosen.ok()) << chosen.message.toStdString();
    EXPECT_EQ(chosen.file, QDir(elsewhere).filePath(u"ESCOLHIDO.REM"_s));
    EXPECT_EQ(state(42).nomeArquivo, u"escolhido"_s);
    // Back to cancelling, so that the next send cannot publish under the name chosen above.
    senha->OpenDialog1->OnExecute = [](TOpenDialog&) { return false; };

    // A Citibank payment without items: the writer writes nothing and says nothing.
    ASSERT_TRUE(occupied.remove());
    db::BindList none;
    // The payment row is inserted without any item rows. The sender must tell this apart from
    // success, although the writer raises no error.
    other->execute(u"INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
                                  "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, DATA_PAGAMENTO, SITUACAO) "
                                  "VALUES (60, 6001, 1, 50, TO_DATE('17/03/2025', 'DD/MM/YYYY'), 'A')"_s, none);
    const SendResult empty = send(60);
    EXPECT_EQ(empty.outcome, SendOutcome::Rejected);
    EXPECT_EQ(empty.message, u"O pagamento 60 não tem itens: nenhum arquivo foi gerado."_s);
    EXPECT_EQ(state(60).situacao, u"A"_s);
}

TEST_F(PaymentSend, AFileAppearingAtTheNameDuringTheRunIsLeftAlone)
{
    startHost(std::make_shared<ForeignFileAtTheName>(connect(), folder));
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Failed) << r.message.toStdString();
    EXPECT_EQ(state(42).situacao, u"A"_s);
    // The other file keeps its name and its bytes; the writer's own run is its .ERR.
    const QStringList nomes = files();
    ASSERT_EQ(nomes.size(), 2) << nomes.join(' ').toStdString();
    EXPECT_TRUE(nomes[0].endsWith(u".REM"_s));
    // Both names come from the same run, so the writer's copy is the foreign file's name with .ERR
    // added.
    EXPECT_EQ(nomes[1], nomes[0] + u".ERR"_s);
    QFile alheio(QDir(folder).filePath(nomes[0]));
    ASSERT_TRUE(alheio.open(QIODevice::ReadOnly));
    // Comparing the bytes also catches a file that was overwritten and kept its name.
    EXPECT_EQ(alheio.readAll(), "ALHEIO");
}

// Run by the test below in a process of its own, which kills it in the
// host's commit, after the file was published.
TEST_F(PaymentSend, DISABLED_EnvioMorto)
{
    // Both paths are replaced after SetUp and before connect() uses them, so the host opens the
    // parent's database. `other` still points to this process's own temporary one.
    folder = qEnvironmentVariable("ERP_TESTE_PASTA");
    path = qEnvironmentVariable("ERP_TESTE_BANCO");
    startHost(std::make_shared<CommitHangs>(connect()));
    send(42);
}

TEST_F(PaymentSend, ASendKilledAfterPublishingIsToldAndItsFileKeptFromTheBank)
{
    QProcess morto;
    auto env = QProcessEnvironment::systemEnvironment();
    const QString diario = QDir(dir.path()).filePath(u"diario"_s);
    env.insert(u"ERP_TESTE_DIARIO"_s, diario);
    env.insert(u"ERP_TESTE_PASTA"_s, folder);
    env.insert(u"ERP_TESTE_BANCO"_s, path);
    morto.setProcessEnvironment(env);
    // The test binary starts itself again, with a filter that selects just the disabled test.
    morto.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=PaymentSend.DISABLED_EnvioMorto"_s});
    QByteArray dito;
    while (!dito.contains("publicado") && morto.waitForReadyRead(60000)) dito += morto.readAllStandardOutput();
    ASSERT_TRUE(dito.contains("publicado")) << dito.toStdString() << morto.readAllStandardError().toStdString();
    // A killed process runs no destructors and no TearDown, so neither a rollback nor any tidying
    // of the published file happens.
    morto.kill();
    // The child must be gone before the next send, because a note whose process still runs is not
    // treated as a dead run.
    morto.waitForFinished(10000);
    const QStringList publicado = files();
    ASSERT_EQ(publicado.size(), 1);
    EXPECT_TRUE(publicado[0].endsWith(u".REM"_s));
    EXPECT_EQ(state(42).situacao, u"A"_s);   // the registration died with the process

    // The next send of the payment says what happened and sends nothing.
    qputenv("ERP_TESTE_DIARIO", diario.toLocal8Bit());
    startHost();
    const SendResult r = send(42);
    EXPECT_EQ(r.outcome, SendOutcome::Refused);
    EXPECT_TRUE(r.message.contains(u"foi interrompido depois de publicar o arquivo "_s + QDir(folder).filePath(publicado[0])))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(u"Confirme com o banco antes de enviar o pagamento 42 de novo."_s));
    // The refusing send itself renames the file to .ERR.
    EXPECT_EQ(files(), QStringList{publicado[0] + u".ERR"_s});
    EXPECT_EQ(state(42).situacao, u"A"_s);
    // Told once: the user who checked with the bank sends it now.
    const SendResult depois = send(42);
    // The variable belongs to the whole process; left set, it would send later tests to this
    // test's journal folder.
    qunsetenv("ERP_TESTE_DIARIO");
    EXPECT_TRUE(depois.ok()) << depois.message.toStdString();
    EXPECT_TRUE(depois.avisos.isEmpty());
    EXPECT_EQ(state(42).situacao, u"E"_s);
}

// Notes of sends that are not this database's, or whose process still runs,
// are not taken for dead runs of this one: their files keep their names.
TEST_F(PaymentSend, OtherDatabasesAndLiveSendsAreNotTakenForDeadOnes)
{
    startHost();
    const QString diario = sender->pastaDiario;
    // The note is written by hand before any send has run, so the folder may not exist yet.
    QDir().mkpath(diario);
    struct Caso {
        const char* nome;
        QString banco;
        qint64 processo;
    };
    // The first case differs by its database path. The second carries the id of this test's parent
    // process, which stands for a sender that is still running.
    const Caso casos[] = {
        {"outro banco", u"/outro/banco.db"_s, 0},
        {"processo vivo", QString(), qint64(::getppid())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alheio = QDir(folder).filePath(u"PG999999.REM"_s);
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(alheio).open(QIODevice::WriteOnly);
        const QString nota = QDir(diario).filePath(u"1-7.envio"_s);
        QFile f(nota);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The note names this folder but its file list is empty, so PG999999.REM is in a folder
        // the note covers without being listed.
        f.write(QJsonDocument(QJsonObject{{u"banco"_s, c.banco}, {u"processo"_s, c.processo}, {u"pagamento"_s, 7},
                                          {u"pastas"_s, QJsonArray{QJsonObject{{u"pasta"_s, folder},
                                                                               {u"arquivos"_s, QJsonArray{}}}}}})
                    .toJson());
        // Closing writes the buffered text to disk, so the send below reads a complete note.
        f.close();
        // In the second pass payment 42 has already been sent by the first, so the resend needs a
        // yes.
        sender->confirmResend = [](int, const QString&) { return true; };
        const SendResult r = send(42);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_TRUE(r.avisos.isEmpty());
        EXPECT_TRUE(QFile::exists(alheio));
        EXPECT_TRUE(QFile::exists(nota));
        // Both cases use the same two names, so the note and the file are removed to let the next
        // case start from its own.
        QFile::remove(nota);
        QFile::remove(alheio);
    }
}
