// SET ROLE ... IDENTIFIED BY: the password is checked against the role's
// salted digest in ZORPA.SENHA_ROLE. Every failure is ORA-01979, and no
// message ever carries the password that was tried.

#include "packages/Packages.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

// Stored per row, so a later digest may use more rounds.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;

// HMAC written out over two hash objects: the key pads are set up once, not
// once per round.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key = password.size() > 64 ? QCryptographicHash::hash(password, QCryptographicHash::Sha256) : password;
    key.resize(64, '\0');
    QByteArray ipad(64, '\0');
    QByteArray opad(64, '\0');
    for (int i = 0; i < 64; ++i) {
        ipad[i] = char(key[i] ^ 0x36);
        opad[i] = char(key[i] ^ 0x5c);
    }
    QCryptographicHash inner(QCryptographicHash::Sha256);
    QCryptographicHash outer(QCryptographicHash::Sha256);
    auto hmac = [&](QByteArrayView a, QByteArrayView b) {
        inner.reset();
        inner.addData(ipad);
        inner.addData(a);
        inner.addData(b);
        outer.reset();
        outer.addData(opad);
        outer.addData(inner.resultView());
        return outer.result();
    };

    uchar blockIndex[4];
    qToBigEndian<quint32>(1, blockIndex);   // one block: the 32 bytes we keep
    QByteArray u = hmac(salt, QByteArrayView(reinterpret_cast<const char*>(blockIndex), 4));
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmac(u, {});
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

[[noreturn]] void invalidPassword(const QString& role)
{
    throw db::EDBEngineError(
        u"ORA-01979: senha ausente ou inválida para a role '%1'"_s.arg(role.toUpper()), 1979);
}

}  // namespace

RoleDigest digestRoleSecret(const QString& secret)
{
    RoleDigest d;
    d.salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(d.salt.begin(), d.salt.end());
    d.iterations = kIterations;
    d.hash = pbkdf2Sha256(secret.toUtf8(), d.salt, d.iterations);
    return d;
}

bool roleSecretMatches(const QString& secret, const RoleDigest& stored)
{
    if (stored.iterations <= 0 || stored.salt.isEmpty() || stored.hash.isEmpty())
        return false;
    return sameBytes(pbkdf2Sha256(secret.toUtf8(), stored.salt, stored.iterations), stored.hash);
}

void registerRoleCheck(db::sqlite::Catalog& catalog)
{
    catalog.setRoleCheck([](db::sqlite::CallContext& ctx, const QString& role, const QString& password) {
        auto cursor = ctx.connection.openCursor(
            u"SELECT SALT, ITERACOES, HASH_SENHA FROM ZORPA.SENHA_ROLE WHERE ROLE_NAME = :role"_s,
            {db::BindValue{u"role"_s, role.trimmed().toUpper()}});
        std::vector<rtl::Variant> row;
        if (!cursor->next(row) || row.size() < 3 || row[1].isNullOrEmpty())
            invalidPassword(role);
        RoleDigest stored;
        stored.salt = QByteArray::fromHex(row[0].toString().toLatin1());
        stored.iterations = row[1].toInt();
        stored.hash = QByteArray::fromHex(row[2].toString().toLatin1());
        if (!roleSecretMatches(password, stored))
            invalidPassword(role);
        ctx.session.activeRole = role.trimmed().toUpper();
    });
}

}  // namespace hostdb::packages
