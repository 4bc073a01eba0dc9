/*
 * Seals a mail password for storage and opens it again, using libsodium's secret-key encryption.
 * Encrypt and Decrypt both get their key from chave, which looks in the environment first and then
 * in the user's settings file; only Encrypt lets it make a new key. Before that file is read or
 * written, protegeArquivo checks its type, owner and mode. Bad key text or an unacceptable file
 * raises an exception, whereas a stored value that cannot be opened just comes back empty.
 */
#include "mail/Senha.h"

#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <sodium.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

const QString kGrupo = u"\\Software\\Veltrana\\Patches\\Correio"_s;
const QString kChave = u"ChaveSenhas"_s;
// Decrypt skips this prefix by a fixed length of 3, so the two must change together.
constexpr char kPrefixo[] = "v1:";

void iniciaSodium()
{
    // Later calls return 1, which is no error, so each entry point can simply call this again.
    if (sodium_init() < 0)
        throw rtl::Exception(u"Biblioteca de criptografia indisponível."_s);
}

// Gives the 32 key bytes for exactly 64 hex digits, after trimming, and an empty array for
// anything else; callers treat empty as invalid.
QByteArray deHex(const QString& texto)
{
    const QByteArray t = texto.trimmed().toLatin1();
    QByteArray r(crypto_secretbox_KEYBYTES, '\0');
    size_t n = 0;
    if (t.size() != 2 * crypto_secretbox_KEYBYTES
        || sodium_hex2bin(reinterpret_cast<unsigned char*>(r.data()), static_cast<size_t>(r.size()), t.constData(),
                          static_cast<size_t>(t.size()), nullptr, &n, nullptr) != 0
        || n != crypto_secretbox_KEYBYTES)
        return {};
    return r;
}

[[noreturn]] void recusaArquivo(const QString& arquivo, const QString& motivo)
{
    throw rtl::Exception(u"O arquivo %1, que guarda a chave das senhas de e-mail, %2."_s.arg(arquivo, motivo));
}

// The file that keeps the key is the user's alone (0600): an existing one
// readable by others is tightened, one that is not a regular file of this
// user is refused; a missing one is created owner-only before the key is
// written, and the settings writer keeps the mode of the file it replaces.
void protegeArquivo(const QString& arquivo, bool criar)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat st {};
    // lstat does not follow links, so a symbolic link shows up as a link and is refused by the
    // regular file test below.
    if (::lstat(nome.constData(), &st) != 0) {
        if (errno != ENOENT) recusaArquivo(arquivo, u"não pode ser lido (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (!criar) return;
        const QString pasta = QFileInfo(arquivo).absolutePath();
        if (!QDir().mkpath(pasta)) recusaArquivo(arquivo, u"não pode ser criado"_s);
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // EEXIST means another process made the file in the meantime; it then goes through the
        // same checks as one that existed from the start.
        if (fd < 0 && errno != EEXIST) recusaArquivo(arquivo, u"não pode ser criado (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (fd >= 0) ::close(fd);
        if (::lstat(nome.constData(), &st) != 0) recusaArquivo(arquivo, u"não pode ser criado"_s);
    }
    if (!S_ISREG(st.st_mode)) recusaArquivo(arquivo, u"não é um arquivo comum"_s);
    if (st.st_uid != ::geteuid()) recusaArquivo(arquivo, u"pertence a outro usuário"_s);
    // The mask 077 picks the group and other bits: 0644 leaves 044 and is tightened to 0600, while
    // 0600 leaves 0 and stays untouched.
    if ((st.st_mode & 077) != 0 && ::chmod(nome.constData(), 0600) != 0)
        recusaArquivo(arquivo, u"pode ser lido por outros usuários e não foi possível restringi-lo"_s);
}

// The deployment key; made and kept in the per-user setting when none is given.
QByteArray chave(bool criar)
{
    // A key in the environment wins, and a malformed one raises an error instead of falling back
    // to the setting, which would seal passwords under a different key.
    const QString ambiente = rtl::EnvironmentSecret("ERP_MAIL_KEY");
    if (!ambiente.isEmpty()) {
        QByteArray k = deHex(ambiente);
        if (k.isEmpty())
            throw rtl::Exception(u"ERP_MAIL_KEY deve ter 64 dígitos hexadecimais."_s);
        return k;
    }
    rtl::UserSettings config(kGrupo);
    protegeArquivo(config.fileName(), false);
    const QString guardada = config.ReadString(kChave);
    if (!guardada.isEmpty()) {
        QByteArray k = deHex(guardada);
        if (k.isEmpty())
            throw rtl::Exception(u"%1 em %2 deve ter 64 dígitos hexadecimais."_s.arg(kChave, config.fileName()));
        return k;
    }
    // When opening a password there is no use in a fresh key, as it could not match the one used
    // for sealing.
    if (!criar)
        return {};
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    // The file must exist with mode 0600 before the key goes in; the second check covers the file
    // as the settings writer left it.
    protegeArquivo(config.fileName(), true);
    config.WriteString(kChave, QString::fromLatin1(k.toHex()));
    protegeArquivo(config.fileName(), false);
    return k;
}

}  // namespace

// Follows the same precedence as chave but creates nothing, so it can name a setting that is still
// empty.
QString OrigemDaChave()
{
    if (!rtl::EnvironmentSecret("ERP_MAIL_KEY").isEmpty())
        return u"ERP_MAIL_KEY"_s;
    return u"%1 em %2"_s.arg(kChave, rtl::UserSettings(kGrupo).fileName());
}

QString Encrypt(const QString& senha)
{
    if (senha.isEmpty())
        return {};
    iniciaSodium();
    QByteArray k = chave(true);
    QByteArray claro = senha.toUtf8();
    // Layout is nonce (24 bytes), then tag (16) and ciphertext. A password of 5 bytes gives 45
    // bytes, 60 base64 characters and 63 with the prefix.
    QByteArray saida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
    // A nonce must not repeat under one key. Drawing it at random each time also means the same
    // password yields different stored texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(claro.constData()),
                          static_cast<unsigned long long>(claro.size()), nonce,
                          reinterpret_cast<const unsigned char*>(k.constData()));
    sodium_memzero(claro.data(), static_cast<size_t>(claro.size()));
    sodium_memzero(k.data(), static_cast<size_t>(k.size()));
    return QString::fromLatin1(kPrefixo) + QString::fromLatin1(saida.toBase64());
}

QString Decrypt(const QString& guardada)
{
    if (!guardada.startsWith(QLatin1String(kPrefixo)))
        return {};
    iniciaSodium();
    QByteArray k = chave(false);
    if (k.isEmpty())
        return {};
    const auto decod = QByteArray::fromBase64Encoding(guardada.mid(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decod)
        return {};
    const QByteArray& caixa = *decod;
    // Anything under 40 bytes cannot hold nonce and tag; without this test the size computed below
    // would be negative.
    if (caixa.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(caixa.constData());
    QByteArray claro(caixa.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // Checks the tag before giving out any text, so a wrong key or a changed byte makes it fail
    // rather than return garbage.
    const int ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()), nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(caixa.size() - crypto_secretbox_NONCEBYTES), nonce,
                                              reinterpret_cast<const unsigned char*>(k.constData()));
    sodium_memzero(k.data(), static_cast<size_t>(k.size()));
    if (ok != 0)
        return {};
    QString r = QString::fromUtf8(claro);
    sodium_memzero(claro.data(), static_cast<size_t>(claro.size()));
    return r;
}

}  // namespace mail
