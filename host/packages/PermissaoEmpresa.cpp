// ZORPA.PERMISSAO_EMPRESA(codigo_empresa): 1 when the session user may see the
// company, else 0. A user restricted in ZORPA.USUARIO_EMPRESA sees the listed
// companies only; a user without rows there sees every company.

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

void registerPermissaoEmpresa(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(
        u"ZORPA.PERMISSAO_EMPRESA"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            if (args.empty() || args[0].isNullOrEmpty())
                return 0;
            const QString login = ctx.session.user.trimmed().toUpper();
            auto cursor = ctx.connection.openCursor(
                u"SELECT COUNT(*) TOTAL, "
                               "SUM(CASE WHEN CODIGO_EMPRESA = :empresa THEN 1 ELSE 0 END) PERMITIDA "
                               "FROM ZORPA.USUARIO_EMPRESA WHERE LOGIN = :login"_s,
                {db::BindValue{u"empresa"_s, args[0].toDouble()},
                 db::BindValue{u"login"_s, login}});
            std::vector<rtl::Variant> row;
            if (!cursor->next(row) || row.size() < 2 || row[0].toInt64() == 0)
                return 1;
            return row[1].isNullOrEmpty() || row[1].toInt64() == 0 ? 0 : 1;
        });
}

}  // namespace hostdb::packages
