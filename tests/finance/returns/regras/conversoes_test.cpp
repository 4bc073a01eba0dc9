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
    // The digits are picked out of the text wherever they stand, so the leading letter and the
    // trailing blanks drop out and "D0004711  " gives 4711.
    EXPECT_EQ(retorno::ConverteSomenteNumeros(u"D0004711  "_s), 4711);
    // With no digit at all the result is 0, not an error, so a caller cannot tell a blank number
    // from a real zero here.
    EXPECT_EQ(retorno::ConverteSomenteNumeros(u"D   "_s), 0);
    EXPECT_EQ(retorno::somenteNumeros(u"T12-3"_s), u"123"_s);
    // The strict counterpart: one letter makes the whole text no number, where
    // ConverteSomenteNumeros would still read 4711. An empty text gives no value as well.
    EXPECT_FALSE(retorno::numeroOuNada(u"D0004711"_s).has_value());
    EXPECT_FALSE(retorno::numeroOuNada(QString()).has_value());
    EXPECT_EQ(*retorno::numeroOuNada(u"0004711"_s), 4711);
    EXPECT_EQ(retorno::decimal(12345), u"12345"_s);
    // Blanks go from both ends only: the one between 12 and 3 stays, and so does the NUL, which
    // does not count as a blank.
    EXPECT_EQ(retorno::semBrancos(u"  12 3\0 "_s), u"12 3\0"_s);
}

// Amounts are exact cents of digits only: blanks around them are allowed,
// nothing else.
TEST(Conversoes, ValoresSoDeDigitos)
{
    const std::pair<const char*, qint64> aceitos[] = {
        {"000000001234567", 1234567}, {"000000000000000", 0}, {"000000000000005", 5},
        {"999999999999999", 999999999999999}, {"   1234567", 1234567}, {"1234567   ", 1234567}, {"1", 1}};
    for (const auto& [texto, centavos] : aceitos)
        EXPECT_EQ(retorno::valorCentavos(QString::fromLatin1(texto)), centavos) << texto;
    // The blanks allowed at the ends do not include a tab or a NUL, and digits of other scripts
    // are refused too. The last text would still fit a qint64, so it is its 19 digits that are
    // refused, not an overflow.
    const QString recusados[] = {u""_s, u"               "_s, u"-00000000012345"_s, u"+00000000012345"_s,
                                 u"00000001,2E+005"_s, u"0000000012345,6"_s, u"000000012345.60"_s,
                                 u"0000000 0012345"_s, u"00000000012345\0"_s, u"\000000000012345"_s,
                                 u"0000000000x1234"_s, u"\t00000000012345"_s, u"\u0661\u0662\u0663"_s,
                                 u"1234567890123456789"_s};
    for (const QString& t : recusados)
        EXPECT_THROW(retorno::valorCentavos(t), rtl::EConvertError) << t.toStdString();

    // Whole part and hundredths apart: "5" is read as the decimals after the comma.
    EXPECT_EQ(retorno::valorPartes(u"00000012345"_s, u"67"_s), 1234567);
    // A single decimal digit stands for tenths: 100 * 100 + 50 = 10050, not 10005.
    EXPECT_EQ(retorno::valorPartes(u"  100"_s, u"5"_s), 10050);
    EXPECT_EQ(retorno::valorPartes(u"00000000000"_s, u"01"_s), 1);
    // One bad part refuses the whole amount, and a blank part is an error, not a zero.
    for (const auto& [inteiro, decimais] : {std::pair{u"-0000012345"_s, u"67"_s}, std::pair{u"00000012345"_s, u"6,"_s},
                                            std::pair{u"00000012345"_s, u"  "_s}, std::pair{u"           "_s, u"67"_s},
                                            std::pair{u"0000001,2E5"_s, u"00"_s}, std::pair{u"00000012345"_s, u"\0"_s}})
        EXPECT_THROW(retorno::valorPartes(inteiro, decimais), rtl::EConvertError) << inteiro.toStdString();
    // That this text throws is already checked among the refused ones; here the message must quote
    // it unchanged.
    try {
        retorno::valorCentavos(u"00000001,2E+005"_s);
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.message(), u"o valor '00000001,2E+005' não é um número (só dígitos são aceitos)"_s);
    }
}

// Dates of digits only and real days, from 1900 on.
TEST(Conversoes, Datas)
{
    auto d = [](rtl::TDateTime t) { return rtl::DateToStr(t); };
    EXPECT_EQ(d(retorno::dataDDMMAAAA(u"17032025"_s)), u"17/03/2025"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAAA(u"29022024"_s)), u"29/02/2024"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAAA(u"01011900"_s)), u"01/01/1900"_s);
    EXPECT_EQ(d(retorno::dataAAAAMMDD(u"20250317"_s)), u"17/03/2025"_s);
    EXPECT_EQ(d(retorno::dataDDMMAA20(u"311224"_s)), u"31/12/2024"_s);
    // The hundred years that start fifty years before the current one.
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"170524"_s, 2026)), u"17/05/2024"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010180"_s, 2026)), u"01/01/1980"_s);
    // With 2026 the window runs from 1976 to 2075, so 76 is its first year and 75, in the next
    // line, its last. The current year is passed in, which keeps these results fixed as time goes
    // by.
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010176"_s, 2026)), u"01/01/1976"_s);
    EXPECT_EQ(d(retorno::dataDDMMAAJanela(u"010175"_s, 2026)), u"01/01/2075"_s);
    for (const QString& t : {u"32132025"_s, u"29022025"_s, u"31042025"_s, u"00012025"_s, u"01002025"_s,
                             u"01130000"_s, u"01011899"_s, u"17030202"_s, u"0101202a"_s, u"1703202"_s, u"170320255"_s,
                             u"17/03/25"_s, u"1703 025"_s, u"1703202\0"_s, u"-1032025"_s, u"        "_s, u""_s})
        EXPECT_THROW(retorno::dataDDMMAAAA(t), rtl::EConvertError) << t.toStdString();
    for (const QString& t : {u"20250229"_s, u"2025031 "_s, u"20251301"_s, u"18991231"_s})
        EXPECT_THROW(retorno::dataAAAAMMDD(t), rtl::EConvertError) << t.toStdString();
    // The literal is split after \x00 because a hex escape takes in every hex digit that follows
    // it, the 5 included.
    for (const QString& t : {u"300225"_s, u"31042"_s, u"3104 5"_s, u"3104\x00" "5"_s})
        EXPECT_THROW(retorno::dataDDMMAA20(t), rtl::EConvertError) << t.toStdString();
    for (const QString& t : {u"310425"_s, u"17052a"_s, u"1705245"_s})
        EXPECT_THROW(retorno::dataDDMMAAJanela(t, 2026), rtl::EConvertError) << t.toStdString();
    // The same blanks make dataDDMMAAAA throw above; talvez turns that into no value, for dates
    // that may be left out.
    EXPECT_FALSE(retorno::talvez(retorno::dataDDMMAAAA, u"        "_s).has_value());
}

}  // namespace
