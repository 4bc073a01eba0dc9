#pragma once
// Rules every payment-file layout shares about what its fields can carry.

#include <QStringList>

#include <vector>

namespace db { class DataSet; class Field; }

namespace pagfor {

// The refusals of the current row of the items, one message each: letters
// in a field the layout writes as digits (the favoured party's bank,
// agency and account, the clearing code and the tax period always, plus
// `camposNumericos`), a payment without date, an item without amount, a
// title without due date, a CNPJ/CPF with letters or more than 14 digits.
QStringList ValoresQueOLeiauteNaoCarrega(const db::DataSet& itens, const QStringList& camposNumericos,
                                         bool pagamentoSemData);

// The same, with the fields looked up once for every row a writer walks:
// valid while the dataset keeps the fields it had when this was made.
class CamposDoLeiaute {
public:
    CamposDoLeiaute(const db::DataSet& itens, const QStringList& camposNumericos);
    QStringList recusas(bool pagamentoSemData) const;

private:
    struct Numerico {
        const db::Field* campo;
        const char* rotulo;
    };
    std::vector<Numerico> numericos_;
    std::vector<Numerico> documentos_;
    const db::Field* valorBruto_ = nullptr;
    const db::Field* titulo_ = nullptr;
    const db::Field* tipo_ = nullptr;
    const db::Field* vencimento_ = nullptr;
};

}  // namespace pagfor
