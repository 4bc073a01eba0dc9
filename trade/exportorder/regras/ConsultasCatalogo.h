#pragma once
// Small helpers of the rules that run the catalogue's statements by name on
// the database's own connection (inside whatever transaction it holds).

#include "db/Connection.h"
#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <vector>

namespace ov::consulta {

inline db::BindValue B(const char* nome, const rtl::Variant& v)
{
    return db::BindValue{QString::fromLatin1(nome), v};
}

// Every row of the named statement.
inline std::vector<std::vector<rtl::Variant>> linhas(db::Database& base, const char* nome, const db::BindList& binds)
{
    auto cursor = base.connection().openCursor(Sql(QString::fromLatin1(nome)).texto(), binds);
    std::vector<std::vector<rtl::Variant>> r;
    std::vector<rtl::Variant> l;
    while (cursor->next(l)) r.push_back(l);
    return r;
}

// The first column of the first row, or null.
inline rtl::Variant primeiro(db::Database& base, const char* nome, const db::BindList& binds)
{
    const auto r = linhas(base, nome, binds);
    return r.empty() || r[0].empty() ? rtl::Variant::null() : r[0][0];
}

inline void executa(db::Database& base, const char* nome, db::BindList binds)
{
    base.connection().execute(Sql(QString::fromLatin1(nome)).texto(), binds);
}

inline bool vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

inline double numero(const rtl::Variant& v)
{
    return vazio(v) ? 0.0 : v.toDouble();
}

}  // namespace ov::consulta
