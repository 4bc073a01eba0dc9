#pragma once
// The host's stored code, registered into the SQLite catalogue. Internal to
// hostdb: callers use hostdb::registerPackages().

#include "db/Connection.h"
#include "db/sqlite/Catalog.h"

#include <QByteArray>
#include <QString>

namespace hostdb::packages {

void registerPkgZorpa(db::sqlite::Catalog& catalog);           // ZORPA.PKG_ZORPA, ZORPA.SET_NLS_PARAMETERS
void registerPkgErro(db::sqlite::Catalog& catalog);            // ZORPA.PKG_ERRO
void registerPermissaoEmpresa(db::sqlite::Catalog& catalog);   // ZORPA.PERMISSAO_EMPRESA
void registerPkgInconsistenciaContabil(db::sqlite::Catalog& catalog);
void registerRoleCheck(db::sqlite::Catalog& catalog);
void registerPkgNotaSaida(db::sqlite::Catalog& catalog);   // billing date, vehicle description
void registerFuncoesCheque(db::sqlite::Catalog& catalog);      // ZORPA_FIN.DESCRICAO_TITULO, F_TITULOS_PAGOS_CHEQUE
void registerPkgOrdemVenda(db::sqlite::Catalog& catalog);      // containers, item copy, due dates
void registerPkgOrdemPagamento(db::sqlite::Catalog& catalog);   // contract balances, rates, payment-order settlements, pre-payment check
void registerPkgCreditoIdentificado(db::sqlite::Catalog& catalog);   // finance packages of credit identification
void registerPkgEtiquetas(db::sqlite::Catalog& catalog);       // gross weight of a box
void registerPkgContainer(db::sqlite::Catalog& catalog);       // outgoing invoice numbers of a sales order
void registerPkgOrdemCompra(db::sqlite::Catalog& catalog);      // distribution tables of purchase items
void registerPkgInvoice(db::sqlite::Catalog& catalog);            // invoice expenses, index values, receipts

// First column of the first row, or null when there is no row.
rtl::Variant firstValue(db::Connection& conn, const QString& sql, const db::BindList& params = {});

// The user-facing text for a database error message.
QString mensagemErro(const QString& message);

// Role passwords: PBKDF2-HMAC-SHA256 over the UTF-8 secret.
struct RoleDigest {
    QByteArray salt;
    int iterations = 0;
    QByteArray hash;
};
RoleDigest digestRoleSecret(const QString& secret);
bool roleSecretMatches(const QString& secret, const RoleDigest& stored);

}  // namespace hostdb::packages
