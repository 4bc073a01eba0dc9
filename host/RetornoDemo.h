#pragma once
// The demo's bank returns: what each bank sends back for a remittance of its
// layout, made from the remittance itself (every record paid on the date and
// for the amount it asked, with the bank's own marks), so that every reader
// finds the demo's items again.

#include <QByteArray>
#include <QString>

namespace erphost {

// The return `leitor` (a reader export) reads for `remessa`; empty when the
// reader is not one of the ten.
QByteArray retornoDemonstracao(const QString& leitor, const QByteArray& remessa);

}  // namespace erphost
