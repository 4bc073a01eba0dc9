#include "mail/Senha.h"

#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <sodium.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

const QString kGrupo = u"\\Software\\Veltrana\\Patches\\Correio"_s;
const QString kChave = u"ChaveSenhas"_s;
constexpr char kPrefixo[] = "v1:";

void iniciaSodium()
{
    if (sodium_init() < 0)
        throw rtl::Exception(u"Biblioteca de criptografia indisponível."_s);
}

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

// The deployment key; made and kept in the per-user setting when none is given.
QByteArray chave(bool criar)
{
    const QString ambiente = rtl::EnvironmentSecret("ERP_MAIL_KEY");
    if (!ambiente.isEmpty()) {
        QByteArray k = deHex(ambiente);
        if (k.isEmpty())
            throw rtl::Exception(u"ERP_MAIL_KEY deve ter 64 dígitos hexadecimais."_s);
        return k;
    }
    rtl::UserSettings config(kGrupo);
    const QString guardada = config.ReadString(kChave);
    if (!guardada.isEmpty()) {
        QByteArray k = deHex(guardada);
        if (k.isEmpty())
            throw rtl::Exception(u"%1 em %2 deve ter 64 dígitos hexadecimais."_s.arg(kChave, config.fileName()));
        return k;
    }
    if (!criar)
        return {};
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    config.WriteString(kChave, QString::fromLatin1(k.toHex()));
    return k;
}

}  // namespace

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
    QByteArray saida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(saida.data());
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
    if (caixa.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(caixa.constData());
    QByteArray claro(caixa.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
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
