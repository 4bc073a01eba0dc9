// The conversions of the bank files' values.

#include "finance/returns/Leitura.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(Conversoes, NumerosEValores)
{
    EXPECT_EQ(retorno::ConverteSomenteNumeros(QStringLiteral("D0004711  ")), 4711);
    EXPECT_EQ(retorno::ConverteSomenteNumeros(QStringLiteral("D   ")), 0);
    EXPECT_EQ(retorno::somenteNumeros(QStringLiteral("T12-3")), QStringLiteral("123"));
    EXPECT_FALSE(retorno::numeroOuNada(QStringLiteral("D0004711")).has_value());
    EXPECT_FALSE(retorno::numeroOuNada(QString()).has_value());
    EXPECT_EQ(*retorno::numeroOuNada(QStringLiteral("0004711")), 4711);
    EXPECT_DOUBLE_EQ(retorno::valorCentavos(QStringLiteral("000000001234567")), 12345.67);
    EXPECT_THROW(retorno::valorCentavos(QStringLiteral("               ")), rtl::EConvertError);
    EXPECT_DOUBLE_EQ(retorno::valorPartes(QStringLiteral("00000012345"), QStringLiteral("67")), 12345.67);
    EXPECT_EQ(retorno::decimal(12345), QStringLiteral("12345"));
}

TEST(Conversoes, Datas)
{
    auto d = [](rtl::TDateTime t) { return rtl::DateToStr(t); };
    EXPECT_EQ(d(retorno::dataDDMMAAAA(QStringLiteral("17032025"))), QStringLiteral("17/03/2025"));
    EXPECT_EQ(d(retorno::dataAAAAMMDD(QStringLiteral("20250317"))), QStringLiteral("17/03/2025"));
    EXPECT_EQ(d(retorno::dataDDMMAA20(QStringLiteral("311224"))), QStringLiteral("31/12/2024"));
    // The hundred years that start fifty years before the current one.
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(QStringLiteral("170524"), 2026)), QStringLiteral("17/05/2024"));
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(QStringLiteral("010180"), 2026)), QStringLiteral("01/01/1980"));
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(QStringLiteral("010176"), 2026)), QStringLiteral("01/01/1976"));
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(QStringLiteral("010175"), 2026)), QStringLiteral("01/01/2075"));
    EXPECT_THROW(retorno::dataDDMMAAAA(QStringLiteral("32132025")), rtl::EConvertError);
    EXPECT_FALSE(retorno::talvez(retorno::dataDDMMAAAA, QStringLiteral("        ")).has_value());
}

}  // namespace
