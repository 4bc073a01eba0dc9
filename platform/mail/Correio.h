#pragma once
// Sending one message with an optional attachment through an SMTP server
// (libcurl): plain, STARTTLS required, or SMTPS; AUTH when the server asks for
// it. Header values that carry a line break are refused, so no typed text can
// add headers or recipients. The password is never logged.

#include <QString>
#include <QStringList>

namespace mail {

enum class Seguranca { Nenhuma, StartTls, Ssl };

struct Servidor {
    QString host;
    int porta = 25;
    Seguranca seguranca = Seguranca::Nenhuma;
    bool autenticar = false;
    QString usuario;
    QString senha;
    int segundosLimite = 60;   // a transfer that stalls this long is given up
};

struct Mensagem {
    QString remetente;          // address only
    QString nomeRemetente;      // optional display name
    QStringList destinatarios;  // addresses
    QString assunto;
    QString corpo;
    QString tipoCorpo = QStringLiteral("text/plain");
    QString anexo;              // path of the file to attach, or empty
};

struct Resultado {
    bool enviado = false;
    QString erro;  // Portuguese text of what failed; empty when sent
};

// The security a company's "secure connection" flag asks for on a port:
// SMTPS on 465, STARTTLS required on any other.
Seguranca SegurancaDaPorta(bool conexaoSegura, int porta);

// Splits a typed recipient field ("a@x.com; b@y.com" or with commas).
QStringList Destinatarios(const QString& texto);

// Checks what can be checked before connecting; empty when fine.
QString Verifica(const Servidor& servidor, const Mensagem& mensagem);

Resultado Envia(const Servidor& servidor, const Mensagem& mensagem);

}  // namespace mail

namespace mail {

// The sending call of the documents' e-mail dialog, argument for argument:
// POP3 host, port, user and password (unused: no POP3 log-in before SMTP is
// needed here), SMTP host, port, user and password, sender, an unused text,
// recipient(s), subject, attachment path, body, authentication (1 = AUTH),
// secure connection (1 = SMTPS on 465, STARTTLS on any other port), the
// body's content type, and two flags without a meaning here. Gives 1 when
// the server took the message, 0 otherwise; `motivo`, when given, receives
// what failed.
int Enviar(const QString& hostPop3, int portaPop3, const QString& usuarioPop3, const QString& senhaPop3,
           const QString& hostSmtp, int portaSmtp, const QString& usuarioSmtp, const QString& senhaSmtp,
           const QString& remetente, const QString& semUso, const QString& destinatario, const QString& assunto,
           const QString& anexo, const QString& corpo, int autenticacao, int conexaoSegura,
           const QString& tipoConteudo, int opcao1, int opcao2, QString* motivo = nullptr);

}  // namespace mail
