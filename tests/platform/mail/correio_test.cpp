/*
 * Sends mail through mail::Envia and mail::Enviar to a local server, then compares the result
 * given to the caller with what the server really stored. Each test that sends starts a
 * ServidorSmtp of its own and first asserts its port, so the message counts belong to that test
 * alone. Refusals are checked from both sides: the result must say no, and the server must hold
 * nothing. The choice of connection security by port is tested as a plain function, with no
 * server.
 */
#include "mail/Correio.h"
#include "mail/Senha.h"

#include "ServidorSmtp.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Settings that log in with the password the login tests give their server. Tests pass another
// password to be refused, or clear autenticar where no login is wanted. The security mode keeps
// its default unless a test sets it.
mail::Servidor servidor(int porta, const QString& senha = u"segredo"_s)
{
    mail::Servidor s;
    s.host = u"127.0.0.1"_s;
    s.porta = porta;
    s.autenticar = true;
    s.usuario = u"vendas@frigorifico.com.br"_s;
    s.senha = senha;
    s.segundosLimite = 20;
    return s;
}

}  // namespace

TEST(Correio, SendsTheDocumentWithItsAttachmentAfterLoggingIn)
{
    ServidorSmtp smtp(u"vendas@frigorifico.com.br"_s, u"segredo"_s, true);
    // A port of 0 means the server did not come up. Stopping here keeps that apart from a failure
    // of the mail code.
    ASSERT_GT(smtp.porta, 0);
    QTemporaryDir dir;
    const QString anexo = dir.filePath(u"Fatura Comercial.pdf"_s);
    QFile f(anexo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 70000 bytes plus the 5 of the ending make 70005, the size expected at the far end after the
    // attachment was encoded and decoded. The file must be closed before sending so that all of it
    // is on disk.
    f.write(QByteArray(70000, 'x') + "%%EOF");
    f.close();

    mail::Mensagem m;
    m.remetente = u"vendas@frigorifico.com.br"_s;
    // One typed line becomes a list: it is split at the semicolon and the blank after it is
    // dropped, as the two exact addresses checked below show.
    m.destinatarios = mail::Destinatarios(u"importador@cliente.cn; despachante@porto.com.br"_s);
    // The ordinal sign and the dash lie outside ASCII, so the subject has to be encoded for the
    // header and must decode to the same text.
    m.assunto = u"Documentos da invoice nº 2024/015 – embarque"_s;
    m.corpo = u"Segue a fatura comercial.\nAtenciosamente,\nExportação"_s;
    m.anexo = anexo;
    const mail::Resultado r = mail::Envia(servidor(smtp.porta), m);
    ASSERT_TRUE(r.enviado) << r.erro.toStdString();

    const auto msgs = smtp.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject& j = msgs.front();
    EXPECT_EQ(j[u"de"].toString(), u"vendas@frigorifico.com.br"_s);
    EXPECT_EQ(j[u"para"].toArray().toVariantList(),
              (QVariantList{u"importador@cliente.cn"_s, u"despachante@porto.com.br"_s}));
    EXPECT_EQ(j[u"assunto"].toString(), m.assunto);
    // Trimmed because transport may leave a line break at the end of the body. The breaks inside
    // it are still compared.
    EXPECT_EQ(j[u"corpo"].toString().trimmed(), m.corpo);
    EXPECT_TRUE(j[u"autenticado"].toBool());
    const QJsonArray anexos = j[u"anexos"].toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0][u"nome"].toString(), u"Fatura Comercial.pdf"_s);
    EXPECT_EQ(anexos[0][u"tamanho"].toInt(), 70005);
    // The content is filler without the %PDF mark at its start, so the type cannot have come from
    // recognising that mark.
    EXPECT_EQ(anexos[0][u"tipo"].toString(), u"application/pdf"_s);
}

TEST(Correio, ARefusedLoginSendsNothingAndSaysWhy)
{
    ServidorSmtp smtp(u"vendas@frigorifico.com.br"_s, u"segredo"_s, true);
    ASSERT_GT(smtp.porta, 0);
    mail::Mensagem m;
    m.remetente = u"vendas@frigorifico.com.br"_s;
    m.destinatarios = {u"importador@cliente.cn"_s};
    m.assunto = u"Teste"_s;
    // The server expects another password, so the login fails after a working connection. The
    // exact sentence is checked because it is meant for the user to read.
    const mail::Resultado r = mail::Envia(servidor(smtp.porta, u"errada"_s), m);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.erro, u"O servidor de e-mail recusou o usuário ou a senha."_s);
    EXPECT_TRUE(smtp.mensagens().isEmpty());

    // The call of the documents' dialog gives 0 for the same failure.
    QString motivo;
    // This form takes its settings one by one and answers with a number: 0 for failure, 1 for
    // success. The reason is written through the last pointer, which may be left out, as the
    // second call does.
    EXPECT_EQ(mail::Enviar(u"127.0.0.1"_s, 110, m.remetente, u"errada"_s, u"127.0.0.1"_s, smtp.porta, m.remetente,
                           u"errada"_s, m.remetente, QString(), u"importador@cliente.cn"_s, u"Teste"_s, QString(),
                           u"corpo"_s, 1, 0, u"text/plain"_s, 0, 1, &motivo),
              0);
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_EQ(mail::Enviar(u"127.0.0.1"_s, 110, m.remetente, u"segredo"_s, u"127.0.0.1"_s, smtp.porta, m.remetente,
                           u"segredo"_s, m.remetente, QString(), u"importador@cliente.cn"_s, u"Teste"_s, QString(),
                           u"corpo"_s, 1, 0, u"text/plain"_s, 0, 1),
              1);
    // The same server took all three attempts, so one message means that only the last call, with
    // the right password, delivered anything.
    EXPECT_EQ(smtp.mensagens().size(), 1);
}

TEST(Correio, TypedLineBreaksNeverReachTheHeaders)
{
    ServidorSmtp smtp(u"u"_s, u"p"_s, false);
    ASSERT_GT(smtp.porta, 0);
    struct Caso {
        const char* nome;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*muda)(mail::Mensagem&);
    };
    // Each case spoils one field of a message that is otherwise complete. The NUL case gives an
    // explicit length, since a plain C string would end at the NUL and leave an ordinary address.
    const Caso casos[] = {
        {"assunto", [](mail::Mensagem& m) { m.assunto = u"Oi\r\nBcc: espiao@fora.com"_s; }},
        {"destinatario", [](mail::Mensagem& m) { m.destinatarios = {u"a@b.com\r\nRCPT TO:<espiao@fora.com>"_s}; }},
        {"nome", [](mail::Mensagem& m) { m.nomeRemetente = u"Vendas\nBcc: espiao@fora.com"_s; }},
        {"remetente", [](mail::Mensagem& m) { m.remetente = u"a@b.com>\r\nRCPT TO:<x@y.com"_s; }},
        {"NUL no destinatario", [](mail::Mensagem& m) { m.destinatarios = {QString::fromUtf8("a@b.com\0espiao@fora.com", 24)}; }},
        {"controle no destinatario", [](mail::Mensagem& m) { m.destinatarios = {u"a\x01b@cliente.cn"_s}; }},
        {"tab no remetente", [](mail::Mensagem& m) { m.remetente = u"vendas\t@frigorifico.com.br"_s; }},
    };
    for (const Caso& c : casos) {
        mail::Mensagem m;
        m.remetente = u"vendas@frigorifico.com.br"_s;
        m.destinatarios = {u"importador@cliente.cn"_s};
        m.assunto = u"Documentos"_s;
        c.muda(m);
        mail::Servidor s = servidor(smtp.porta);
        // This server demands no login. With authentication off as well, a refusal cannot come
        // from the credentials and has to come from the spoiled field.
        s.autenticar = false;
        const mail::Resultado r = mail::Envia(s, m);
        // The case name is printed on failure because the loop shares these lines. EXPECT rather
        // than ASSERT lets the remaining cases run.
        EXPECT_FALSE(r.enviado) << c.nome;
        EXPECT_FALSE(r.erro.isEmpty()) << c.nome;
    }
    // One server serves the whole loop, so a single look at the end covers every case.
    EXPECT_TRUE(smtp.mensagens().isEmpty());
}

TEST(Correio, TheSecureFlagChoosesSmtpsOrStartTlsByPort)
{
    // The flag decides first: without it even port 465 gets no encryption. With it, 465 means TLS
    // from the first byte, and the other ports tried, 587 and 25, begin in the clear and switch by
    // STARTTLS.
    EXPECT_EQ(mail::SegurancaDaPorta(false, 465), mail::Seguranca::Nenhuma);
    EXPECT_EQ(mail::SegurancaDaPorta(true, 465), mail::Seguranca::Ssl);
    EXPECT_EQ(mail::SegurancaDaPorta(true, 587), mail::Seguranca::StartTls);
    EXPECT_EQ(mail::SegurancaDaPorta(true, 25), mail::Seguranca::StartTls);
}

TEST(Correio, StartTlsRequiredFailsAgainstAServerWithoutIt)
{
    // The local server offers no STARTTLS: the message must not go in the clear.
    ServidorSmtp smtp(u"u"_s, u"p"_s, false);
    ASSERT_GT(smtp.porta, 0);
    mail::Servidor s = servidor(smtp.porta);
    s.seguranca = mail::Seguranca::StartTls;
    mail::Mensagem m;
    m.remetente = u"vendas@frigorifico.com.br"_s;
    m.destinatarios = {u"importador@cliente.cn"_s};
    const mail::Resultado r = mail::Envia(s, m);
    EXPECT_FALSE(r.enviado);
    // The error names the missing secure connection, so this failure can be told from a refused
    // login.
    EXPECT_EQ(r.erro, u"O servidor de e-mail não oferece conexão segura."_s);
    EXPECT_TRUE(smtp.mensagens().isEmpty());
}

// The recipient the server is given and the one the message names are the
// same bytes, also for an address that is not plain ASCII.
TEST(Correio, TheRecipientIsTheSameInTheEnvelopeAndTheHeader)
{
    ServidorSmtp smtp(u"u"_s, u"p"_s, false);
    ASSERT_GT(smtp.porta, 0);
    mail::Mensagem m;
    m.remetente = u"vendas@frigorifico.com.br"_s;
    m.destinatarios = {u"joão.conceição@cliente.com.br"_s, u"despachante@porto.com.br"_s};
    m.assunto = u"Documentos"_s;
    mail::Servidor s = servidor(smtp.porta);
    // Without a login, the result depends on the addresses and not on credentials.
    s.autenticar = false;
    const mail::Resultado r = mail::Envia(s, m);
    ASSERT_TRUE(r.enviado) << r.erro.toStdString();
    const auto msgs = smtp.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    // The envelope list is what the server was told during the dialogue, one entry for each
    // recipient. The next check reads the header, where the same addresses stand joined by a comma
    // and a blank.
    EXPECT_EQ(msgs.front()[u"para"].toArray().toVariantList(),
              (QVariantList{u"joão.conceição@cliente.com.br"_s, u"despachante@porto.com.br"_s}));
    EXPECT_EQ(msgs.front()[u"cabecalho_para"].toString(), u"joão.conceição@cliente.com.br, despachante@porto.com.br"_s);
}
