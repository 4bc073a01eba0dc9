// What no field of a layout can carry, judged on an item row without any
// window.

#include "finance/paymentfiles/RegrasLeiaute.h"

#include "db/MemDataSet.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds one item row in memory and judges it twice, changing only the arguments. The second
// argument names further fields that must be digits, and the third asks for the payment date;
// messages are compared in order.
TEST(RegrasLeiaute, LettersInNumericFieldsAndMissingDateOrAmount)
{
    db::MemDataSet item;
    for (const char* campo : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE", "NOSSO_NUMERO"})
        item.FieldDefs().Add(QString::fromLatin1(campo), db::FieldType::String, 20);
    // VALOR_BRUTO is never assigned, so it stays null and yields the missing amount message in
    // both calls. The row has no payment date field at all.
    item.FieldDefs().Add(u"VALOR_BRUTO"_s, db::FieldType::Float);
    item.CreateDataSet();
    item.Append();
    item.FieldByName(u"CODIGO_BANCO_FORNECEDOR"_s).setAsString(u" 341 "_s);
    // The third character is the letter O, not a zero. The blanks around 341 and the empty
    // account, by contrast, raise no message.
    item.FieldByName(u"CODIGO_AGENCIA_FORNECEDOR"_s).setAsString(u"22O1"_s);
    item.FieldByName(u"CONTA_CORRENTE"_s).setAsString(QString());
    item.FieldByName(u"NOSSO_NUMERO"_s).setAsString(u"AB12"_s);
    item.Post();

    // With no extra field named and no date asked for, neither AB12 nor the missing date is
    // reported.
    EXPECT_EQ(pagfor::ValoresQueOLeiauteNaoCarrega(item, {}, false),
              QStringList({u"Agência do fornecedor \"22O1\" deve conter somente números!"_s,
                           u"Valor a pagar não preenchido!"_s}));
    // A field the layout writes as digits only where it says so.
    EXPECT_EQ(pagfor::ValoresQueOLeiauteNaoCarrega(item, {u"NOSSO_NUMERO"_s}, true),
              QStringList({u"Agência do fornecedor \"22O1\" deve conter somente números!"_s,
                           u"Nosso número \"AB12\" deve conter somente números!"_s,
                           u"Data de pagamento não preenchida!"_s,
                           u"Valor a pagar não preenchido!"_s}));
}

}  // namespace
