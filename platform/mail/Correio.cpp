/*
 * Sends one e-mail over SMTP with libcurl and reports the outcome as a Portuguese text instead of
 * an exception. Enviar maps the dialog's long argument list onto Servidor and Mensagem, then calls
 * Envia, which runs Verifica before it touches the network. Envia next sets up the connection, the
 * envelope, the headers and the MIME parts on one curl handle and performs the transfer. The
 * lists, the MIME tree and several byte arrays handed to curl are locals of Envia, which must stay
 * alive until curl_easy_perform returns.
 */
#include "mail/Correio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

void iniciaCurl()
{
    // Global initialisation has to happen once before any handle is made; call_once holds back
    // other threads until the first one has finished it.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// True for CR, LF or NUL: the first two would start a new header or protocol line, and NUL would
// cut the text where it becomes a C string.
bool temQuebra(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

// RFC 2047 for a header value that is not plain ASCII.
QByteArray cabecalho(const QString& valor)
{
    // Any character outside 32 to 126 sends the whole value as one base64 encoded word. "Pedido
    // 10" goes as it is, while "Cotação" becomes =?UTF-8?B?...?=.
    bool ascii = true;
    for (QChar c : valor)
        if (c.unicode() > 126 || c.unicode() < 32) { ascii = false; break; }
    if (ascii)
        return valor.toLatin1();
    return "=?UTF-8?B?" + valor.toUtf8().toBase64() + "?=";
}

// Addresses go as UTF-8 in the headers as in the envelope, so both name the
// same mailbox.
QByteArray endereco(const QString& nome, const QString& email)
{
    // An ASCII name goes in double quotes, so quotes inside it become apostrophes to keep the
    // quoted part from ending early: Ana "B" gives "Ana 'B'" <address>. Encoded words are not
    // quoted, because they are not decoded inside quotes.
    if (nome.isEmpty())
        return email.toUtf8();
    bool ascii = true;
    for (QChar c : nome)
        if (c.unicode() > 126) { ascii = false; break; }
    QByteArray exibido = ascii ? ('"' + QString(nome).replace(u'"', u'\'').toLatin1() + '"') : cabecalho(nome);
    return exibido + " <" + email.toUtf8() + ">";
}

bool enderecoValido(const QString& email)
{
    // No NUL or control character: either would cut or bend the address.
    for (QChar c : email)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0)) return false;
    // Exactly one @ with text on both sides. Blanks, angle brackets, commas, semicolons and quotes
    // are refused because addresses are later joined with commas and wrapped in angle brackets
    // without escaping.
    static const QRegularExpression re(uR"(^[^\s<>@,;"]+@[^\s<>@,;"]+$)"_s);
    return re.match(email).hasMatch();
}

// Owns a curl string list. curl_slist_append copies the text, so temporaries may be passed to add,
// but the list itself must outlive the transfer that uses it.
struct Lista {
    curl_slist* p = nullptr;
    ~Lista() { curl_slist_free_all(p); }
    void add(const QByteArray& s) { p = curl_slist_append(p, s.constData()); }
};

QString textoCurl(CURLcode c, const char* detalhe)
{
    switch (c) {
    case CURLE_LOGIN_DENIED:
        return u"O servidor de e-mail recusou o usuário ou a senha."_s;
    case CURLE_COULDNT_RESOLVE_HOST:
        return u"Servidor de e-mail não encontrado."_s;
    case CURLE_COULDNT_CONNECT:
        return u"Não foi possível conectar ao servidor de e-mail."_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"A transferência com o servidor de e-mail ficou parada e foi interrompida."_s;
    case CURLE_USE_SSL_FAILED:
        return u"O servidor de e-mail não oferece conexão segura."_s;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return u"Falha na conexão segura com o servidor de e-mail."_s;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return u"A conexão com o servidor de e-mail foi interrompida."_s;
    case CURLE_READ_ERROR:
        return u"Não foi possível ler o arquivo anexo."_s;
    default:
        break;
    }
    // The error buffer holds the more specific message when curl filled it in; otherwise the
    // general text for the code is used.
    QString d = detalhe && *detalhe ? QString::fromUtf8(detalhe) : QString::fromUtf8(curl_easy_strerror(c));
    return u"Falha no envio do e-mail: %1"_s.arg(d);
}

}  // namespace

Seguranca SegurancaDaPorta(bool conexaoSegura, int porta)
{
    if (!conexaoSegura)
        return Seguranca::Nenhuma;
    // With the flag set, 465 gives Ssl and 587 or 25 gives StartTls; without it the port makes no
    // difference.
    return porta == 465 ? Seguranca::Ssl : Seguranca::StartTls;
}

QStringList Destinatarios(const QString& texto)
{
    QStringList r;
    for (const QString& parte : texto.split(QRegularExpression(u"[;,]"_s), Qt::SkipEmptyParts)) {
        const QString t = parte.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// Returns the first problem found, so the order of the checks decides which message the user sees.
QString Verifica(const Servidor& servidor, const Mensagem& m)
{
    if (servidor.host.trimmed().isEmpty())
        return u"Servidor de e-mail (SMTP) não informado."_s;
    if (servidor.porta <= 0 || servidor.porta > 65535)
        return u"Porta do servidor de e-mail inválida: %1."_s.arg(servidor.porta);
    // The host is pasted into the URL, where a slash would begin a path and an @ would turn the
    // text before it into a user name.
    if (temQuebra(servidor.host) || servidor.host.contains(u'/') || servidor.host.contains(u'@'))
        return u"Servidor de e-mail inválido."_s;
    if (!enderecoValido(m.remetente))
        return u"Endereço do remetente inválido: '%1'."_s.arg(m.remetente);
    if (m.destinatarios.isEmpty())
        return u"Informe o destinatário."_s;
    for (const QString& d : m.destinatarios)
        if (!enderecoValido(d))
            return u"Endereço do destinatário inválido: '%1'."_s.arg(d);
    if (temQuebra(m.assunto) || temQuebra(m.nomeRemetente) || temQuebra(m.tipoCorpo))
        return u"O assunto e o nome do remetente não podem ter quebras de linha."_s;
    // Checked only with authentication on, since the user and password are not handed to curl
    // otherwise.
    if (servidor.autenticar && (temQuebra(servidor.usuario) || temQuebra(servidor.senha)))
        return u"Usuário ou senha de e-mail inválidos."_s;
    // The attachment is opened again by curl during the transfer, so a file that vanishes after
    // this check still ends in an error there.
    if (!m.anexo.isEmpty()) {
        QFileInfo fi(m.anexo);
        if (!fi.isFile() || !fi.isReadable())
            return u"Arquivo anexo não encontrado: %1"_s.arg(m.anexo);
        if (temQuebra(fi.fileName()))
            return u"Nome do arquivo anexo inválido."_s;
    }
    return {};
}

Resultado Envia(const Servidor& servidor, const Mensagem& m)
{
    Resultado r;
    r.erro = Verifica(servidor, m);
    if (!r.erro.isEmpty())
        return r;
    iniciaCurl();

    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        r.erro = u"Falha no envio do e-mail: biblioteca de rede indisponível."_s;
        return r;
    }
    CURL* c = curl.get();
    // smtps encrypts from the first byte; smtp starts in clear and is upgraded below when StartTls
    // is chosen.
    const QByteArray url = (servidor.seguranca == Seguranca::Ssl ? "smtps://" : "smtp://")
        + servidor.host.trimmed().toUtf8() + ":" + QByteArray::number(servidor.porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on unencrypted.
    if (servidor.seguranca == Seguranca::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Given up only when the transfer stalls (below 100 bytes a second for
    // that long), so a large attachment on a slow line still goes.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(servidor.segundosLimite));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // EHLO names this machine as libcurl sees it; nothing else travels.
    QByteArray usuario = servidor.usuario.toUtf8(), senha = servidor.senha.toUtf8();
    if (servidor.autenticar) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = "<" + m.remetente.toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista rcpt;
    for (const QString& d : m.destinatarios)
        rcpt.add("<" + d.toUtf8() + ">");
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.p);

    Lista hdr;
    const QDateTime agora = QDateTime::currentDateTime();
    // Offset in minutes, split into hours and minutes: -10800 s gives -180 and "-0300", 19800 s
    // gives 330 and "+0530". The sign is written apart so that the padding works on the absolute
    // value.
    const int desvio = agora.offsetFromUtc() / 60;
    const QByteArray fuso = QByteArray(desvio < 0 ? "-" : "+")
        + QByteArray::number(qAbs(desvio) / 60).rightJustified(2, '0')
        + QByteArray::number(qAbs(desvio) % 60).rightJustified(2, '0');
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // user's language.
    hdr.add("Date: " + QLocale::c().toString(agora, u"ddd, dd MMM yyyy HH:mm:ss "_s).toLatin1() + fuso);
    hdr.add("From: " + endereco(m.nomeRemetente, m.remetente));
    QByteArray para;
    for (const QString& d : m.destinatarios)
        para += (para.isEmpty() ? "" : ", ") + d.toUtf8();
    hdr.add("To: " + para);
    hdr.add("Subject: " + cabecalho(m.assunto));
    const QString dominio = m.remetente.section(u'@', 1);
    hdr.add("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + dominio.toLatin1() + ">");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, hdr.p);

    // Declared after the curl handle, so it is freed before the handle is.
    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* corpo = curl_mime_addpart(mime.get());
    const QByteArray texto = m.corpo.toUtf8();
    curl_mime_data(corpo, texto.constData(), static_cast<size_t>(texto.size()));
    const QByteArray tipo = m.tipoCorpo.toLatin1() + "; charset=UTF-8";
    curl_mime_type(corpo, tipo.constData());
    curl_mime_encoder(corpo, "quoted-printable");
    QByteArray caminho, nome, tipoAnexo;
    if (!m.anexo.isEmpty()) {
        curl_mimepart* anexo = curl_mime_addpart(mime.get());
        caminho = QFile::encodeName(m.anexo);
        nome = QFileInfo(m.anexo).fileName().toUtf8();
        tipoAnexo = QMimeDatabase().mimeTypeForFile(m.anexo).name().toLatin1();
        // Only the path is stored here; the content is read while sending. The call also sets a
        // file name from the path, which the next one replaces with the UTF-8 name.
        curl_mime_filedata(anexo, caminho.constData());
        curl_mime_filename(anexo, nome.constData());
        curl_mime_type(anexo, tipoAnexo.isEmpty() ? "application/octet-stream" : tipoAnexo.constData());
        curl_mime_encoder(anexo, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    char detalhe[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
    const CURLcode res = curl_easy_perform(c);
    std::fill(senha.begin(), senha.end(), '\0');
    if (res != CURLE_OK) {
        r.erro = textoCurl(res, detalhe);
        return r;
    }
    r.enviado = true;
    return r;
}

}  // namespace mail

namespace mail {

// Only the value 1 turns on authentication or security. No display name is passed on, so the From
// header carries the bare address, and the stall limit stays at its default.
int Enviar(const QString&, int, const QString&, const QString&, const QString& hostSmtp, int portaSmtp,
           const QString& usuarioSmtp, const QString& senhaSmtp, const QString& remetente, const QString&,
           const QString& destinatario, const QString& assunto, const QString& anexo, const QString& corpo,
           int autenticacao, int conexaoSegura, const QString& tipoConteudo, int, int, QString* motivo)
{
    Servidor s;
    s.host = hostSmtp;
    s.porta = portaSmtp;
    s.seguranca = SegurancaDaPorta(conexaoSegura == 1, portaSmtp);
    s.autenticar = autenticacao == 1;
    s.usuario = usuarioSmtp;
    s.senha = senhaSmtp;
    Mensagem m;
    m.remetente = remetente.trimmed();
    m.destinatarios = Destinatarios(destinatario);
    m.assunto = assunto;
    m.corpo = corpo;
    // An empty type keeps the text/plain default of Mensagem.
    if (!tipoConteudo.isEmpty())
        m.tipoCorpo = tipoConteudo;
    m.anexo = anexo;
    const Resultado r = Envia(s, m);
    // Written on success too, where it becomes empty and clears any earlier message.
    if (motivo)
        *motivo = r.erro;
    return r.enviado ? 1 : 0;
}

}  // namespace mail
