/*
 * Converts and compares tagged values. The tag in type_ decides which alternative of value_ is
 * read: the integer kinds except UInt64 share int64_t, and Single, Double and Date share double.
 * Tag and alternative must therefore agree, or std::get throws. Each conversion switches on the
 * tag, sends text through a parser with Brazilian separators, and reports failure through
 * cannotConvert or overflow. Equality first groups the tags into families and compares values only
 * within one family.
 */
#include "rtl/Variant.h"

#include "rtl/Decimal_p.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Messages.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace rtl {

// These names end up in error messages and in debugString, and some differ from the enumerator,
// such as "UnicodeString" for UString. They are literals, so the pointer stays valid. A code
// outside the enum gives "Unknown".
const char* varTypeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Smallint: return "Smallint";
    case VarType::Integer: return "Integer";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::OleStr: return "OleStr";
    case VarType::Boolean: return "Boolean";
    case VarType::ShortInt: return "ShortInt";
    case VarType::Byte: return "Byte";
    case VarType::Word: return "Word";
    case VarType::LongWord: return "LongWord";
    case VarType::Int64: return "Int64";
    case VarType::UInt64: return "UInt64";
    case VarType::String: return "String";
    case VarType::UString: return "UnicodeString";
    case VarType::ByteArray: return "Array Byte";
    }
    return "Unknown";
}

namespace {

// For a kind or text that has no meaning in the target type. Because it is marked noreturn, the
// switches below can call it as the last statement of a case without falling into the next one.
[[noreturn]] void cannotConvert(VarType from, const char* to)
{
    throw EVariantError(rtl::msg::VariantCannotConvert(QLatin1StringView(varTypeName(from)), QLatin1StringView(to)));
}

// For a value that was understood but does not fit the target type.
[[noreturn]] void overflow(VarType from, const char* to)
{
    throw EVariantError(rtl::msg::VariantOverflow(QLatin1StringView(varTypeName(from)), QLatin1StringView(to)));
}

// Number typed as text: the format settings' decimal separator, and
// thousands separators between groups of three ("1.234,56"). A plain
// "1234.56" is not a Brazilian number and fails rather than read as 123456.
std::optional<detail::Decimal> parseNumberText(const QString& s)
{
    const FormatSettings& fs = FormatSettings::brazil();
    return detail::parseDecimal(s, fs.decimalSeparator, fs.thousandSeparator, true, true);
}

// Surrounding white space and case are ignored, so " true " counts, but the rest must be the whole
// word.
bool isTrueText(const QString& s) { return s.trimmed().compare(u"True", Qt::CaseInsensitive) == 0; }
bool isFalseText(const QString& s) { return s.trimmed().compare(u"False", Qt::CaseInsensitive) == 0; }

int64_t roundToInt64(double d, VarType from, const char* to)
{
    // The largest int64_t has no exact double and rounds up to 2^63, so the limit itself must be
    // refused: casting it would be undefined. NaN fails every ordered comparison and needs the
    // isfinite test.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2233720368547758e18)
        overflow(from, to);
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int64_t(std::nearbyint(d));  // halves to the even neighbour
}

}  // namespace

Variant::Variant(Currency v) : type_(VarType::Currency), value_(v) {}
// Without this overload a string literal would choose the bool constructor, since pointer to bool
// is a standard conversion and outranks the one to QString.
Variant::Variant(const char* v) : type_(VarType::UString), value_(QString::fromUtf8(v)) {}

// The small integer kinds are widened to int64_t, which holds all their values, and only the tag
// remembers the width. A new integer kind stored this way is picked up by the default branches of
// the conversions.
Variant Variant::fromSmallint(int16_t v) { return Variant(VarType::Smallint, int64_t(v)); }
Variant Variant::fromShortInt(int8_t v) { return Variant(VarType::ShortInt, int64_t(v)); }
Variant Variant::fromByte(uint8_t v) { return Variant(VarType::Byte, int64_t(v)); }
Variant Variant::fromWord(uint16_t v) { return Variant(VarType::Word, int64_t(v)); }
Variant Variant::fromLongWord(uint32_t v) { return Variant(VarType::LongWord, int64_t(v)); }
// Keeps its own unsigned alternative, because values above the int64_t maximum would not fit the
// shared one.
Variant Variant::fromUInt64(uint64_t v) { return Variant(VarType::UInt64, v); }
Variant Variant::fromSingle(float v) { return Variant(VarType::Single, double(v)); }
Variant Variant::fromAnsiString(const QString& v) { return Variant(VarType::String, v); }
Variant Variant::fromOleStr(const QString& v) { return Variant(VarType::OleStr, v); }
Variant Variant::fromBytes(const QByteArray& v) { return Variant(VarType::ByteArray, v); }

// Boolean and Date are left out although both convert to numbers.
bool Variant::isOrdinal() const
{
    switch (type_) {
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::ShortInt:
    case VarType::Byte:
    case VarType::Word:
    case VarType::LongWord:
    case VarType::Int64:
    case VarType::UInt64:
        return true;
    default:
        return false;
    }
}

// Currency counts as a float here although it is stored as a scaled integer. Date does not,
// although it is stored as a double.
bool Variant::isFloat() const
{
    return type_ == VarType::Single || type_ == VarType::Double || type_ == VarType::Currency;
}

bool Variant::isNumeric() const { return isOrdinal() || isFloat(); }

bool Variant::isString() const
{
    return type_ == VarType::String || type_ == VarType::UString || type_ == VarType::OleStr;
}

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::Boolean:
        return std::get<bool>(value_) ? u"True"_s : u"False"_s;
    case VarType::UInt64:
        return QString::number(std::get<uint64_t>(value_));
    case VarType::Single:
        // A Single is a float widened to double, so 0.1f is held as about 0.10000000149. It is
        // formatted apart from Double, with a 7 passed along, rather than by FloatToStr.
        return detail::formatGeneral(detail::decimalFromDouble(std::get<double>(value_), 7, false), 7,
                                     FormatSettings::brazil());
    case VarType::Double:
        return FloatToStr(std::get<double>(value_));
    case VarType::Currency:
        return CurrToStr(std::get<Currency>(value_));
    case VarType::Date:
        return DateTimeToStr(std::get<double>(value_));
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr:
        return std::get<QString>(value_);
    case VarType::ByteArray:
        cannotConvert(type_, "UnicodeString");
    // What is left are the integer kinds held as int64_t.
    default:
        return QString::number(std::get<int64_t>(value_));
    }
}

// Empty counts as 0 while Null raises, so callers that want a default for Null must test for it
// first.
double Variant::toDouble() const
{
    switch (type_) {
    case VarType::Empty:
        return 0;
    case VarType::Null:
    case VarType::ByteArray:
        cannotConvert(type_, "Double");
    case VarType::Boolean:
        return std::get<bool>(value_) ? -1 : 0;  // a true variant is -1
    case VarType::UInt64:
        return double(std::get<uint64_t>(value_));
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
        return std::get<double>(value_);
    case VarType::Currency:
        return std::get<Currency>(value_).toDouble();
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        auto d = parseNumberText(std::get<QString>(value_));
        if (!d)
            cannotConvert(type_, "Double");
        const double v = detail::toDouble(*d);
        // Text can be a well-formed number and still exceed the range of a double; that raises
        // instead of returning infinity.
        if (!std::isfinite(v))
            overflow(type_, "Double");
        return v;
    }
    default:
        // Integers beyond 2^53 may be rounded to the nearest double here.
        return double(std::get<int64_t>(value_));
    }
}

int64_t Variant::toInt64() const
{
    switch (type_) {
    case VarType::Empty:
        return 0;
    case VarType::Null:
    case VarType::ByteArray:
        cannotConvert(type_, "Int64");
    case VarType::Boolean:
        return std::get<bool>(value_) ? -1 : 0;
    case VarType::UInt64: {
        const uint64_t v = std::get<uint64_t>(value_);
        // The comparison is made unsigned, before the cast, because after it a large value would
        // have turned negative.
        if (v > uint64_t(std::numeric_limits<int64_t>::max()))
            overflow(type_, "Int64");
        return int64_t(v);
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
        return roundToInt64(std::get<double>(value_), type_, "Int64");
    case VarType::Currency: {
        // Exact: raw ten-thousandths to units, halves to even.
        const int64_t raw = std::get<Currency>(value_).raw();
        // Division truncates toward zero and r keeps the sign of raw. 2.5 is raw 25000, giving q =
        // 2 and r = 5000; q is even and stays 2. 3.5 gives q = 3, which is odd and goes to 4, and
        // -3.5 goes to -4.
        int64_t q = raw / 10000, r = raw % 10000;
        const int64_t ar = r < 0 ? -r : r;
        if (ar > 5000 || (ar == 5000 && (q % 2 != 0)))
            q += raw < 0 ? -1 : 1;
        return q;
    }
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        const QString& s = std::get<QString>(value_);
        int64_t i;
        // Whole numbers are tried first because the path through double below would lose digits
        // beyond 2^53. Text such as "1.234,56" goes on to the number parser and rounds to 1235.
        if (TryStrToInt64(s.trimmed(), i))
            return i;
        auto d = parseNumberText(s);
        if (!d)
            cannotConvert(type_, "Int64");
        return roundToInt64(detail::toDouble(*d), type_, "Int64");
    }
    default:
        return std::get<int64_t>(value_);
    }
}

// Goes through toInt64, so its rules for Empty, Boolean and rounding hold here too. Its errors are
// caught and raised anew so that the message names Integer, the type the caller asked for.
int Variant::toInt() const
{
    int64_t v;
    try {
        v = toInt64();
    } catch (const EVariantError& e) {
        if (e.message().startsWith(u"Overflow"))
            overflow(type_, "Integer");
        cannotConvert(type_, "Integer");
    }
    // The value fits 64 bits at this point but must still lie between -2147483648 and 2147483647.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        overflow(type_, "Integer");
    return int(v);
}

bool Variant::toBool() const
{
    switch (type_) {
    case VarType::Empty:
        return false;
    case VarType::Null:
    case VarType::ByteArray:
        cannotConvert(type_, "Boolean");
    case VarType::Boolean:
        return std::get<bool>(value_);
    case VarType::UInt64:
        return std::get<uint64_t>(value_) != 0;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
        // Tested without rounding, so 0.4 is true although toInt64 would make it 0.
        return std::get<double>(value_) != 0;
    case VarType::Currency:
        // The smallest amount, raw 1 or 0.0001, is already true.
        return std::get<Currency>(value_).raw() != 0;
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        const QString& s = std::get<QString>(value_);
        if (isTrueText(s))
            return true;
        if (isFalseText(s))
            return false;
        // Text that is neither word must be a number: "0,00" is false and "2" is true.
        auto d = parseNumberText(s);
        if (!d)
            cannotConvert(type_, "Boolean");
        return !d->isZero();
    }
    default:
        return std::get<int64_t>(value_) != 0;
    }
}

Currency Variant::toCurrency() const
{
    switch (type_) {
    case VarType::Empty:
        return {};
    case VarType::Null:
    case VarType::ByteArray:
        cannotConvert(type_, "Currency");
    case VarType::Boolean:
        // Raw values count ten-thousandths, so -10000 is the -1 of a true Boolean.
        return Currency::fromRaw(std::get<bool>(value_) ? -10000 : 0);
    case VarType::UInt64: {
        const uint64_t v = std::get<uint64_t>(value_);
        // Checked before multiplying, since the product must fit int64_t: the largest whole amount
        // accepted is 922337203685477.
        if (v > uint64_t(std::numeric_limits<int64_t>::max() / 10000))
            overflow(type_, "Currency");
        return Currency::fromRaw(int64_t(v) * 10000);
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
        try {
            return Currency::fromDouble(std::get<double>(value_));
        } catch (const EConvertError&) {
            // Callers of the conversions expect EVariantError, so the error of the Currency class
            // is translated. The call does not return, so control does not run into the next case.
            overflow(type_, "Currency");
        }
    case VarType::Currency:
        return std::get<Currency>(value_);
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        auto d = parseNumberText(std::get<QString>(value_));
        if (!d)
            cannotConvert(type_, "Currency");
        // The text goes from decimal digits straight to ten-thousandths with no double between:
        // "1,10" becomes raw 11000. No result means the amount does not fit.
        auto raw = detail::toScaledInt(*d, 4);
        if (!raw)
            overflow(type_, "Currency");
        return Currency::fromRaw(*raw);
    }
    default: {
        const int64_t v = std::get<int64_t>(value_);
        // Both ends are tested because v is signed; either one could overflow in the
        // multiplication below.
        if (v > std::numeric_limits<int64_t>::max() / 10000 || v < std::numeric_limits<int64_t>::min() / 10000)
            overflow(type_, "Currency");
        return Currency::fromRaw(v * 10000);
    }
    }
}

TDateTime Variant::toDateTime() const
{
    switch (type_) {
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        TDateTime d;
        if (!TryStrToDateTime(std::get<QString>(value_), d))
            cannotConvert(type_, "Date");
        return d;
    }
    case VarType::Null:
    case VarType::ByteArray:
        cannotConvert(type_, "Date");
    default:
        try {
            return toDouble();
        } catch (const EVariantError&) {
            cannotConvert(type_, "Date");
        }
    }
}

// Null and Empty both give an empty array and do not raise. Other kinds are written as their
// toString text, so the integer 12 becomes the two bytes of "12" and not its binary form.
QByteArray Variant::toBytes() const
{
    switch (type_) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::ByteArray:
        return std::get<QByteArray>(value_);
    default:
        return toString().toUtf8();
    }
}

namespace {

// Kinds that may be equal to each other. The text kinds share one family, so a String equals a
// UString with the same characters. Boolean and Date stand apart from Number: true does not equal
// the integer -1.
enum class Family { Empty, Null, Number, Boolean, Date, Text, Bytes };

Family familyOf(VarType t)
{
    switch (t) {
    case VarType::Empty: return Family::Empty;
    case VarType::Null: return Family::Null;
    case VarType::Boolean: return Family::Boolean;
    case VarType::Date: return Family::Date;
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: return Family::Text;
    case VarType::ByteArray: return Family::Bytes;
    // Takes in the integer kinds, Single, Double and Currency. A new kind that is not numeric
    // needs its own case, or operator== would read it as a number.
    default: return Family::Number;
    }
}

}  // namespace

// Two Nulls are equal here, unlike in SQL, and so are two Empties, but a Null does not equal an
// Empty.
bool Variant::operator==(const Variant& o) const
{
    const Family f = familyOf(type_);
    if (f != familyOf(o.type_))
        return false;
    switch (f) {
    case Family::Empty:
    case Family::Null:
        return true;
    case Family::Boolean:
        return std::get<bool>(value_) == std::get<bool>(o.value_);
    case Family::Date:
        return std::get<double>(value_) == std::get<double>(o.value_);
    case Family::Text:
        return std::get<QString>(value_) == std::get<QString>(o.value_);
    case Family::Bytes:
        return std::get<QByteArray>(value_) == std::get<QByteArray>(o.value_);
    case Family::Number:
        break;
    }
    // Numbers by value across kinds: exact for integers and money, through
    // long double where a float takes part.
    auto asLong = [](const Variant& v) -> long double {
        if (std::holds_alternative<int64_t>(v.value_))
            return (long double)std::get<int64_t>(v.value_);
        if (std::holds_alternative<uint64_t>(v.value_))
            return (long double)std::get<uint64_t>(v.value_);
        if (std::holds_alternative<Currency>(v.value_))
            return (long double)std::get<Currency>(v.value_).raw() / 10000.0L;
        return (long double)std::get<double>(v.value_);
    };
    const bool aInt = std::holds_alternative<int64_t>(value_), bInt = std::holds_alternative<int64_t>(o.value_);
    // Compared as integers, so the width does not matter: Byte 5 equals Int64 5.
    if (aInt && bInt)
        return std::get<int64_t>(value_) == std::get<int64_t>(o.value_);
    const bool aCur = std::holds_alternative<Currency>(value_), bCur = std::holds_alternative<Currency>(o.value_);
    if ((aCur || aInt) && (bCur || bInt)) {
        // Brings both sides to ten-thousandths: Integer 5 and Currency 5.00 both become 50000. The
        // 128-bit type is needed because a large int64_t times 10000 leaves the 64-bit range.
        auto raw = [](const Variant& v) -> __int128 {
            return std::holds_alternative<Currency>(v.value_) ? (__int128)std::get<Currency>(v.value_).raw()
                                                              : (__int128)std::get<int64_t>(v.value_) * 10000;
        };
        return raw(*this) == raw(o);
    }
    // Reached when at least one side is a double or a UInt64. How many digits take part depends on
    // the platform's long double.
    return asLong(*this) == asLong(o);
}

QString Variant::debugString() const
{
    QString v;
    switch (type_) {
    case VarType::Empty:
    case VarType::Null:
        break;
    case VarType::ByteArray:
        // Hex is used because toString raises for a byte array, and a debug form should work for
        // each kind.
        v = QString::fromLatin1(std::get<QByteArray>(value_).toHex());
        break;
    case VarType::Single:
    case VarType::Double:
        // 17 significant digits tell any two different doubles apart, which the text form for
        // users need not do. The separator is '.' whatever the locale.
        v = QString::number(std::get<double>(value_), 'g', 17);
        break;
    default:
        v = toString();
        break;
    }
    // Both places are filled in one call, so a "%1" inside the value is printed as it stands. The
    // integer 5 gives "Integer:5" and a Null gives "Null:".
    return u"%1:%2"_s.arg(QLatin1StringView(varTypeName(type_)), v);
}

}  // namespace rtl
