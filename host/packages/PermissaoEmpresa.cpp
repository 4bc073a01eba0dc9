// ZORPA.PERMISSAO_EMPRESA(codigo_empresa): 1 when the session user may see the
// company, else 0. A user restricted in ZORPA.USUARIO_EMPRESA sees the listed
// companies only; a user without rows there sees every company.

#include "packages/Packages.h"

namespace hostdb::packages {

void registerPermissaoEmpresa(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(
        QStringLiteral("ZORPA.PERMISSAO_EMPRESA"), 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            if (args.empty() || args[0].isNullOrEmpty())
                return 0;
            const QString login = ctx.session.user.trimmed().toUpper();
            auto cursor = ctx.connection.openCursor(
                QStringLiteral("SELECT COUNT(*) TOTAL, "
                               "SUM(CASE WHEN CODIGO_EMPRESA = :empresa THEN 1 ELSE 0 END) PERMITIDA "
                               "FROM ZORPA.USUARIO_EMPRESA WHERE LOGIN = :login"),
                {db::BindValue{QStringLiteral("empresa"), args[0].toDouble()},
                 db::BindValue{QStringLiteral("login"), login}});
            std::vector<rtl::Variant> row;
            if (!cursor->next(row) || row.size() < 2 || row[0].toInt64() == 0)
                return 1;
            return row[1].isNullOrEmpty() || row[1].toInt64() == 0 ? 0 : 1;
        });
}

}  // namespace hostdb::packages
