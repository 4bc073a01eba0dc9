/*
 * Two ways of keeping settings are exercised: ini files edited in place, and user settings
 * addressed by a registry-style key but stored in a file under the config directory. The ini tests
 * put raw bytes in a temporary folder, work through IniFile and mostly compare raw bytes again.
 * Line endings, encoding, comments and untouched lines are therefore part of what is checked.
 */
#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace rtl;

namespace {

// Opened without the Text flag, so CRLF pairs reach the comparison unchanged.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Returns void because ASSERT_TRUE needs that; a failure leaves this helper, not the test that
// called it. The QFile closes on return, so the bytes are in the file before the caller reads it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

TEST(IniFile, ReadsLikeTheClassicFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ABRE.INI");
    writeAll(path, "; comment\r\n[Editor]\r\n WinWord = C:\\Office\\WINWORD.EXE \r\nTexto=\"a, b\"\r\n"
                   "Hex=0x1F\r\nDolar=$10\r\nBool=1\r\n\r\n[Outra]\r\nWinWord=x\r\n");
    IniFile ini(path);
    // Section and key match without regard to case, blanks around key and value are dropped, and
    // backslashes are plain characters.
    EXPECT_EQ(ini.ReadString("editor", "WINWORD", ""), "C:\\Office\\WINWORD.EXE");
    EXPECT_EQ(ini.ReadString("Editor", "Texto", ""), "a, b");
    EXPECT_EQ(ini.ReadString("Editor", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nada", "WinWord", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Editor", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Editor", "Dolar", 0), 16);
    // Text that is not a number yields the default instead of an error.
    EXPECT_EQ(ini.ReadInteger("Editor", "Texto", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Editor", "Bool", false));
    EXPECT_TRUE(ini.ReadBool("Editor", "missing", true));
    EXPECT_TRUE(ini.SectionExists("OUTRA"));
    EXPECT_TRUE(ini.ValueExists("Outra", "winword"));

    StringList keys;
    ini.ReadSection("Editor", keys);
    EXPECT_EQ(keys.toQStringList(), QStringList({"WinWord", "Texto", "Hex", "Dolar", "Bool"}));
    StringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.toQStringList(), QStringList({"Editor", "Outra"}));
}

TEST(IniFile, WritesInPlaceKeepingTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("conf.ini");
    writeAll(path, "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    // The existing line x=1 is replaced and takes the caller's spelling, X=10. The new key z goes
    // before the blank line that closes the section, not after it.
    ini.WriteString("a", "X", "10");
    ini.WriteString("A", "z", "3");
    ini.WriteInteger("C", "n", 5);
    ini.WriteBool("B", "flag", false);
    EXPECT_EQ(readAll(path), QByteArray("; keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\nflag=0\r\n[C]\r\nn=5\r\n"));
    ini.DeleteKey("B", "y");
    ini.EraseSection("C");
    EXPECT_EQ(readAll(path), QByteArray("; keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\nflag=0\r\n"));

    // A change made by someone else is seen on the next read.
    writeAll(path, "[A]\nx=outro valor mais longo\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "outro valor mais longo");

    // Neither the folder nor the file exists yet; the first write creates both, and a new file
    // gets plain LF endings.
    IniFile fresh(dir.filePath("sub/novo.ini"));
    fresh.WriteString("S", "k", "v");
    EXPECT_EQ(readAll(dir.filePath("sub/novo.ini")), QByteArray("[S]\nk=v\n"));
}

TEST(IniFile, Windows1252FilesStayWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducao.ini");
    writeAll(path, toCp1252(u"[Grid]\r\nTexto=Arraste um cabeçalho\r\n"_s));
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Grid", "Texto", ""), u"Arraste um cabeçalho"_s);
    ini.WriteString("Grid", "Outro", u"Ação"_s);
    // Had the file been rewritten as UTF-8, ç would come back here as two characters.
    EXPECT_EQ(fromCp1252(readAll(path)),
              u"[Grid]\r\nTexto=Arraste um cabeçalho\r\nOutro=Ação\r\n"_s);
}

TEST(IniFile, UnwritableFileRaises)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("blocker"), "x");
    IniFile ini(dir.filePath("blocker/inner.ini"));  // a file stands where the folder would be
    // The constructor accepts the impossible path; the error arrives with the first write.
    EXPECT_THROW(ini.WriteString("S", "k", "v"), EInOutError);
}

TEST(UserSettings, RegistryKeyMapsToTheUsersConfigDir)
{
    QTemporaryDir dir;
    // The variable belongs to the whole process, so the old value is kept and put back at the end.
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());

    const QString key = u"\\Software\\Veltrana\\Preferencias\\OrdemVendaExportacao"_s;
    UserSettings s(key);
    // The key's second part names the folder and the third the file. The last part separates
    // groups of values inside it, which is why the key ending in Outra does not see this value.
    EXPECT_EQ(s.fileName(), dir.path() + "/Veltrana/Preferencias.conf");
    EXPECT_FALSE(s.ValueExists("localizadorPrincipal"));
    EXPECT_EQ(s.ReadString("localizadorPrincipal", "0"), "0");
    s.WriteString("localizadorPrincipal", u"Container, ação"_s);
    EXPECT_EQ(UserSettings(key).ReadString("localizadorPrincipal"), u"Container, ação"_s);
    EXPECT_FALSE(UserSettings(u"\\Software\\Veltrana\\Preferencias\\Outra"_s).ValueExists("localizadorPrincipal"));
    s.DeleteValue("localizadorPrincipal");
    EXPECT_FALSE(UserSettings(key).ValueExists("localizadorPrincipal"));

    // Null means the variable was unset, which differs from set but empty, so it is removed again.
    if (oldXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldXdg);
}
