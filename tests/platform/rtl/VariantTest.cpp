/*
 * A Variant carries a value together with its kind, and these tests follow it through
 * construction, conversion, failure and comparison. Conversions read and write Brazilian text.
 * Empty converts quietly to zero, false or an empty string, whereas Null gives an empty string but
 * raises when a number is asked for. Equality is a separate matter: it compares numbers by value
 * across numeric kinds but does not turn text or dates into numbers.
 */
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Variant.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace rtl;

TEST(Variant, ConstructorsTagTheirKind)
{
    struct Case { Variant v; VarType t; };
    // 7LL and int64_t(7) can be different C++ types, depending on the platform, and both must land
    // on Int64. Variant("a") must be text: without a suitable constructor, a char pointer would
    // quietly convert to bool.
    const Case cases[] = {
        {Variant(), VarType::Empty},
        {Variant::null(), VarType::Null},
        {Variant(true), VarType::Boolean},
        {Variant(7), VarType::Integer},
        {Variant(7LL), VarType::Int64},
        {Variant(int64_t(7)), VarType::Int64},
        {Variant(1.5), VarType::Double},
        {Variant(Currency::fromCents(150)), VarType::Currency},
        {Variant(u"a"_s), VarType::UString},
        {Variant("a"), VarType::UString},
        {Variant::fromSmallint(7), VarType::Smallint},
        {Variant::fromShortInt(7), VarType::ShortInt},
        {Variant::fromByte(7), VarType::Byte},
        {Variant::fromWord(7), VarType::Word},
        {Variant::fromLongWord(7), VarType::LongWord},
        {Variant::fromUInt64(7), VarType::UInt64},
        {Variant::fromSingle(1.5f), VarType::Single},
        {Variant::fromDate(45000), VarType::Date},
        {Variant::fromAnsiString("a"), VarType::String},
        {Variant::fromOleStr("a"), VarType::OleStr},
        {Variant::fromBytes("ab"), VarType::ByteArray},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.v.type(), c.t) << varTypeName(c.t);
}

TEST(Variant, ToStringUsesBrazilianText)
{
    struct Case { Variant v; const char* text; };
    // 0.1f widened to double is about 0.1000000015, so a Single has to be printed with fewer
    // digits. A date at midnight omits its time. The largest UInt64 would show as -1 if it passed
    // through a signed type.
    const Case cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-42), "-42"},
        {Variant(1234.5), "1234,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant::fromSingle(0.1f), "0,1"},
        {Variant(Currency::fromRaw(12345)), "1,2345"},
        {Variant::fromDate(EncodeDate(2025, 2, 22)), "22/02/2025"},
        {Variant::fromDate(EncodeDateTime(2025, 2, 22, 8, 5, 3, 0)), "22/02/2025 08:05:03"},
        {Variant::fromUInt64(18446744073709551615ULL), "18446744073709551615"},
    };
    // debugString() is used in the message because Empty and Null both have an empty toString().
    for (const Case& c : cases)
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.text)) << c.v.debugString().toStdString();
}

TEST(Variant, NumericConversions)
{
    EXPECT_DOUBLE_EQ(Variant("1,5").toDouble(), 1.5);
    // Grouping points are accepted here, though StrToFloat refuses them.
    EXPECT_DOUBLE_EQ(Variant(" 1.234,56 ").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(Variant("-2").toDouble(), -2);
    EXPECT_DOUBLE_EQ(Variant().toDouble(), 0);
    EXPECT_DOUBLE_EQ(Variant(true).toDouble(), -1);  // a true variant counts as -1
    EXPECT_DOUBLE_EQ(Variant::fromDate(45000.25).toDouble(), 45000.25);

    // Float to integer rounds halves to the even neighbour.
    struct Case { double in; int64_t out; };
    const Case rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.51, 3}};
    for (const Case& c : rounding)
        EXPECT_EQ(Variant(c.in).toInt64(), c.out) << c.in;
    // Raw 25000 is 2.5 and raw 35000 is 3.5, so currency follows the same half-to-even rule as
    // doubles.
    EXPECT_EQ(Variant(Currency::fromRaw(25000)).toInt(), 2);
    EXPECT_EQ(Variant(Currency::fromRaw(35000)).toInt(), 4);
    EXPECT_EQ(Variant("2,5").toInt(), 2);
    EXPECT_EQ(Variant("12").toInt(), 12);
    // This is 2^53 + 1, which no double can hold, so integer text must not be converted by way of
    // double.
    EXPECT_EQ(Variant("9007199254740993").toInt64(), 9007199254740993LL);

    EXPECT_EQ(Variant("1.234,5678").toCurrency().raw(), 12345678);
    // The binary tail of the sum disappears at ten-thousandths: 0.3 is raw 3000.
    EXPECT_EQ(Variant(0.1 + 0.2).toCurrency().raw(), 3000);
    EXPECT_EQ(Variant(12).toCurrency().raw(), 120000);
}

TEST(Variant, BooleanAndDateConversions)
{
    // The words are read in either case, and numeric text or a number counts as true when it is
    // not zero.
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant("False").toBool());
    EXPECT_TRUE(Variant("1").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_TRUE(Variant(2.0).toBool());
    EXPECT_FALSE(Variant().toBool());

    EXPECT_DOUBLE_EQ(Variant("22/02/2025").toDateTime(), EncodeDate(2025, 2, 22));
    // The fraction of a date value is the part of the day, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(Variant("22/02/2025 12:00").toDateTime(), EncodeDate(2025, 2, 22) + 0.5);
    EXPECT_DOUBLE_EQ(Variant(45000).toDateTime(), 45000);
}

TEST(Variant, ConversionErrors)
{
    // Checks the exception type as well as its exact text. Returning without an error is reported
    // as a failure, and an exception of another type leaves the lambda and fails the test.
    auto raises = [](auto fn, const char* message) {
        try {
            fn();
            ADD_FAILURE() << "no error for " << message;
        } catch (const EVariantError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    };
    raises([] { Variant::null().toDouble(); }, "Não é possível converter um valor do tipo (Null) para o tipo (Double)");
    raises([] { Variant("abc").toDouble(); }, "Não é possível converter um valor do tipo (UnicodeString) para o tipo (Double)");
    raises([] { Variant("").toDouble(); }, "Não é possível converter um valor do tipo (UnicodeString) para o tipo (Double)");
    // A plain decimal point is not read as a thousands separator.
    raises([] { Variant("1234.56").toDouble(); }, "Não é possível converter um valor do tipo (UnicodeString) para o tipo (Double)");
    raises([] { Variant::null().toInt(); }, "Não é possível converter um valor do tipo (Null) para o tipo (Integer)");
    // 3e9 is a valid number above 2147483647, so it gets the overflow message and not the one for
    // unconvertible values.
    raises([] { Variant(3e9).toInt(); }, "Estouro ao converter um valor do tipo (Double) para o tipo (Integer)");
    raises([] { Variant("maybe").toBool(); }, "Não é possível converter um valor do tipo (UnicodeString) para o tipo (Boolean)");
    raises([] { Variant("32/13/2024").toDateTime(); }, "Não é possível converter um valor do tipo (UnicodeString) para o tipo (Date)");
    raises([] { Variant::null().toCurrency(); }, "Não é possível converter um valor do tipo (Null) para o tipo (Currency)");
}

TEST(Variant, Equality)
{
    // Null equals Null here, unlike in SQL, yet differs from Empty although both print as nothing.
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_EQ(Variant(), Variant());
    EXPECT_NE(Variant::null(), Variant());
    EXPECT_EQ(Variant(2), Variant(2.0));
    // The kind does not matter between numbers: 150 cents equal 1.5, and a Byte 2 equals an Int64
    // 2.
    EXPECT_EQ(Variant::fromByte(2), Variant::fromInt64(2));
    EXPECT_EQ(Variant(Currency::fromCents(150)), Variant(1.5));
    EXPECT_EQ(Variant(Currency::fromCents(200)), Variant(2));
    EXPECT_NE(Variant(Currency::fromRaw(15001)), Variant(Currency::fromRaw(15000)));
    EXPECT_EQ(Variant("abc"), Variant::fromAnsiString("abc"));
    EXPECT_NE(Variant("abc"), Variant("ABC"));
    // Text and numbers are unequal even where toInt() would give the same value.
    EXPECT_NE(Variant("2"), Variant(2));
    EXPECT_NE(Variant::null(), Variant(0));
    EXPECT_EQ(Variant::fromDate(1.5), Variant::fromDate(1.5));
    // A date differs from a number of the same size, though it converts to that number.
    EXPECT_NE(Variant::fromDate(2), Variant(2));
}
