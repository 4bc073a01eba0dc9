#pragma once
// The library's data module: the database "Data_Base" through which every
// query of the library reaches the host's session, the language dispatcher of
// the framework windows and the grid localizer. Created by the main block,
// freed by LibExit.

#include "db/Database.h"
#include "vcl/DataModule.h"

#include <QStringList>
#include <memory>

namespace rtl {
class IniFile;
}

namespace fw {

using namespace Qt::StringLiterals;

// The language of the framework windows: 1 Portuguese, 2 Spanish, 3 English.
class TsiLangDispatcher {
public:
    QStringList Languages{u"Portuguese"_s, u"Spanish"_s, u"English"_s};
    int ActiveLanguage = 1;
};

// Grid and editor texts loaded from "traducaodevexpress.ini" beside the host program.
class TcxLocalizer {
public:
    ~TcxLocalizer();
    void LoadFromFile(const QString& fileName);
    QString FileName() const { return fileName_; }
    int LanguageIndex = 0;
    bool Active = false;

private:
    QString fileName_;
    std::unique_ptr<rtl::IniFile> ini_;
};

class TDataModule_Library : public vcl::DataModule {
public:
    explicit TDataModule_Library(vcl::Component* owner);
    ~TDataModule_Library() override;

    db::Database Database1;
    TsiLangDispatcher siLangDispatcher_Main;
    TcxLocalizer cxLocalizer;

    void DataModuleCreate(vcl::Component* Sender);
    // The session set-up of a connection of the library's own (never of the adopted one).
    void Database1AfterConnect(db::Database& Sender);
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// The active language of the framework windows (1 before the data module exists)
// and the text of it among the three given in UTF-8.
int IdiomaAtivo();
QString Traduz(const char* pt, const char* es, const char* en);

// The folder of the host program's executable (where "traducaodevexpress.ini" sits).
QString PastaProgramaHost();

// ---- session set-up shared by both data modules
// The role password: environment ERP_ROLE_PASSWORD, else the value
// "SenhaRole" of the group "Banco" in the user's file
// <config>/Veltrana/Patches.conf. Raises when it is missing or not a plain
// word; the password never appears in a message.
QString SenhaRole();
// The company of the connection's "DEFAULT COMPANY" parameter, read with the
// decimal comma; `padrao` when it is missing or no number.
double EmpresaPadrao(const db::Database& conexao, double padrao);
// SET ROLE with the role password, the NLS parameters and the company, on a
// short-lived query of the connection that has just connected. Errors propagate.
void ConfiguraSessao(db::Database& conexao, double empresaPadrao);

}  // namespace fw
