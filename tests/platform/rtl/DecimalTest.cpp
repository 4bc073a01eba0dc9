/*
 * Exact decimal arithmetic is checked here against the noise of binary floating point. Values come
 * in as doubles, text or variants, go through products, quotients and rounding, and are mostly
 * compared through toString(), which writes a point, no grouping and no exponent. Results that do
 * not fit the type or the target raise EConvertError instead of being clamped.
 */
#include "rtl/Decimal.h"
#include "rtl/Exception.h"
#include "rtl/Variant.h"

#include <gtest/gtest.h>

using namespace rtl;
using namespace Qt::StringLiterals;

TEST(Decimal, DoublesAreTakenAsTheDecimalTheyPrintAs)
{
    struct Caso { double in; const char* texto; };
    // The sum 0.1 + 0.2 keeps its 17 digits: the double is taken as the shortest text that reads
    // back to it, not tidied to 0.3.
    for (const Caso& c : {Caso{0.1, "0.1"}, Caso{3.4476, "3.4476"}, Caso{55772.71, "55772.71"}, Caso{-0.0049999, "-0.0049999"},
                          Caso{1e20, "100000000000000000000"}, Caso{1e-30, "0.000000000000000000000000000001"},
                          Caso{0.1 + 0.2, "0.30000000000000004"}, Caso{0, "0"}})
        EXPECT_EQ(Decimal::fromDouble(c.in).toString(), QString::fromLatin1(c.texto)) << c.in;
    EXPECT_THROW(Decimal::fromDouble(1e300), EConvertError);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST(Decimal, ArithmeticIsExactAndRoundsHalfAwayFromZeroOnce)
{
    // Two decimals times four give six, so the product is held in full and the rounding below
    // starts from exact digits.
    const Decimal p = Decimal::fromDouble(55772.71) * Decimal::fromDouble(3.4476);
    EXPECT_EQ(p.toString(), u"192281.994996"_s);
    EXPECT_EQ(p.rounded(2).toString(), u"192281.99"_s);
    EXPECT_EQ(p.toCents(), 19228199);
    struct Caso { const char* in; int casas; const char* out; };
    // 0.0049999 must give 0: rounding it first to 0.005 and then to two places would wrongly reach
    // 0.01.
    for (const Caso& c : {Caso{"0.005", 2, "0.01"}, Caso{"-0.005", 2, "-0.01"}, Caso{"0.0049999", 2, "0"},
                          Caso{"2.675", 2, "2.68"}, Caso{"1.0000000000000000000000000000000000005", 36, "1.000000000000000000000000000000000001"},
                          Caso{"9223372036854.775", 2, "9223372036854.78"}})
        EXPECT_EQ(Decimal::parse(QString::fromLatin1(c.in)).rounded(c.casas).toString(), QString::fromLatin1(c.out)) << c.in;
    // Beyond 64 bits of cents.
    const Decimal grande = Decimal::parse(u"92233720368547758.08"_s) + Decimal::parse(u"0.01"_s);
    EXPECT_EQ(grande.toString(), u"92233720368547758.09"_s);
    // In cents this is 9223372036854775809, two above the largest int64_t.
    EXPECT_THROW(grande.toCents(), EConvertError);
    EXPECT_EQ(Decimal::parse(u"10"_s).divided(Decimal::parse(u"3"_s), 2).toString(), u"3.33"_s);
    // -20/3 is -6.67, which goes to -7; 1/8 is 0.125, a tie that goes away from zero to 0.13.
    EXPECT_EQ(Decimal::parse(u"-20"_s).divided(Decimal::parse(u"3"_s), 0).toString(), u"-7"_s);
    EXPECT_EQ(Decimal::parse(u"1"_s).divided(Decimal::parse(u"8"_s), 2).toString(), u"0.13"_s);
    EXPECT_THROW(Decimal(1).divided(Decimal(), 2), EConvertError);
    // The product needs 40 digits; 38 digits still fit, as the comparison test shows.
    EXPECT_THROW(Decimal::parse(u"99999999999999999999"_s) * Decimal::parse(u"99999999999999999999"_s), EConvertError);
}

TEST(Decimal, ReadsVariantsTextAndComparesByValue)
{
    // Variant text treats the point as grouping, while parse() takes either point or comma as the
    // decimal mark.
    EXPECT_EQ(Decimal::fromVariant(Variant(u"1.234,56"_s)).toString(), u"1234.56"_s);
    EXPECT_EQ(Decimal::fromVariant(Variant(Currency::fromRaw(12345))).toString(), u"1.2345"_s);
    EXPECT_EQ(Decimal::fromVariant(Variant(42)).toString(), u"42"_s);
    EXPECT_THROW(Decimal::fromVariant(Variant::null()), EVariantError);
    EXPECT_THROW(Decimal::parse(u"12a"_s), EConvertError);
    EXPECT_EQ(Decimal::parse(u"1,50"_s), Decimal::parse(u"1.5"_s));
    EXPECT_LT(Decimal::parse(u"-2"_s), Decimal::parse(u"-1.99"_s));
    EXPECT_GT(Decimal::parse(u"99999999999999999999999999999999999999"_s), Decimal::parse(u"0.5"_s));
    EXPECT_EQ(Decimal::parse(u"192281.99"_s).toDouble(), 192281.99);
    // 192281.994996 rounded to ten-thousandths is 192281.9950, hence raw 1922819950.
    EXPECT_EQ(Currency::fromRaw(557727100).mulRounded(3.4476).raw(), 1922819950);
}
