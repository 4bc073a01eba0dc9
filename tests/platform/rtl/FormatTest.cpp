/*
 * Numbers are turned into Brazilian text and back: masks, shortest text, strict parsing, rounding
 * and printf-like directives. Without explicit settings the comma is the decimal mark and the
 * point groups thousands; a FormatSettings argument overrides both. Formatting rounds halves away
 * from zero, while Round() goes to the even neighbour, so the two must not be swapped.
 */
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(FormatFloat, Masks)
{
    struct Case { const char* mask; double value; const char* out; };
    // Sections run positive;negative;zero. The value is rounded before the section is picked, so
    // 0.001 under "0.00" prints "zero". A negative section gets the absolute value and must write
    // its own sign or parentheses. A comma in the mask turns grouping on wherever it stands, and
    // literals keep their place among the digits: 1234 under "00-00" is "12-34".
    const Case cases[] = {
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0.5, "0,50"},
        {"###,###,##0.00", -1234.5, "-1.234,50"},
        {"###,###,##0.00", 2.675, "2,68"},          // half away from zero on the decimal value
        {"###,###,##0.00", -0.001, "0,00"},         // rounds to zero: no sign
        {"0.00", 1.005, "1,01"},
        {"0.00", 1234.5, "1234,50"},
        {"#.##", 1.5, "1,5"},
        {"#.##", 0, ""},
        {"#.##", 0.5, ",5"},
        {"#.##", 12, "12"},
        {"00000", 42, "00042"},
        {"00000", 1234567, "1234567"},              // never cut
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"000000000000000", 123456789012.34 * 100, "012345678901234"},
        {"00", 7, "07"},
        {"0,", 1234, "1.234"},
        {",0.00", 1234567.5, "1.234.567,50"},
        {",0.000", 0.0005, "0,001"},
        {"#,##0", 999.5, "1.000"},
        {"Total:,0", 1234, "Total:1.234"},
        {"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
        {"#,0.00;(#,0.00)", 1234.5, "1.234,50"},
        {"#,0.00;-#,0.00", -3, "-3,00"},
        {"0.00;;\"zero\"", 0, "zero"},
        {"0.00;;\"zero\"", 0.001, "zero"},
        {"0.00;(0.00);\"zero\"", -5, "(5,00)"},
        {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
        {"'#'0", 5, "#5"},
        {"00-00", 1234, "12-34"},
        {"0.0000", 1.23456789, "1,2346"},
        {"", 1234.5, "1234,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.out))
            << c.mask << " " << c.value;
}

TEST(FormatFloat, OtherSettingsAreHonoured)
{
    FormatSettings us;
    us.decimalSeparator = u'.';
    us.thousandSeparator = u',';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, us), "1,234.50");
    EXPECT_EQ(FloatToStr(0.5, us), "0.5");
}

TEST(FormatCurr, ExactTenThousandths)
{
    // Raw 12345 is 1.2345 and gives 1,23; raw 12350 is 1.2350, a tie, and goes away from zero to
    // 1,24.
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::fromRaw(12345)), "1,23");
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::fromRaw(12350)), "1,24");
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::fromRaw(-12350)), "-1,24");
    // These 19 digits would not survive a trip through double, so the raw integer has to be
    // formatted directly.
    EXPECT_EQ(FormatCurr("0.0000", Currency::fromRaw(9223372036854775807LL)), "922337203685477,5807");
    EXPECT_EQ(CurrToStr(Currency::fromRaw(12345000)), "1234,5");
}

TEST(FloatToStr, FifteenSignificantDigits)
{
    struct Case { double value; const char* out; };
    // Fifteen digits hide the tail of 0.1 + 0.2. The exponent form starts at 1E15 on the large
    // side and below 0.0001 on the small side.
    const Case cases[] = {
        {0, "0"}, {1234.5, "1234,5"}, {-0.25, "-0,25"}, {0.1 + 0.2, "0,3"}, {1.0 / 3, "0,333333333333333"},
        {100, "100"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {0.0001, "0,0001"},
        {0.00001, "1E-5"}, {1.5e-7, "1,5E-7"}, {12345678901234567.0, "1,23456789012346E16"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.out)) << c.value;
}

TEST(StrToFloat, StrictBrazilianText)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"1,5", 1.5}, {" -2,25 ", -2.25}, {"+3", 3}, {"1,", 1}, {",5", 0.5}, {"1E3", 1000}, {"1,5e-2", 0.015},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
    // The point is refused both as a decimal mark and as grouping, and a lone comma has no digit
    // to read.
    for (const char* bad : {"", " ", "abc", "1.5", "1.234,5", "1,5x", "--1", ",", "1E"}) {
        // 99 is a sentinel: a failed attempt must leave the caller's variable as it was.
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(bad), v)) << bad;
        EXPECT_EQ(v, 99);
    }
    EXPECT_THROW(StrToFloat("x"), EConvertError);
    EXPECT_EQ(StrToCurr("1234,5678").raw(), 12345678);
}

TEST(StrToInt, DecimalAndHex)
{
    struct Case { const char* text; bool ok; int value; };
    // Leading blanks are accepted but a trailing one is not. 2147483648 is one above the largest
    // int and fails instead of wrapping.
    const Case cases[] = {
        {"12", true, 12}, {"  -7", true, -7}, {"+3", true, 3}, {"$1F", true, 31}, {"0x10", true, 16},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"12 ", false, 0}, {"", false, 0},
        {"1,5", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        // What v holds after a failure is not pinned down for integers.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(StrToIntDef("x", 5), 5);
    EXPECT_THROW(StrToInt("x"), EConvertError);
    EXPECT_EQ(StrToInt64("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(IntToStr(-12), "-12");
}

TEST(Rounding, HalfEvenAndHalfAway)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-0.5), 0);
    // 500.00 over 100000.00, times 10000: 50
    EXPECT_EQ(Round(500.0 / 100000.0 * 10000), 50);
    // Ties are judged on the decimal value, although 2.675 has no exact double: 267.5 hundredths
    // go to the even 268, 266.5 to 266. 2.6651 is past the tie and goes up.
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.6651, 2), 2.67);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(2.665, 2), 2.67);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(-2.665, 2), -2.67);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(1000.005 * 0.3, 2), 300.0);
}

TEST(Format, Directives)
{
    EXPECT_EQ(Format("Week %.2d", {Variant(3)}), "Week 03");
    EXPECT_EQ(Format("APOS %S AO MES", {Variant("2%")}), "APOS 2% AO MES");
    EXPECT_EQ(Format("Erro #09 - Linha %d, Coluna %d", {Variant(5), Variant(120)}), "Erro #09 - Linha 5, Coluna 120");
    // The width pads on the left, and a minus sign moves the padding to the right.
    EXPECT_EQ(Format("%5d|%-5d|%x", {Variant(42), Variant(42), Variant(255)}), "   42|42   |FF");
    EXPECT_EQ(Format("%.2f %n %m", {Variant(1234.567), Variant(1234.5), Variant(-1234.5)}),
              "1234,57 1.234,50 -R$ 1.234,50");
    // An explicit index also moves the position: after %0:s the plain %s takes argument 1, "b".
    EXPECT_EQ(Format("%1:s %0:s %s", {Variant("a"), Variant("b")}), "b a b");
    EXPECT_EQ(Format("100%%", {}), "100%");
    // A fractional variant is not rounded to suit %d, and a directive without an argument raises
    // too.
    EXPECT_THROW(Format("%d", {Variant(1.5)}), EConvertError);
    EXPECT_THROW(Format("%d %d", {Variant(1)}), EConvertError);
}
