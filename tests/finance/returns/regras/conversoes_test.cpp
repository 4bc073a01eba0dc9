// The conversions of the bank files' values.

#include "finance/returns/Leitura.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Conversoes, NumerosEValores)
{
    EXPECT_EQ(retorno::ConverteSomenteNumeros(u"D0004711  "_s), 4711);
    EXPECT_EQ(retorno::ConverteSomenteNumeros(u"D   "_s), 0);
    EXPECT_EQ(retorno::somenteNumeros(u"T12-3"_s), u"123"_s);
    EXPECT_FALSE(retorno::numeroOuNada(u"D0004711"_s).has_value());
    EXPECT_FALSE(retorno::numeroOuNada(QString()).has_value());
    EXPECT_EQ(*retorno::numeroOuNada(u"0004711"_s), 4711);
    EXPECT_DOUBLE_EQ(retorno::valorCentavos(u"000000001234567"_s), 12345.67);
    EXPECT_THROW(retorno::valorCentavos(u"               "_s), rtl::EConvertError);
    EXPECT_DOUBLE_EQ(retorno::valorPartes(u"00000012345"_s, u"67"_s), 12345.67);
    EXPECT_EQ(retorno::decimal(12345), u"12345"_s);
}

TEST(Conversoes, Datas)
{
    auto d = [](rtl::TDateTime t) { return rtl::DateToStr(t); };
    EXPECT_EQ(d(retorno::dataDDMMAAAA(u"17032025"_s)), u"17/03/2025"_s);
    EXPECT_EQ(d(retorno::dataAAAAMMDD(u"20250317"_s)), u"17/03/2025"_s);
    EXPECT_EQ(d(retorno::dataDDMMAA20(u"311224"_s)), u"31/12/2024"_s);
    // The hundred years that start fifty years before the current one.
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"170524"_s, 2026)), u"17/05/2024"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010180"_s, 2026)), u"01/01/1980"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010176"_s, 2026)), u"01/01/1976"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010175"_s, 2026)), u"01/01/2075"_s);
    EXPECT_THROW(retorno::dataDDMMAAAA(u"32132025"_s), rtl::EConvertError);
    EXPECT_FALSE(retorno::talvez(retorno::dataDDMMAAAA, u"        "_s).has_value());
}

// Amounts and dates of plain digits are read without the general
// conversions: they must give what those give, errors included.
TEST(Conversoes, DigitosComoAConversaoGeral)
{
    for (const char* v : {"000000001234567", "0", "000000000000005", "999999999999999", "123456789012345",
                          "000000000000001", "000000000000050", "1"}) {
        const QString t = QString::fromLatin1(v);
        EXPECT_EQ(retorno::valorCentavos(t), rtl::RoundHalfAwayFromZero(rtl::StrToFloat(t) / 100.0, 2)) << v;
    }
    for (const char* v : {"-00000000001234", "1234,56", " 000000000123", "0000000000001234"}) {
        const QString t = QString::fromLatin1(v);
        double geral = 0;
        const bool ok = rtl::TryStrToFloat(t, geral);
        if (ok) EXPECT_EQ(retorno::valorCentavos(t), rtl::RoundHalfAwayFromZero(geral / 100.0, 2)) << v;
        else EXPECT_THROW(retorno::valorCentavos(t), rtl::EConvertError) << v;
    }
    for (const char* v : {"17032025", "29022024", "31122099", "01011900", "29022025", "31042025", "00012025",
                          "01130000", "01011899", "0101202a", "1703202", "17/03/25"}) {
        const QString t = QString::fromLatin1(v);
        const QString geral = rtl::Copy(t, 1, 2) + u'/' + rtl::Copy(t, 3, 2) + u'/' + rtl::Copy(t, 5, 4);
        rtl::TDateTime esperada = 0;
        if (rtl::TryStrToDate(geral, esperada)) EXPECT_EQ(retorno::dataDDMMAAAA(t), esperada) << v;
        else EXPECT_THROW(retorno::dataDDMMAAAA(t), rtl::EConvertError) << v;
    }
}

}  // namespace
