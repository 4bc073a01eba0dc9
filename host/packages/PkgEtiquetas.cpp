// The host's stored code the produced labels read: ZORPA_VEN.PESO_BRUTO_PRODUTO
// (a box's gross weight from its product's packaging) and
// ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO (1 when the order's
// company validates the pre-payment at invoicing, else 0).

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {
rtl::Variant arg(const std::vector<rtl::Variant>& a, size_t i)
{
    return i < a.size() ? a[i] : rtl::Variant::null();
}
}  // namespace

void registerPkgEtiquetas(db::sqlite::Catalog& catalog)
{
    // Net weight plus the packaging of every piece.
    catalog.addFunction(
        u"ZORPA_VEN.PESO_BRUTO_PRODUTO"_s, 3,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
            if (arg(a, 1).isNullOrEmpty()) return rtl::Variant::null();
            const rtl::Variant tara = firstValue(
                ctx.connection, u"SELECT NVL(TARA_EMBALAGEM, 0) FROM ZORPA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :produto"_s,
                {db::BindValue{u"produto"_s, arg(a, 0)}});
            const double pecas = arg(a, 2).isNullOrEmpty() ? 0 : arg(a, 2).toDouble();
            return arg(a, 1).toDouble() + pecas * (tara.isNullOrEmpty() ? 0 : tara.toDouble());
        });
    catalog.addFunction(
        u"ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& a) -> rtl::Variant {
            const rtl::Variant v = firstValue(
                ctx.connection,
                u"SELECT NVL(P.VALIDA_PRE_PAGTO_FATURAMENTO, 0) FROM ZORPA_VEN.ORDEM_VENDA O, ZORPA_VEN.PARAMETRO_EXPORTACAO P "
                "WHERE O.ID_ORDEM_VENDA = :id AND P.CODIGO_EMPRESA = O.CODIGO_EMPRESA"_s,
                {db::BindValue{u"id"_s, arg(a, 0)}});
            return !v.isNullOrEmpty() && v.toDouble() == 1 ? 1 : 0;
        });
}

}  // namespace hostdb::packages
