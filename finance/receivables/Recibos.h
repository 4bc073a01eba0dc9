#pragma once
// The statements and texts of the cheque receipts and of the issued-cheque
// list. The movement keys go into the statements as whole numbers only; an
// empty list gives no statement.

#include <QList>
#include <QString>
#include <QStringList>

namespace receber {

// "k1,k2,..." from whole numbers; empty for no key.
QString ListaMovimentos(const QList<int>& chaves);

// The issued-cheque list: one row per title payment of the movements, and one
// per movement without a title payment, by date, supplier and document.
QStringList SqlRelacaoCheques(const QString& movimentos);
// The receipts: one row per movement and per payee of its titles, and one per
// movement without titles; :empresa and :SEQUENCIAl_conta_corrente to bind.
QStringList SqlRecibos(const QString& movimentos, bool obrigatorioBancoPagar);

// "CAMPO GRANDE, 12 de MARÇO de 2026" from the company's city and a dd/mm/yyyy date.
QString LocalDataRecibo(const QString& cidade, const QString& data);
QString NomeMesRecibo(int mes);

}  // namespace receber
