/*
 * Checks a money type that holds an int64 count of ten-thousandths, so 1.2345 is raw 12345. Most
 * expectations compare that raw number, which keeps binary fractions out of the comparison.
 * Conversions from double and text, rounding and arithmetic are covered in turn, and input or
 * results that do not fit must raise EConvertError. The last test compares fromDouble with the
 * slower decimal helpers.
 */
#include "rtl/Currency.h"
#include "rtl/Decimal_p.h"
#include "rtl/Exception.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace rtl;

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { double in; int64_t raw; };
    // Noise in the last binary digits must not show: 0.1 + 0.2 is slightly over 0.3 and still
    // gives 3000. A true half moves away from zero, so -0.00005 gives -1, not 0.
    const Case cases[] = {
        {1.00005, 10001},   // a binary 1.00005 sits just below the half
        {-1.00005, -10001},
        {1.00004, 10000},
        {0.1 + 0.2, 3000},
        {2.675, 26750},
        {-0.00005, -1},
        {123456789.1234, 1234567891234},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
    EXPECT_THROW(Currency::fromDouble(1e300), EConvertError);
}

TEST(Currency, CentsAndPlacesRoundHalfAwayFromZero)
{
    struct Case { int64_t raw; int64_t cents; int64_t whole; };
    // Rounding must go from the raw value in a single step. 12349 gives 123 cents, though passing
    // through 1.235 would give 124; 4999 gives 50 cents but 0 whole, though 0.50 would round to 1.
    const Case cases[] = {
        {12345, 123, 1},     // 1.2345
        {12350, 124, 1},     // 1.2350 -> 1.24
        {12349, 123, 1},
        {-12350, -124, -1},
        {25000, 250, 3},     // 2.5 -> 3
        {-25000, -250, -3},
        {4999, 50, 0},
    };
    for (const Case& c : cases) {
        const Currency v = Currency::fromRaw(c.raw);
        EXPECT_EQ(v.toCentsRounded(), c.cents) << c.raw;
        // The rounded value is still in ten-thousandths: 124 cents is raw 12400.
        EXPECT_EQ(v.rounded(2).raw(), c.cents * 100) << c.raw;
        EXPECT_EQ(v.rounded(0).raw(), c.whole * 10000) << c.raw;
    }
    EXPECT_EQ(Currency::fromRaw(12345).rounded(4).raw(), 12345);
}

TEST(Currency, Parse)
{
    struct Case { const char* text; int64_t raw; };
    // A comma is the decimal mark and dots before it group thousands. Without a comma, the single
    // dot in "1234.56" is decimal, while the two in "1.234.567" are grouping. A fifth decimal
    // rounds half away from zero.
    const Case cases[] = {
        {"1.234,56", 12345600}, {"1234,56", 12345600}, {"-0,5", -5000}, {"1234.56", 12345600},
        {"1.234.567", 12345670000}, {" 10 ", 100000}, {"0,00005", 1}, {"-0,00005", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::parse(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
    // Grouping is checked, not just stripped: "12.34,5" has a group of two digits and "1.2345.6"
    // one of four.
    for (const char* bad : {"", "abc", "1,2,3", "12.34,5", "1.2345.6", "R$ 1"})
        EXPECT_THROW(Currency::parse(QString::fromUtf8(bad)), EConvertError) << bad;
}

TEST(Currency, Arithmetic)
{
    Currency a = Currency::fromCents(1000);  // 10.00
    a += Currency::fromRaw(5);
    EXPECT_EQ(a.raw(), 100005);
    EXPECT_EQ((a - Currency::fromRaw(5)).raw(), 100000);
    EXPECT_EQ((Currency::fromCents(100) * 3).raw(), 30000);
    EXPECT_EQ(Currency::fromCents(1000).mulRounded(0.3).raw(), 30000);
    EXPECT_EQ(Currency::fromRaw(10).mulRounded(0.15).raw(), 2);   // 1.5 -> 2
    EXPECT_EQ(Currency::fromRaw(-10).mulRounded(0.15).raw(), -2);
    EXPECT_LT(Currency::fromRaw(-1), Currency());
}

// A batch total past the range must raise, never come back negative.
TEST(Currency, ArithmeticPastTheRangeRaises)
{
    const Currency maior = Currency::fromRaw(INT64_MAX);
    const Currency menor = Currency::fromRaw(INT64_MIN);
    Currency soma = maior;
    EXPECT_THROW(soma += Currency::fromRaw(1), EConvertError);
    EXPECT_EQ(soma.raw(), INT64_MAX);  // left as it was
    EXPECT_THROW(menor - Currency::fromRaw(1), EConvertError);
    // The lowest int64 is one further from zero than the highest, so it has no positive
    // counterpart.
    EXPECT_THROW(-menor, EConvertError);
    EXPECT_THROW(maior * 2, EConvertError);
    // The argument itself fits in an int64; the step from cents to ten-thousandths, times 100,
    // does not.
    EXPECT_THROW(Currency::fromCents(INT64_MAX / 10), EConvertError);
    EXPECT_EQ((maior + menor).raw(), -1);
    EXPECT_EQ(Currency::fromCents(-92233720368547).raw(), -9223372036854700);
}

// The shortcut for whole ten-thousandths must give what the 15-digit
// decimal route gives, on the values themselves and on their neighbours.
TEST(Currency, FromDoubleAgreesWithTheDecimalRoute)
{
    // The result is dereferenced unchecked, so the values below must stay in range; the largest is
    // around 1.2e11, or 1.2e15 when scaled.
    const auto decimal = [](double v) { return *detail::toScaledInt(detail::decimalFromDouble(v, 15, false), 4); };
    // Printed as hexfloat because adjacent doubles look alike in short decimal form.
    const auto confere = [&](double v) { ASSERT_EQ(Currency::fromDouble(v).raw(), decimal(v)) << std::hexfloat << v; };
    std::vector<double> bases;
    for (int64_t k = -30000; k <= 30000; ++k) bases.push_back(double(k) / 10000.0);
    // Two-decimal amounts spread from 0.01 up to 1583720.82.
    for (int64_t k = 0; k < 20000; ++k) bases.push_back(double(k * 7919 + 1) / 100.0);
    for (double b : {1e10, 1e11, 99999999999.9999, 99999999999.99995, 123456789012.3456, 0.00005, 1.00005, 2.675})
        for (double s : {1.0, -1.0}) bases.push_back(b * s);
    for (double b : bases) {
        // Tries the value, the doubles just below and above it, a point half a unit away where
        // rounding flips, and a slight relative drift.
        confere(b);
        confere(std::nextafter(b, HUGE_VAL));
        confere(std::nextafter(b, -HUGE_VAL));
        confere(b + 0.00005);
        confere(b * 1.0000000001);
    }
}
