// ZORPA_VEN.NOTAS_PEDIDO: the numbers of a sales order's outgoing invoices,
// joined by commas, as the container views show them.

#include "db/Types.h"
#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

void registerPkgContainer(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(u"ZORPA_VEN.NOTAS_PEDIDO"_s, 1,
                        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            if (a.empty() || a[0].isNullOrEmpty()) return rtl::Variant::null();
                            auto c = ctx.connection.openCursor(
                                u"SELECT DISTINCT NOTA_SAIDA FROM ZORPA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :p "
                                 "AND NOTA_SAIDA IS NOT NULL ORDER BY NOTA_SAIDA"_s,
                                {{u"p"_s, a[0]}});
                            QStringList notas;
                            std::vector<rtl::Variant> l;
                            while (c->next(l)) notas << l[0].toString();
                            if (notas.isEmpty()) return rtl::Variant::null();
                            return rtl::Variant(notas.join(u','));
                        });
}

}  // namespace hostdb::packages
