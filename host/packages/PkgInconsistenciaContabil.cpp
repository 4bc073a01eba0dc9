// ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL: the online accounting keeps what it
// found wrong in the session's pending list (ZORPA_FIS.INCONSISTENCIA_PENDENTE);
// GRAVA_INCONSISTENCIA records that list for the error window,
// ZERA_INCONSISTENCIA forgets it. Neither commits.

#include "packages/Packages.h"

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

void clearPending(db::Connection& conn)
{
    db::BindList none;
    conn.execute(u"DELETE ZORPA_FIS.INCONSISTENCIA_PENDENTE"_s, none);
}

}  // namespace

void registerPkgInconsistenciaContabil(db::sqlite::Catalog& catalog)
{
    catalog.addProcedure(
        u"ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"_s,
        [](db::sqlite::CallContext& ctx, std::vector<rtl::Variant>&) {
            db::BindList none;
            ctx.connection.execute(
                u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                               "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                               "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                               "FROM ZORPA_FIS.INCONSISTENCIA_PENDENTE"_s,
                none);
            clearPending(ctx.connection);
        });

    catalog.addProcedure(u"ZORPA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"_s,
                         [](db::sqlite::CallContext& ctx, std::vector<rtl::Variant>&) {
                             clearPending(ctx.connection);
                         });
}

}  // namespace hostdb::packages
