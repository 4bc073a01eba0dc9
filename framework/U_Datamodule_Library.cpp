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

namespace fw {

TDataModule_Library* DataModule_Library = nullptr;

TcxLocalizer::~TcxLocalizer() = default;

void TcxLocalizer::LoadFromFile(const QString& fileName)
{
    fileName_ = fileName;
    ini_ = std::make_unique<rtl::IniFile>(fileName);
}

TDataModule_Library::TDataModule_Library(vcl::Component* owner)
    : vcl::DataModule(owner, QStringLiteral("DataModule_Library")), Database1(&Sessao(), QStringLiteral("Data_Base"))
{
    using T = TDataModule_Library;
    vcl::FormBuilder b(this);
    Database1.setName(QStringLiteral("Database1"));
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
    const QString ini = QDir(PastaProgramaHost()).filePath(QStringLiteral("traducaodevexpress.ini"));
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
    db::Query q(Sessao(), QStringLiteral("Data_Base"));
    q.SQL().Add(QStringLiteral("BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"));
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.ExecSQL();
}

QString PastaProgramaHost()
{
    return QCoreApplication::applicationDirPath();
}

QString SenhaRole()
{
    // Taken out of the environment on the first read (kept in memory for
    // the process): child processes and /proc never see it.
    QString senha = rtl::EnvironmentSecret("ERP_ROLE_PASSWORD");
    QString origem = QStringLiteral("ERP_ROLE_PASSWORD");
    if (senha.isEmpty()) {
        const rtl::UserSettings config(QStringLiteral("\\Software\\Veltrana\\Patches\\Banco"));
        senha = config.ReadString(QStringLiteral("SenhaRole"));
        origem = QStringLiteral("SenhaRole em %1").arg(config.fileName());
    }
    if (senha.isEmpty())
        throw rtl::Exception(
            QStringLiteral("Senha da role ZORPA_USER não configurada (defina ERP_ROLE_PASSWORD ou %1).").arg(origem));
    // The password travels inside the statement text: only a plain word may.
    static const QRegularExpression palavra(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    if (!palavra.match(senha).hasMatch()) {
        rtl::WipeString(senha);
        throw rtl::Exception(QStringLiteral("Senha da role ZORPA_USER inválida em %1.").arg(origem));
    }
    return senha;
}

double EmpresaPadrao(const db::Database& conexao, double padrao)
{
    double valor = 0;
    if (rtl::TryStrToFloat(conexao.Params().Values(QStringLiteral("DEFAULT COMPANY")), valor, rtl::FormatSettings::brazil()))
        return valor;
    return padrao;
}

void ConfiguraSessao(db::Database& conexao, double empresaPadrao)
{
    {
        // One buffer holds the statement with the password, sent straight to
        // the session and overwritten after use, whatever the outcome.
        QString senha = SenhaRole();
        QString comando = QStringLiteral("SET ROLE ZORPA_USER IDENTIFIED BY ");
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
    q.SQL().Add(QStringLiteral("BEGIN ZORPA.SET_NLS_PARAMETERS; END;"));
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add(QStringLiteral("BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"));
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(empresaPadrao);
    q.ExecSQL();
}

}  // namespace fw
