// ZORPA_VEN.NOTAS_PEDIDO: the numbers of a sales order's outgoing invoices,
// joined by commas, as the container views show them; and
// ZORPA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO: what was paid of a payable title
// (its payments' net values, 0 without any).

#include "db/Types.h"
#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

// Adds two read-only functions keyed by a single number, one building a text list and one a sum.
// An empty key returns null from both, but a key without matching rows differs: the list is null,
// while the sum is 0.
void registerPkgContainer(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(u"ZORPA_VEN.NOTAS_PEDIDO"_s, 1,
                        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            if (a.empty() || a[0].isNullOrEmpty()) return rtl::Variant::null();
                            // DISTINCT shows a number once even when several rows of the order
                            // carry it, and rows still without a number are left out so that no
                            // empty entry gets between the commas.
                            auto c = ctx.connection.openCursor(
                                u"SELECT DISTINCT NOTA_SAIDA FROM ZORPA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :p "
                                 "AND NOTA_SAIDA IS NOT NULL ORDER BY NOTA_SAIDA"_s,
                                {{u"p"_s, a[0]}});
                            QStringList notas;
                            std::vector<rtl::Variant> l;
                            while (c->next(l)) notas << l[0].toString();
                            if (notas.isEmpty()) return rtl::Variant::null();
                            // Invoices 101 and 102 give "101,102", with no space after the comma.
                            return rtl::Variant(notas.join(u','));
                        });
    catalog.addFunction(u"ZORPA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO"_s, 1,
                        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
                            if (a.empty() || a[0].isNullOrEmpty()) return rtl::Variant::null();
                            // SUM over no rows is NULL, which NVL turns into 0, so an unpaid title
                            // reads as 0 and not as unknown.
                            auto c = ctx.connection.openCursor(
                                u"SELECT NVL(SUM(VALOR_LIQUIDO), 0) FROM ZORPA_FIN.PAGAMENTO_TITULO "
                                 "WHERE SEQUENCIAL_TITULO_PAGAR = :t"_s,
                                {{u"t"_s, a[0]}});
                            std::vector<rtl::Variant> l;
                            // An aggregate without GROUP BY yields one row even for an unknown
                            // title; the 0 here only covers a cursor that returns none.
                            return c->next(l) ? l[0] : rtl::Variant(0);
                        });
}

}  // namespace hostdb::packages
