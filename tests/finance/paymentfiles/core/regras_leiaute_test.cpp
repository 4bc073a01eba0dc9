// What no field of a layout can carry, judged on an item row without any
// window.

#include "finance/paymentfiles/RegrasLeiaute.h"

#include "db/MemDataSet.h"

#include <gtest/gtest.h>

namespace {

TEST(RegrasLeiaute, LettersInNumericFieldsAndMissingDateOrAmount)
{
    db::MemDataSet item;
    for (const char* campo : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "NOSSO_NUMERO"})
        item.FieldDefs().Add(QString::fromLatin1(campo), db::FieldType::String, 20);
    item.FieldDefs().Add(QStringLiteral("VALOR_BRUTO"), db::FieldType::Float);
    item.CreateDataSet();
    item.Append();
    item.FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setAsString(QStringLiteral(" 341 "));
    item.FieldByName(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")).setAsString(QStringLiteral("22O1"));
    item.FieldByName(QStringLiteral("CONTA_CORRENTE")).setAsString(QString());
    item.FieldByName(QStringLiteral("NOSSO_NUMERO")).setAsString(QStringLiteral("AB12"));
    item.Post();

    EXPECT_EQ(pagfor::ValoresQueOLeiauteNaoCarrega(item, {}, false),
              QStringList({QStringLiteral("Agência do fornecedor \"22O1\" deve conter somente números!"),
                           QStringLiteral("Valor a pagar não preenchido!")}));
    // A field the layout writes as digits only where it says so.
    EXPECT_EQ(pagfor::ValoresQueOLeiauteNaoCarrega(item, {QStringLiteral("NOSSO_NUMERO")}, true),
              QStringList({QStringLiteral("Agência do fornecedor \"22O1\" deve conter somente números!"),
                           QStringLiteral("Nosso número \"AB12\" deve conter somente números!"),
                           QStringLiteral("Data de pagamento não preenchida!"),
                           QStringLiteral("Valor a pagar não preenchido!")}));
}

}  // namespace
