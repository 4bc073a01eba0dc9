/*
 * Opens a second database connection from the parameters DBSync left in Database1, and keeps it in
 * a hidden form. Connecting triggers the session set-up, so the role, NLS settings and company are
 * in place before CriaGlobalLibrary returns. TipoMapeadoXE stands apart and only maps column
 * types.
 */
#include "framework/U_Global_Library.h"

#include "framework/U_Datamodule_Library.h"
#include "rtl/Exception.h"
#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

QPointer<TGlobal_Library> Global_Library;

TGlobal_Library::TGlobal_Library(vcl::Component* owner) : vcl::Form(owner, u"Global_Library"_s)
{
    using T = TGlobal_Library;
    vcl::FormBuilder b(this);
    DBXConnection.setName(u"OracleConnection"_s);
    b.on(DBXConnection.AfterConnect, &T::DBXConnectionAfterConnect);
    SQLconectionThreads.setName(u"OracleConnection"_s);
    b.form().onCreate(&T::FormCreate);
}

TGlobal_Library::~TGlobal_Library()
{
    // A connection of our own: closing it ends its session.
    DBXConnection.Close();
    SQLconectionThreads.Close();
}

void TGlobal_Library::FormCreate(vcl::Component*)
{
    SQLconectionThreads.Close();
}

void TGlobal_Library::DBXConnectionAfterConnect(db::Database& Sender)
{
    // Without a numeric "DEFAULT COMPANY" the company here is 0, whereas the data module's own
    // handler falls back to 1.
    if (!ePDVOFFLine) ConfiguraSessao(Sender, EmpresaPadrao(Sender, 0));
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(db::Database& Sender)
{
    if (!ePDVOFFLine) Sender.Params() = DBXConnection.Params();
    Sender.Params().setValue(u"EnableBCD"_s, u"False"_s);
}

TGlobal_Library* CriaGlobalLibrary(vcl::Component* dono)
{
    // The existing instance keeps its first owner; `dono` is ignored in this case.
    if (Global_Library) return Global_Library;
    if (!DataModule_Library) throw rtl::Exception(u"DataModule_Library não foi criado."_s);
    const rtl::StringList& host = DataModule_Library->Database1.Params();
    auto* g = vcl::createForm<TGlobal_Library>(dono);
    try {
        rtl::StringList& p = g->DBXConnection.Params();
        p.Clear();
        for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
            p.Add(QString::fromLatin1(nome) + QLatin1Char('=') + host.Values(QString::fromLatin1(nome)));
        g->DBXConnection.Open();
    } catch (...) {
        g->Free();
        throw;
    }
    // Assigned only after Open has succeeded, so a failed connection leaves the global null and
    // the next call tries again.
    Global_Library = g;
    return g;
}

void LiberaGlobalLibrary()
{
    TGlobal_Library* g = Global_Library;
    // Cleared first, so code that runs during Free no longer finds the instance.
    Global_Library = nullptr;
    if (g) g->Free();
}

db::FieldType TipoMapeadoXE(const db::Column& coluna)
{
    if (db::isDateType(coluna.type) && coluna.type != db::FieldType::Date && coluna.type != db::FieldType::Time)
        return db::FieldType::TimeStamp;
    // Without a declared precision the source type stays.
    if (!db::isNumericType(coluna.type) || coluna.precision <= 0) return coluna.type;
    if (coluna.scale >= 1) return db::FieldType::Float;
    // Each limit fits its type: 99 in 8 bits, 9999 in 16, 99,999,999 in 32. Precision 10 with
    // scale 2 has already become Float; precision 9 with scale 0 keeps its type.
    if (coluna.precision <= 2) return db::FieldType::ShortInt;
    if (coluna.precision <= 4) return db::FieldType::Smallint;
    if (coluna.precision <= 8) return db::FieldType::Integer;
    return coluna.type;
}

}  // namespace fw
