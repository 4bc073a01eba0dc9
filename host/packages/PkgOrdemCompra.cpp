// The host's stored code the direct purchase orders call:
// ZORPA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA, which spreads
// an item's total over a distribution table's rows. It commits nothing: the
// caller's transaction holds its work.

#include "db/Types.h"
#include "packages/Packages.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

using db::sqlite::CallContext;

rtl::Variant arg(const std::vector<rtl::Variant>& a, size_t i)
{
    return i < a.size() ? a[i] : rtl::Variant::null();
}

// Cents, half away from zero.
int64_t centavos(double valor)
{
    return int64_t(std::llround(valor * 100.0));
}

}  // namespace

void registerPkgOrdemCompra(db::sqlite::Catalog& catalog)
{
    // One row per table row: the item's total times the row's percentage, in
    // cents; the last row takes what the others left, so the rows add up.
    catalog.addProcedure(
        u"ZORPA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"_s,
        [](CallContext& ctx, std::vector<rtl::Variant>& a) {
            const rtl::Variant total = firstValue(
                ctx.connection, u"SELECT NVL(VALOR_TOTAL, 0) FROM ZORPA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = :item"_s,
                {{u"item"_s, arg(a, 1)}});
            if (total.isNullOrEmpty())
                throw db::EDBEngineError(u"ORA-20001: Item da ordem de compra não localizado."_s, 20001);
            auto c = ctx.connection.openCursor(
                u"SELECT PERCENTUAL, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM ZORPA_GER.TABELA_RATEIO_ITEM "
                "WHERE ID_TABELA_RATEIO = :tabela ORDER BY CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO"_s,
                {{u"tabela"_s, arg(a, 0)}});
            std::vector<std::vector<rtl::Variant>> linhas;
            std::vector<rtl::Variant> r;
            while (c->next(r)) linhas.push_back(r);
            c.reset();
            const int64_t totalCentavos = centavos(total.toDouble());
            int64_t usado = 0;
            for (size_t i = 0; i < linhas.size(); ++i) {
                const double perc = linhas[i][0].isNullOrEmpty() ? 0 : linhas[i][0].toDouble();
                const int64_t v = i + 1 == linhas.size() ? totalCentavos - usado
                                                         : centavos(total.toDouble() * perc / 100.0);
                usado += v;
                db::BindList b{{u"item"_s, arg(a, 1)},
                               {u"valor"_s, double(v) / 100.0},
                               {u"empenho"_s, linhas[i][1]},
                               {u"objeto"_s, linhas[i][2]}};
                ctx.connection.execute(
                    u"INSERT INTO ZORPA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, VALOR, "
                    "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO) VALUES (ZORPA_MAT.SQ_ITEM_COMPRA_CUSTO.NEXTVAL, :item, "
                    ":valor, :empenho, :objeto)"_s,
                    b);
            }
        },
        {db::ParamDirection::Input, db::ParamDirection::Input});
}

}  // namespace hostdb::packages
