#include "framework/U_Datamodule_Library.h"

#include "db/Query.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "rtl/Settings.h"
#include "vcl/Builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace fw {

TDataModule_Library* DataModule_Library = nullptr;

int IdiomaAtivo()
{
    return DataModule_Library ? DataModule_Library->siLangDispatcher_Main.ActiveLanguage : 1;
}

QString Traduz(const char* pt, const char* es, const char* en)
{
    const int idioma = IdiomaAtivo();
    return QString::fromUtf8(idioma == 2 ? es : idioma == 3 ? en : pt);
}

TcxLocalizer::~TcxLocalizer() = default;

void TcxLocalizer::LoadFromFile(const QString& fileName)
{
    fileName_ = fileName;
    ini_ = std::make_unique<rtl::IniFile>(fileName);
}

TDataModule_Library::TDataModule_Library(vcl::Component* owner)
    : vcl::DataModule(owner, u"DataModule_Library"_s), Database1(&Sessao(), u"Data_Base"_s)
{
    using T = TDataModule_Library;
    vcl::FormBuilder b(this);
    Database1.setName(u"Database1"_s);
    Database1.AfterConnect = vcl::handler(this, &T::Database1AfterConnect);
    b.form().onCreate(&T::DataModuleCreate);
}

TDataModule_Library::~TDataModule_Library()
{
    // An adopted session stays the host's: only our reference goes.
    Database1.Close();
}

void TDataModule_Library::DataModuleCreate(vcl::Component*)
{
    const QString ini = QDir(PastaProgramaHost()).filePath(u"traducaodevexpress.ini"_s);
    if (!QFileInfo::exists(ini)) return;
    cxLocalizer.LoadFromFile(ini);
    cxLocalizer.LanguageIndex = 1;
    cxLocalizer.Active = true;
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender)
{
    ConfiguraSessao(Sender, EmpresaPadrao(Sender, 1));
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query q(Sessao(), u"Data_Base"_s);
    q.SQL().Add(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s);
    q.ParamByName(u"empresa"_s).setAsFloat(codigo_empresa);
    q.ExecSQL();
}

QString PastaProgramaHost()
{
    return QCoreApplication::applicationDirPath();
}

QString SenhaRole()
{
    // Whatever its source, the password is in this process's memory from now on.
    rtl::MarkProcessNotDumpable();
    // Taken out of the environment on the first read (kept in memory for
    // the process): child processes and /proc never see it.
    QString senha = rtl::EnvironmentSecret("ERP_ROLE_PASSWORD");
    QString origem = u"ERP_ROLE_PASSWORD"_s;
    if (senha.isEmpty()) {
        const rtl::UserSettings config(u"\\Software\\Veltrana\\Patches\\Banco"_s);
        senha = config.ReadString(u"SenhaRole"_s);
        origem = u"SenhaRole em %1"_s.arg(config.fileName());
    }
    if (senha.isEmpty())
        throw rtl::Exception(
            u"Senha da role ZORPA_USER não configurada (defina ERP_ROLE_PASSWORD ou %1)."_s.arg(origem));
    // The password travels inside the statement text: only a plain word may.
    static const QRegularExpression palavra(u"^[A-Za-z0-9_$#]+$"_s);
    if (!palavra.match(senha).hasMatch()) {
        rtl::WipeString(senha);
        throw rtl::Exception(u"Senha da role ZORPA_USER inválida em %1."_s.arg(origem));
    }
    return senha;
}

double EmpresaPadrao(const db::Database& conexao, double padrao)
{
    double valor = 0;
    if (rtl::TryStrToFloat(conexao.Params().Values(u"DEFAULT COMPANY"_s), valor, rtl::FormatSettings::brazil()))
        return valor;
    return padrao;
}

void ConfiguraSessao(db::Database& conexao, double empresaPadrao)
{
    {
        // One buffer holds the statement with the password, sent straight to
        // the session and overwritten after use, whatever the outcome.
        QString senha = SenhaRole();
        QString comando = u"SET ROLE ZORPA_USER IDENTIFIED BY "_s;
        comando.reserve(comando.size() + senha.size());
        comando += senha;
        rtl::WipeString(senha);
        struct Apaga {
            QString& s;
            ~Apaga() { rtl::WipeString(s); }
        } apaga{comando};
        db::BindList nenhum;
        conexao.ensureConnected().execute(comando, nenhum);
    }
    db::Query q(conexao);
    q.SQL().Add(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s);
    q.ParamByName(u"empresa"_s).setAsFloat(empresaPadrao);
    q.ExecSQL();
}

}  // namespace fw
