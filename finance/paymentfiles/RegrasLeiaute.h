#pragma once
// Rules every payment-file layout shares about what its fields can carry.

#include <QStringList>

namespace db { class DataSet; }

namespace pagfor {

// The refusals of the current row of the items, one message each: letters
// in a field the layout writes as digits (the favoured party's bank,
// agency and account, the clearing code and the tax period always, plus
// `camposNumericos`), a payment without date, an item without amount.
QStringList ValoresQueOLeiauteNaoCarrega(const db::DataSet& itens, const QStringList& camposNumericos,
                                         bool pagamentoSemData);

}  // namespace pagfor
