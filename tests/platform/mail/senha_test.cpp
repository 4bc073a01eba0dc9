/*
 * Seals mail passwords and reads them back, with the key taken either from ERP_MAIL_KEY or from
 * the user's settings file. The fixture gives each test an empty configuration folder and no key,
 * so a test that wants one sets it before the first Encrypt or Decrypt. Unreadable stored text
 * must give an empty password, while a bad key or key file must raise.
 */
#include "mail/Senha.h"

#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case runs with its own configuration folder and no key in the environment.
class Senha : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qunsetenv("ERP_MAIL_KEY");
        // Clearing the variable is not enough on its own: rtl is also told to drop the value, so
        // that a key from an earlier test does not carry over.
        rtl::ForgetEnvironmentSecret("ERP_MAIL_KEY");
    }
    void TearDown() override
    {
        qunsetenv("XDG_CONFIG_HOME");
        rtl::ForgetEnvironmentSecret("ERP_MAIL_KEY");
    }
    QTemporaryDir config;
};

// 64 hexadecimal digits, which is 32 bytes, the same length as the key made by the program itself.
const char* const kChave = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

}  // namespace

TEST_F(Senha, WhatIsSealedReadsBackAndNeverShowsInTheClear)
{
    qputenv("ERP_MAIL_KEY", kChave);
    const QString guardada = mail::Encrypt(u"Senh@ção 123"_s);
    EXPECT_TRUE(guardada.startsWith(u"v1:"_s));
    EXPECT_FALSE(guardada.contains(u"Senh"_s));
    EXPECT_EQ(mail::Decrypt(guardada), u"Senh@ção 123"_s);
    // A fresh nonce each time: the same password never stores the same text.
    EXPECT_NE(mail::Encrypt(u"Senh@ção 123"_s), guardada);
    // An empty password stays empty and gets no v1: prefix.
    EXPECT_EQ(mail::Encrypt(QString()), QString());
}

TEST_F(Senha, AnythingElseCountsAsNotRemembered)
{
    qputenv("ERP_MAIL_KEY", kChave);
    const QString guardada = mail::Encrypt(u"segredo"_s);
    QString adulterada = guardada;
    // Writes an A, or a B where an A already stands, so exactly one character always differs while
    // prefix and length stay the same.
    adulterada[adulterada.size() - 3] = adulterada[adulterada.size() - 3] == u'A' ? u'B' : u'A';
    // The v2 case keeps the sealed body and changes only the three-character prefix, so the
    // version mark alone must be enough to reject it.
    for (const QString& v : {QString(), u"segredo"_s, u"v1:"_s, u"v1:@@@"_s, u"v2:"_s + guardada.mid(3), adulterada})
        EXPECT_EQ(mail::Decrypt(v), QString()) << v.toStdString();

    // Sealed under another deployment's key.
    rtl::ForgetEnvironmentSecret("ERP_MAIL_KEY");
    qputenv("ERP_MAIL_KEY", "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100");
    // A well-formed but different key gives an empty password and no exception, unlike the
    // malformed key tested further down.
    EXPECT_EQ(mail::Decrypt(guardada), QString());
}

TEST_F(Senha, WithoutAKeyOneIsMadeAndKeptInTheSettings)
{
    EXPECT_EQ(mail::Decrypt(u"v1:AAAA"_s), QString());
    const QString guardada = mail::Encrypt(u"segredo"_s);
    // This local hides the fixture's member of the same name: here config is the settings object,
    // not the folder.
    const rtl::UserSettings config(u"\\Software\\Veltrana\\Patches\\Correio"_s);
    EXPECT_EQ(config.ReadString(u"ChaveSenhas"_s).size(), 64);
    // This works only if Decrypt finds the key that Encrypt stored, as none is in the environment.
    EXPECT_EQ(mail::Decrypt(guardada), u"segredo"_s);
}

TEST_F(Senha, AMalformedKeyIsAnErrorNamingWhereItCameFrom)
{
    qputenv("ERP_MAIL_KEY", "curta");
    try {
        mail::Encrypt(u"segredo"_s);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_TRUE(e.message().contains(u"ERP_MAIL_KEY"_s));
    }
}

namespace {
// Gives the permission bits, or 0 when the file cannot be examined, so a missing file also fails
// the comparison with 0600.
unsigned modo(const QString& arquivo)
{
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}
}  // namespace

// The key never sits in a file others can read: made owner-only, a wider
// existing file tightened, a link refused.
TEST_F(Senha, TheKeyFileIsTheUsersAlone)
{
    const rtl::UserSettings config(u"\\Software\\Veltrana\\Patches\\Correio"_s);
    const QString guardada = mail::Encrypt(u"segredo"_s);
    EXPECT_EQ(modo(config.fileName()), 0600u);

    // 0644 lets group and others read. Merely reading a password afterwards must both succeed and
    // bring the file back to 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(config.fileName()).constData(), 0644), 0);
    EXPECT_EQ(mail::Decrypt(guardada), u"segredo"_s);
    EXPECT_EQ(modo(config.fileName()), 0600u);

    // The file moves aside and a symbolic link takes its name. The key behind it is still the
    // right one, so the exception is owed to the link alone.
    const QString outro = config.fileName() + u".outro"_s;
    ASSERT_TRUE(QFile::rename(config.fileName(), outro));
    ASSERT_TRUE(QFile::link(outro, config.fileName()));
    EXPECT_THROW(mail::Decrypt(guardada), rtl::Exception);
}
