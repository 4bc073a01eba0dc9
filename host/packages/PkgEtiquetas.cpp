// The host's stored code the produced labels read: ZORPA_VEN.PESO_BRUTO_PRODUTO
// (a box's gross weight from its product's packaging). Their pre-payment check,
// ZORPA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO, stands with the
// payment orders' stored code (PkgOrdemPagamento.cpp).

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
}

}  // namespace hostdb::packages
