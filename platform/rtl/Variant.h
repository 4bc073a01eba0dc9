#pragma once
// A tagged value with the run-time library's variant kinds. The tag matters:
// callers choose columns and conversions by it (a byte is not an int64, a
// date is not a double), so every constructor names the kind it makes.

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace rtl {

// Codes as the original run-time library numbers them.
enum class VarType : uint16_t {
    Empty = 0x0000,
    Null = 0x0001,
    Smallint = 0x0002,
    Integer = 0x0003,
    Single = 0x0004,
    Double = 0x0005,
    Currency = 0x0006,
    Date = 0x0007,
    OleStr = 0x0008,
    Boolean = 0x000B,
    ShortInt = 0x0010,
    Byte = 0x0011,
    Word = 0x0012,
    LongWord = 0x0013,
    Int64 = 0x0014,
    UInt64 = 0x0015,
    String = 0x0100,   // ANSI string
    UString = 0x0102,  // Unicode string
    ByteArray = 0x2011,  // array of bytes: blob contents
};

const char* varTypeName(VarType t);

class Variant {
public:
    Variant() = default;  // Empty
    // (The common ones inline: datasets make one per value they read.)
    Variant(bool v) : type_(VarType::Boolean), value_(v) {}
    Variant(int v) : type_(VarType::Integer), value_(int64_t(v)) {}          // Integer
    Variant(long long v) : type_(VarType::Int64), value_(int64_t(v)) {}      // Int64
    Variant(long v) : type_(VarType::Int64), value_(int64_t(v)) {}           // Int64
    Variant(double v) : type_(VarType::Double), value_(v) {}                 // Double
    Variant(Currency v);            // Currency
    Variant(const QString& v) : type_(VarType::UString), value_(v) {}        // UString
    Variant(QString&& v) : type_(VarType::UString), value_(std::move(v)) {}  // UString, the text taken over
    Variant(const char* v);         // UString (UTF-8)

    static Variant null() { return Variant(VarType::Null, std::monostate{}); }
    static Variant empty() { return {}; }
    static Variant fromSmallint(int16_t v);
    static Variant fromShortInt(int8_t v);
    static Variant fromByte(uint8_t v);
    static Variant fromWord(uint16_t v);
    static Variant fromLongWord(uint32_t v);
    static Variant fromInt64(int64_t v) { return Variant(VarType::Int64, v); }
    static Variant fromUInt64(uint64_t v);
    static Variant fromSingle(float v);
    static Variant fromDate(TDateTime v) { return Variant(VarType::Date, v); }
    static Variant fromAnsiString(const QString& v);
    static Variant fromOleStr(const QString& v);
    static Variant fromBytes(const QByteArray& v);

    VarType type() const { return type_; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }  // VarIsClear-like
    bool isNumeric() const;    // integer kinds, floats, currency
    bool isOrdinal() const;    // integer kinds
    bool isFloat() const;      // Single, Double, Currency
    bool isString() const;     // String, UString, OleStr

    // Conversions follow the original run-time library: null/empty convert to
    // "" / 0 / false for toString-like calls where it does (VarToStr), and raise
    // EVariantError where it does (a null to a number). Text is parsed and made
    // with Brazilian conventions (decimal ',', dates "dd/mm/yyyy").
    // Numbers: Empty is 0, a true Boolean is -1; text takes the decimal ','
    // and thousands '.' between groups of three ("1.234,56"), and "" or a
    // plain "1234.56" raise. Errors are EVariantError with the messages
    // "Não é possível converter um valor do tipo (X) para o tipo (Y)" and
    // "Estouro ao converter um valor do tipo (X) para o tipo (Y)" (rtl/Messages.h).
    QString toString() const;      // VarToStr: null/empty -> ""; a byte array raises
    double toDouble() const;       // raises on null and on non-numeric text
    int64_t toInt64() const;       // rounds floats half to even
    int toInt() const;             // also raises outside the 32-bit range
    bool toBool() const;           // "True"/"False" text accepted, numbers != 0
    Currency toCurrency() const;   // text exact to four places; floats half away from zero
    TDateTime toDateTime() const;  // text parsed as "dd/mm/yyyy[ hh:mm[:ss]]"
    QByteArray toBytes() const;    // ByteArray as is; strings as UTF-8; null -> empty

    // Same kind family and equal value (numbers compare by value, strings exactly).
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

    // Debug form: kind and value.
    QString debugString() const;

private:
    using Storage = std::variant<std::monostate, bool, int64_t, uint64_t, double, Currency, QString, QByteArray>;
    Variant(VarType t, Storage s) : type_(t), value_(std::move(s)) {}
    VarType type_ = VarType::Empty;
    Storage value_;
};

// VarIsNull(v) or VarIsEmpty(v) -> default, else v (the Pascal "IIf"-free idiom used in reports).
inline Variant VarToVariantOr(const Variant& v, const Variant& dflt) { return v.isNullOrEmpty() ? dflt : v; }

}  // namespace rtl
