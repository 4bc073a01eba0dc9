/*
 * Creates host databases through hostdb and prepares a connection for a test: its clock, its
 * session hand-over and single values read back.
 */
#include "tests/support/BaseHost.h"

#include "db/sqlite/SqliteConnection.h"
#include "hostdb/HostDb.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace teste {

std::shared_ptr<db::Connection> baseHost(const QString& arquivo, const QString& usuario, bool demo)
{
    db::ConnectParams params;
    // An empty user leaves the key out altogether instead of passing an empty name.
    if (!usuario.isEmpty()) params.insert(u"USER NAME"_s, usuario);
    auto conn = hostdb::createDatabase(arquivo, params);
    if (demo) hostdb::loadDemoData(*conn);
    return conn;
}

void fixaRelogio(db::Connection& c, const QDateTime& quando)
{
    // Casting to a reference throws std::bad_cast when the connection is not an SQLite one.
    dynamic_cast<db::sqlite::SqliteConnection&>(c).session().fixedNow = quando;
}

rtl::Variant valor(db::Connection& c, const QString& sql, const db::BindList& params)
{
    auto cursor = c.openCursor(sql, params);
    std::vector<rtl::Variant> linha;
    // No row and a NULL in the first column can both read as null, so an assertion on null doesn't
    // prove that a row exists.
    return cursor->next(linha) ? linha[0] : rtl::Variant::null();
}

void entregaSessao(db::Connection& c, const QString& arquivo, const QString& usuario)
{
    hostdb::writeSessionHandOver(c, {{u"SERVER NAME"_s, arquivo},
                                     {u"USER NAME"_s, usuario},
                                     {u"PASSWORD"_s, QString()},
                                     {u"DEFAULT COMPANY"_s, u"1"_s},
                                     {u"LANGUAGE"_s, u"1"_s}});
}

}  // namespace teste
