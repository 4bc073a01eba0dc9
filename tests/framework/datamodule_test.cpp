// The data modules' own connections: the session set-up (role, NLS,
// company), the role password as a setting, and the second connection.

#include "rtl/Settings.h"
#include "FrameFixture.h"

#include "db/Query.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The cast is to a reference, so a connection of another kind throws std::bad_cast instead of
// giving a null pointer. The caller gets the live state of the session, not a copy, so each read
// shows what the connection holds at that moment.
db::sqlite::SessionState& sessaoDe(db::Database& d)
{
    return dynamic_cast<db::sqlite::SqliteConnection&>(d.connection()).session();
}

// A Qt message handler is a plain function pointer and can capture nothing, so the lines it
// collects have to live outside the test that installs it. The test clears the list first.
QStringList capturados;
void capturaLog(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    capturados << msg;
}

}  // namespace

TEST_F(FrameTest, OwnConnectsSetUpTheSessionWithTheirDefaultCompany)
{
    // empresa is the text of the parameter, bde the company the first connection must end with and
    // segunda that of the second. "12" gives 12 on both, but a missing or unreadable number gives
    // 1 on the first and 0 on the second.
    struct Caso {
        const char* nome;
        const char* empresa;   // nullptr: no "DEFAULT COMPANY"
        double bde;
        double segunda;
    };
    const Caso casos[] = {
        {"missing", nullptr, 1, 0},
        {"a number", "12", 12, 12},
        {"no number", "abc", 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QMap<QString, QString> p = handOverPadrao();
        p.remove(u"DEFAULT COMPANY"_s);
        if (c.empresa) p.insert(u"DEFAULT COMPANY"_s, QString::fromUtf8(c.empresa));
        sincroniza(p);

        // Database1 connecting by itself with the parameters it was given.
        db::Database& d1 = fw::DataModule_Library->Database1;
        // After the hand-over Database1 rides on the host's session. Only a Close followed by an
        // Open makes it connect by itself and run the set-up, which is why adopted() must be false
        // afterwards.
        d1.Close();
        d1.Open();
        EXPECT_FALSE(d1.adopted());
        EXPECT_EQ(sessaoDe(d1).activeRole, u"ZORPA_USER"_s);
        EXPECT_EQ(sessaoDe(d1).nlsDateFormat, u"DD/MM/YYYY"_s);
        EXPECT_EQ(fw::RetornaEmpresaAtual().toDouble(), c.bde);

        fw::TGlobal_Library* g = fw::CriaGlobalLibrary(fw::Aplicacao());
        ASSERT_TRUE(g->DBXConnection.Connected());
        EXPECT_EQ(sessaoDe(g->DBXConnection).activeRole, u"ZORPA_USER"_s);
        EXPECT_EQ(fw::RetornaEmpresaAtualXE().toDouble(), c.segunda);
        // An instance that exists is used as it is.
        EXPECT_EQ(fw::CriaGlobalLibrary(nullptr), g);
        // An instance left alive would be handed out again in the next case, still carrying the
        // company of this one.
        fw::LiberaGlobalLibrary();
        EXPECT_TRUE(fw::Global_Library.isNull());
        d1.Close();
    }
}

TEST_F(FrameTest, SessionSetUpSendsTheThreeStatementsWithTheSecretRedacted)
{
    db::Database d;
    // Adopting a session sends no set-up of its own, so the statements compared below all come
    // from ConfiguraSessao.
    d.adopt(host);
    d.Params().Add(u"DEFAULT COMPANY=7"_s);
    // The 7 from the parameter list wins over the 1 passed here, as the bind and the read-back
    // below confirm.
    fw::ConfiguraSessao(d, fw::EmpresaPadrao(d, 1));
    EXPECT_EQ(enviadosComoTexto(), (QStringList{"SET ROLE ZORPA_USER IDENTIFIED BY ***",
                                                "BEGIN ZORPA.SET_NLS_PARAMETERS; END;",
                                                "BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"}));
    // binds runs parallel to the statements, so index 2 belongs to SET_EMPRESA. The sizes are
    // asserted first because the lines below index into both levels.
    ASSERT_EQ(binds.size(), 3u);
    ASSERT_EQ(binds[2].size(), 1u);
    EXPECT_EQ(binds[2][0].value.type(), rtl::VarType::Double);
    EXPECT_EQ(binds[2][0].value.toDouble(), 7.0);
    // Asking the package itself proves that the call took effect in this session, not merely that
    // it was sent.
    EXPECT_EQ(valor(u"select ZORPA.PKG_ZORPA.Get_Empresa from dual"_s).toDouble(), 7.0);
}

TEST_F(FrameTest, AWrongRolePasswordFailsTheConnectAndIsNeverWritten)
{
    sincroniza();
    // It has to be a plain word: SenhaRole refuses text with other characters, and then the
    // database would never get to answer with ORA-01979.
    const QString errada = u"ERRADA5SENHA8XYZ"_s;
    qputenv("ERP_ROLE_PASSWORD", errada.toUtf8());
    db::Database& d1 = fw::DataModule_Library->Database1;
    d1.Close();
    capturados.clear();
    // Installing a handler returns the one before it, which is kept so that it can be put back
    // right after the Open.
    const QtMessageHandler anterior = qInstallMessageHandler(capturaLog);
    QString erro;
    try {
        d1.Open();
    } catch (const db::EDBEngineError& e) {
        // erro stays empty when Open does not throw, so the ORA-01979 check also catches a connect
        // that wrongly succeeds.
        erro = e.message();
    }
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(erro.startsWith(u"ORA-01979"_s)) << erro.toStdString();
    EXPECT_FALSE(erro.contains(errada));
    EXPECT_FALSE(d1.Connected());
    EXPECT_FALSE(capturados.join(QLatin1Char('\n')).contains(errada));

    // The second connection fails the same way.
    EXPECT_THROW(fw::CriaGlobalLibrary(fw::Aplicacao()), db::EDBEngineError);
    // A half-made instance left in the global would be returned by the next call as if it were
    // connected.
    EXPECT_TRUE(fw::Global_Library.isNull());
}

// Holding the role password, the process leaves no core dump and lets no
// debugger of the same user read it (checked in a child, which starts dumpable).
TEST_F(FrameTest, HoldingTheRolePasswordTheProcessIsNotDumpable)
{
    // The child has its own copy of the environment and of the dumpable flag, so nothing it
    // changes reaches the test process. It reports by exit code, since a failure recorded in the
    // child would be lost with it.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        // Without proof that the flag was 1 beforehand, the 0 found at the end would say nothing
        // about SenhaRole.
        const bool antes = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
        ::setenv("ERP_ROLE_PASSWORD", kSenhaRole, 1);
        const bool leu = fw::SenhaRole() == QString::fromLatin1(kSenhaRole);
        ::_exit(antes && leu && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // WEXITSTATUS has a meaning only for a normal exit, so a child ended by a signal has to fail
    // here first.
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

TEST_F(FrameTest, TheRolePasswordComesFromTheEnvironmentOrTheUserFile)
{
    QTemporaryDir config;
    // An empty configuration folder keeps the settings of whoever runs the tests from supplying a
    // password.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Read once, the password leaves the environment and stays with the process.
    qputenv("ERP_ROLE_PASSWORD", kSenhaRole);
    EXPECT_EQ(fw::SenhaRole(), QString::fromLatin1(kSenhaRole));
    EXPECT_FALSE(qEnvironmentVariableIsSet("ERP_ROLE_PASSWORD"));
    EXPECT_EQ(fw::SenhaRole(), QString::fromLatin1(kSenhaRole));

    // Without this the remembered value would answer the next call, and the missing password would
    // go unnoticed.
    rtl::ForgetEnvironmentSecret("ERP_ROLE_PASSWORD");
    EXPECT_THROW(fw::SenhaRole(), rtl::Exception);

    // QFile::open creates the file but not the folder it sits in.
    QDir().mkpath(config.filePath(u"Veltrana"_s));
    QFile f(config.filePath(u"Veltrana/Patches.conf"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Banco]\nSenhaRole=") + kSenhaRole + "\n");
    f.close();
    EXPECT_EQ(fw::SenhaRole(), QString::fromLatin1(kSenhaRole));

    // Only a plain word may travel inside the statement, and the message never shows it.
    qputenv("ERP_ROLE_PASSWORD", "x; DROP TABLE y");
    try {
        // The file written above still holds a good password, so this also shows that a bad value
        // in the environment is refused rather than passed over for the file.
        fw::SenhaRole();
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_FALSE(e.message().contains(u"DROP"_s));
    }
    // The remembered secret and the variable belong to the whole process, so they are undone for
    // the tests that run after this one.
    rtl::ForgetEnvironmentSecret("ERP_ROLE_PASSWORD");
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(FrameTest, NoHandOverLeavesTheSecondConnectionWithoutServer)
{
    // Starting from language 2 makes the 1 expected below a real reset, not a value that was there
    // all along.
    sincroniza({{u"LANGUAGE"_s, u"2"_s}});
    executa(u"DELETE ZORPA.ZORPA_SESSION"_s);
    fw::DBSync(host.get());   // a second DBSync finds nothing and empties the list
    EXPECT_EQ(fw::DataModule_Library->Database1.Params().Count(), 0);
    EXPECT_EQ(fw::DataModule_Library->siLangDispatcher_Main.ActiveLanguage, 1);
    EXPECT_THROW(fw::CriaGlobalLibrary(fw::Aplicacao()), db::EDatabaseError);
}

TEST(DataModuleXE, TypeMapRules)
{
    // The mapping depends on type, precision and scale together: a Smallint of precision 1 becomes
    // ShortInt, while one of precision 4 stays as it is. The DateTime row becomes TimeStamp, and
    // the other rows keep their type.
    struct Caso { db::FieldType origem; int precisao; int escala; db::FieldType esperado; };
    const Caso casos[] = {
        {db::FieldType::Float, 10, 2, db::FieldType::Float},
        {db::FieldType::Smallint, 1, 0, db::FieldType::ShortInt},
        {db::FieldType::Smallint, 4, 0, db::FieldType::Smallint},
        {db::FieldType::Integer, 5, 0, db::FieldType::Integer},
        {db::FieldType::Integer, 8, 0, db::FieldType::Integer},
        {db::FieldType::Integer, 9, 0, db::FieldType::Integer},
        {db::FieldType::Largeint, 10, 0, db::FieldType::Largeint},
        {db::FieldType::DateTime, 0, 0, db::FieldType::TimeStamp},
        {db::FieldType::String, 30, 0, db::FieldType::String},
    };
    for (const Caso& c : casos) {
        db::Column col;
        col.type = c.origem;
        col.precision = c.precisao;
        col.scale = c.escala;
        EXPECT_EQ(fw::TipoMapeadoXE(col), c.esperado) << c.precisao << "," << c.escala;
    }
}

TEST_F(FrameTest, TheGridTranslationsLoadWhenTheirFileSitsBesideTheProgram)
{
    // Without the file the localizer keeps its own texts.
    EXPECT_FALSE(fw::DataModule_Library->cxLocalizer.Active);
    const QString ini = QDir(fw::PastaProgramaHost()).filePath(u"traducaodevexpress.ini"_s);
    // Going on would overwrite the installed file and then delete it.
    if (QFileInfo::exists(ini)) GTEST_SKIP() << "a translation file is installed beside the test program";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[1046]\ncxSDateToday=Hoje\n");
    f.close();
    // The module made at load found no file, so a second one is created now that the file exists.
    auto* dm = vcl::createForm<fw::TDataModule_Library>(fw::Aplicacao());
    // The file goes before the checks, so that a failing one cannot leave it behind for later
    // tests.
    QFile::remove(ini);
    EXPECT_TRUE(dm->cxLocalizer.Active);
    EXPECT_EQ(dm->cxLocalizer.LanguageIndex, 1);
    EXPECT_EQ(dm->cxLocalizer.FileName(), ini);
    dm->Free();
}
