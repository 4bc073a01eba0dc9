#pragma once
// The host's side of the receivable documents: the statements of its
// invoiced-notes window and of its slip form, and what the host does before
// it calls a duplicate or slip job (the key lists, the queries opened on the
// chosen load, the slip parameters).

#include "contract/U_Nota_Faturada.h"

#include "rtl/DateTime.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace receber {

// The base duplicate statement (vSqlDuplicata): titles of the invoices `nf`
// with their customer, to be extended by "and ..." and "order by".
QStringList SqlDuplicata();
// The alternative: the same columns over the titles of the load's orders
// whose invoices carry no title link of their own.
QStringList SqlDuplicataAlternativa();
// Orders of the load whose representative has commission type 3.
QStringList SqlVerificaMarchant();
// The invoices of one load.
QStringList SqlNotaFiscal();
// The slip dataset: open titles of bank collection, one row each.
QStringList SqlImpressaoBoleto();

// Sets the window up on a load: the invoices under key 0 (the text
// duplicate), the titles under key 2 (the dot-matrix duplicate), the
// statements, Q_Nota_Fiscal open on the load.
void PreparaNotaFaturada(TF_Nota_Faturada& form, int romaneio, const QList<int>& notas, const QList<int>& titulos);

// The slip dataset with its parameters, closed; an indexed title's amount is
// corrected by its index on `dataBase` (today when not given).
void PreparaBoletos(TF_Nota_Faturada_Detalhe_Impressao& form, double primeiroBoleto, int banco,
                    std::optional<rtl::TDateTime> dataBase = std::nullopt);

}  // namespace receber
