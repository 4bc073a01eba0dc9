// ZORPA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(codigo_empresa): the company's
// current billing date; a company without a billing row raises "no data
// found", as the package's SELECT INTO does.
// ZORPA_FRO.DESCRICAO_EQUIPAMENTO(codigo_equipamento): the vehicle's
// description; null for an unknown vehicle.

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

void registerPkgNotaSaida(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(
        u"ZORPA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            db::BindList p{db::BindValue{u"empresa"_s, args.empty() ? rtl::Variant() : args[0]}};
            auto c = ctx.connection.openCursor(
                u"SELECT DATA_FATURAMENTO FROM ZORPA_VEN.PARAMETRO_FATURAMENTO WHERE CODIGO_EMPRESA = :empresa"_s, p);
            std::vector<rtl::Variant> linha;
            if (!c->next(linha)) throw db::EDBEngineError(u"ORA-01403: dados não encontrados"_s, 1403);
            return linha[0];
        });
    catalog.addFunction(
        u"ZORPA_FRO.DESCRICAO_EQUIPAMENTO"_s, 1,
        [](db::sqlite::CallContext& ctx, const std::vector<rtl::Variant>& args) -> rtl::Variant {
            return firstValue(ctx.connection,
                              u"SELECT DESCRICAO FROM ZORPA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :codigo"_s,
                              {db::BindValue{u"codigo"_s, args.empty() ? rtl::Variant() : args[0]}});
        });
}

}  // namespace hostdb::packages
