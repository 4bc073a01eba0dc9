/*
 * Gives typed access to one column of a dataset's record, addressing the dataset by the field's
 * index and keeping no value itself. The numeric, text and date getters first try to read the
 * stored cell directly and build a Variant only when that fails; the setters wrap their argument
 * in a Variant and hand it to setValue, which leaves the storing to the dataset. The function
 * convert defines what each field type accepts, while stringOf and displayTextOf turn values back
 * into text. Reads and writes need a valid dataset and an index the dataset has assigned.
 */
#include "db/Field.h"

#include "db/DataSet.h"
#include "rtl/Format.h"
#include "rtl/Messages.h"

#include <QFile>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Memo types count as text here, so convert and setAsBytes treat a memo like a string and not like
// raw bytes.
bool isStringType(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::FixedChar
        || t == FieldType::Memo || t == FieldType::WideMemo;
}

bool isIntegerType(FieldType t)
{
    switch (t) {
    case FieldType::ShortInt: case FieldType::Byte: case FieldType::Smallint: case FieldType::Word:
    case FieldType::Integer: case FieldType::LongWord: case FieldType::Largeint: case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// The bounds are 64-bit because the top of LongWord, 4294967295, does not fit a 32-bit int.
// Integer and AutoInc take the default branch.
void integerRange(FieldType t, int64_t& lo, int64_t& hi)
{
    switch (t) {
    case FieldType::ShortInt: lo = -128; hi = 127; break;
    case FieldType::Byte: lo = 0; hi = 255; break;
    case FieldType::Smallint: lo = -32768; hi = 32767; break;
    case FieldType::Word: lo = 0; hi = 65535; break;
    case FieldType::LongWord: lo = 0; hi = 4294967295LL; break;
    case FieldType::Largeint:
        lo = std::numeric_limits<int64_t>::min();
        hi = std::numeric_limits<int64_t>::max();
        break;
    default: lo = std::numeric_limits<int>::min(); hi = std::numeric_limits<int>::max(); break;
    }
}

// Variant::isString, without the call (the getters run for every value read).
inline bool isText(const rtl::Variant& v)
{
    const rtl::VarType t = v.type();
    return t == rtl::VarType::String || t == rtl::VarType::UString || t == rtl::VarType::OleStr;
}

// Fields whose AsString of a text value is that text (stringOf's default).
inline bool readsTextAsIs(FieldType t)
{
    // The types listed here are the ones stringOf formats as dates or decodes from bytes. A type
    // given its own treatment there must be added here too, or AsString would return its stored
    // text without that treatment.
    switch (t) {
    case FieldType::Date: case FieldType::Time: case FieldType::DateTime: case FieldType::TimeStamp:
    case FieldType::Blob: case FieldType::Graphic: case FieldType::Bytes: case FieldType::VarBytes:
        return false;
    default:
        return true;
    }
}

// Narrows without checking, so the value must already have passed integerRange for the same type:
// 300 cast to a Byte would silently become 44. The Variant made carries the field's exact integer
// width.
rtl::Variant makeInteger(FieldType t, int64_t v)
{
    switch (t) {
    case FieldType::ShortInt: return rtl::Variant::fromShortInt(int8_t(v));
    case FieldType::Byte: return rtl::Variant::fromByte(uint8_t(v));
    case FieldType::Smallint: return rtl::Variant::fromSmallint(int16_t(v));
    case FieldType::Word: return rtl::Variant::fromWord(uint16_t(v));
    case FieldType::LongWord: return rtl::Variant::fromLongWord(uint32_t(v));
    case FieldType::Largeint: return rtl::Variant::fromInt64(v);
    default: return rtl::Variant(int(v));
    }
}

}  // namespace

// Takes over the declared name, type, size, kind and formats. The index stays at -1 until it is
// assigned, so the value methods are not usable straight after construction.
Field::Field(db::DataSet* owner, const FieldDef& def, bool persistent) noexcept
    : dataSet_(owner), name_(def.name), type_(def.type), size_(def.size), kind_(def.kind),
      persistent_(persistent), displayLabel_(def.displayLabel), displayFormat_(def.displayFormat),
      alignment_(isNumericType(def.type) ? db::Alignment::Right : db::Alignment::Left)
{
}

// Keep in step with the constructor and the members.
bool Field::untouched() const
{
    // The label and the other texts are tested with isNull and not isEmpty, so one explicitly set
    // to "" still counts as a change. A label or format given in the FieldDef makes the answer
    // false as well.
    return displayLabel_.isNull() && displayFormat_.isNull() && editMask_.isNull() && origin_.isNull() && displayWidth_ == 0
        && alignment_ == (isNumericType(type_) ? db::Alignment::Right : db::Alignment::Left) && !required_
        && !readOnly_ && visible_ && !modified_ && providerFlags_ == (ProviderFlag::InUpdate | ProviderFlag::InWhere)
        && !OnValidate && !OnChange;
}

// ---------------------------------------------------------------- conversion

rtl::Variant Field::convert(const rtl::Variant& v) const
{
    // Null and unassigned input give null for every field type, so the branches below deal with
    // real values only.
    if (v.isNullOrEmpty()) return rtl::Variant::null();
    const FieldType t = type_;

    if (isStringType(t)) {
        // An empty text is no value, as on the database.
        if (v.type() == rtl::VarType::ByteArray) {
            const QString s = QString::fromUtf8(v.toBytes());
            return s.isEmpty() ? rtl::Variant::null() : rtl::Variant(s);
        }
        // Text is not trimmed, unlike in the branches below: a string of blanks stays a value
        // here, while in a numeric, date or boolean field it becomes null.
        const QString s = v.toString();
        return s.isEmpty() ? rtl::Variant::null() : rtl::Variant(s);
    }

    if (isIntegerType(t)) {
        int64_t i = 0;
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return rtl::Variant::null();
            i = rtl::StrToInt64(s);
        } else if (v.type() == rtl::VarType::Double || v.type() == rtl::VarType::Single
                   || v.type() == rtl::VarType::Date) {
            const double d = v.toDouble();
            // The limit lies just under the int64 maximum of about 9.22e18, so the rounded result
            // always fits. The isfinite test is needed as well, because NaN compares false with
            // any limit and would slip past the second test.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                throw rtl::EConvertError(rtl::msg::FieldValueInvalid(rtl::FloatToStr(d), name_));
            i = rtl::Round(d);
        } else {
            i = v.toInt64();
        }
        int64_t lo = 0, hi = 0;
        integerRange(t, lo, hi);
        // Out-of-range values raise and are never wrapped or clamped: 300 for a Byte field fails
        // against 0 to 255, while 255 passes.
        if (i < lo || i > hi)
            throw rtl::EConvertError(rtl::msg::FieldRangeError(QString::number(i), name_, QString::number(lo), QString::number(hi)));
        return makeInteger(t, i);
    }

    switch (t) {
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::FMTBcd: {
        double d = 0;
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return rtl::Variant::null();
            d = rtl::StrToFloat(s);
        } else {
            d = v.toDouble();
        }
        // A Single is narrowed at once, so the value handed back has the precision the field type
        // can hold.
        return t == FieldType::Single ? rtl::Variant::fromSingle(float(d)) : rtl::Variant(d);
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return rtl::Variant::null();
            return rtl::Variant(rtl::StrToCurr(s));
        }
        // A value that is already Currency is returned as it is, without another conversion.
        if (v.type() == rtl::VarType::Currency) return v;
        return rtl::Variant(v.toCurrency());
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        double d = 0;
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return rtl::Variant::null();
            if (t == FieldType::Date) d = rtl::StrToDate(s);
            else if (t == FieldType::Time) d = rtl::StrToTime(s);
            else d = rtl::StrToDateTime(s);
        } else {
            d = v.toDouble();
        }
        // The whole part of a date value counts days and the fraction is the time of day, so 2.75
        // becomes 2 in a Date field and 0.75 in a Time field. This also applies to values that
        // arrive as numbers.
        if (t == FieldType::Date) d = rtl::DateOf(d);
        else if (t == FieldType::Time) d = rtl::TimeOf(d);
        return rtl::Variant::fromDate(d);
    }
    case FieldType::Boolean: {
        if (v.isString()) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return rtl::Variant::null();
            // Only True, T, False and F are accepted as text, in any letter case; "1" or "yes"
            // raises. Values that are not text skip this test and go through toBool.
            if (s.compare(u"True"_s, Qt::CaseInsensitive) == 0 || s.compare(u"T"_s, Qt::CaseInsensitive) == 0)
                return rtl::Variant(true);
            if (s.compare(u"False"_s, Qt::CaseInsensitive) == 0 || s.compare(u"F"_s, Qt::CaseInsensitive) == 0)
                return rtl::Variant(false);
            throw rtl::EConvertError(rtl::msg::FieldBooleanInvalid(s, name_));
        }
        return rtl::Variant(v.toBool());
    }
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return rtl::Variant::fromBytes(v.toBytes());
    default:
        return v;
    }
}

// ---------------------------------------------------------------- values

rtl::Variant Field::Value() const
{
    rtl::Variant v = dataSet_->fieldValue(index_);
    // An unassigned value is turned into null, so callers have a single form of "no value" to test
    // for.
    if (v.isEmpty()) return rtl::Variant::null();
    return v;
}

void Field::setValue(const rtl::Variant& v)
{
    // The value is passed on unconverted together with the field itself, which gives the dataset
    // access to its type, its convert method and its handlers.
    dataSet_->setFieldValue(*this, v);
}

rtl::Variant Field::OldValue() const
{
    return dataSet_->fieldOldValue(index_);
}

bool Field::IsNull() const
{
    return dataSet_->fieldIsNull(index_);
}

void Field::Clear()
{
    setValue(rtl::Variant::null());
}

QString Field::stringOf(const rtl::Variant& v) const
{
    if (v.isNullOrEmpty()) return {};
    switch (type_) {
    case FieldType::Date: return rtl::DateToStr(v.toDouble());
    case FieldType::Time: return rtl::TimeToStr(v.toDouble());
    case FieldType::DateTime:
    case FieldType::TimeStamp: return rtl::DateTimeToStr(v.toDouble());
    case FieldType::Blob:
    case FieldType::Graphic:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return QString::fromUtf8(v.toBytes());
    default:
        // A text field may hold its value as bytes; these are read as UTF-8, the same decoding
        // convert uses.
        return v.type() == rtl::VarType::ByteArray ? QString::fromUtf8(v.toBytes()) : v.toString();
    }
}

QString Field::AsString() const
{
    detail::RecordStore::Cell c;
    QString text;
    // All three conditions must hold for the short path: the type needs no formatting, the dataset
    // can supply the cell, and the cell yields text. Otherwise the value goes through stringOf,
    // which returns an empty string for null.
    if (readsTextAsIs(type_) && dataSet_->fieldCell(index_, c) && detail::RecordStore::textOf(c, text))
        return text;
    return stringOf(dataSet_->fieldValue(index_));
}

void Field::setAsString(const QString& s)
{
    setValue(rtl::Variant(s));
}

double Field::AsFloat() const
{
    detail::RecordStore::Cell c;
    double d;
    if (dataSet_->fieldCell(index_, c) && detail::RecordStore::numberOf(c, d)) return d;
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return 0;
    // Text is parsed here with blanks trimmed, so text that is not a number is handled by
    // StrToFloat and not by the Variant's own conversion. The other numeric getters and AsDateTime
    // follow the same pattern.
    if (isText(v)) return rtl::StrToFloat(v.toString().trimmed());
    return v.toDouble();
}

void Field::setAsFloat(double v)
{
    setValue(rtl::Variant(v));
}

int Field::AsInteger() const
{
    detail::RecordStore::Cell c;
    int64_t i;
    // The range test keeps the cast from cutting off high bits. A cell holding 3000000000 exceeds
    // 2147483647, so it is left to the Variant path below.
    if (dataSet_->fieldCell(index_, c) && detail::RecordStore::integerOf(c, i) && i >= std::numeric_limits<int>::min()
        && i <= std::numeric_limits<int>::max())
        return int(i);
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return 0;
    if (isText(v)) return rtl::StrToInt(v.toString().trimmed());
    return v.toInt();
}

void Field::setAsInteger(int v)
{
    setValue(rtl::Variant(v));
}

int64_t Field::AsLargeInt() const
{
    detail::RecordStore::Cell c;
    int64_t i;
    if (dataSet_->fieldCell(index_, c) && detail::RecordStore::integerOf(c, i)) return i;
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return 0;
    if (isText(v)) return rtl::StrToInt64(v.toString().trimmed());
    return v.toInt64();
}

void Field::setAsLargeInt(int64_t v)
{
    setValue(rtl::Variant::fromInt64(v));
}

rtl::Currency Field::AsCurrency() const
{
    detail::RecordStore::Cell c;
    rtl::Currency m;
    // Reads the cell as Currency and not through numberOf, so an amount does not pass through a
    // double on this path.
    if (dataSet_->fieldCell(index_, c) && detail::RecordStore::currencyOf(c, m)) return m;
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return {};
    if (isText(v)) return rtl::StrToCurr(v.toString().trimmed());
    return v.toCurrency();
}

void Field::setAsCurrency(rtl::Currency v)
{
    setValue(rtl::Variant(v));
}

rtl::TDateTime Field::AsDateTime() const
{
    detail::RecordStore::Cell c;
    double d;
    if (dataSet_->fieldCell(index_, c) && detail::RecordStore::numberOf(c, d)) return d;
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return 0;
    if (isText(v)) return rtl::StrToDateTime(v.toString().trimmed());
    return v.toDouble();
}

void Field::setAsDateTime(rtl::TDateTime v)
{
    // Marks the number as a date, so the receiver can tell it from a plain double.
    setValue(rtl::Variant::fromDate(v));
}

bool Field::AsBoolean() const
{
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return false;
    return v.toBool();
}

void Field::setAsBoolean(bool v)
{
    setValue(rtl::Variant(v));
}

QByteArray Field::AsBytes() const
{
    const rtl::Variant v = dataSet_->fieldValue(index_);
    if (v.isNullOrEmpty()) return {};
    return v.toBytes();
}

void Field::setAsBytes(const QByteArray& v)
{
    // Text fields receive the bytes decoded as UTF-8, and other fields receive them raw. An empty
    // array sets a non-text field to null, just as Clear does.
    if (isStringType(type_)) setValue(rtl::Variant(QString::fromUtf8(v)));
    else setValue(v.isEmpty() ? rtl::Variant::null() : rtl::Variant::fromBytes(v));
}

void Field::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EInOutError(rtl::msg::CannotOpenFile(path, f.errorString()));
    // The whole file is read into memory and stored through setAsBytes, so a memo takes the file
    // as UTF-8 text and an empty file clears a blob.
    setAsBytes(f.readAll());
}

void Field::SaveToFile(const QString& path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EInOutError(rtl::msg::CannotCreateFile(path, f.errorString()));
    const QByteArray bytes = AsBytes();
    // Writes are buffered, so a full disk may show up only at the flush; both results are checked
    // before the save counts as done. A null field writes an empty file.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw rtl::EInOutError(rtl::msg::CannotWriteFileReason(path, f.errorString()));
}

// ---------------------------------------------------------------- presentation

QString Field::displayTextOf(const rtl::Variant& v) const
{
    if (v.isNullOrEmpty()) return {};
    if (!displayFormat_.isEmpty()) {
        if (isDateType(type_)) return rtl::FormatDateTime(displayFormat_, v.toDouble());
        // Money types are tested before the general numeric case, so they are formatted from their
        // Currency value and not through a double. A format set on a field that is neither date
        // nor numeric is ignored.
        if (type_ == FieldType::Currency || type_ == FieldType::BCD)
            return rtl::FormatCurr(displayFormat_, v.toCurrency());
        if (isNumericType(type_)) return rtl::FormatFloat(displayFormat_, v.toDouble());
    }
    // Binary contents are shown as the type's name in capitals within parentheses. Memos are
    // exempt because their contents are readable text.
    if (IsBlob() && type_ != FieldType::Memo && type_ != FieldType::WideMemo)
        return u"(%1)"_s.arg(QString::fromLatin1(fieldTypeName(type_)).toUpper());
    return stringOf(v);
}

QString Field::DisplayText() const
{
    return displayTextOf(dataSet_->fieldValue(index_));
}

int Field::defaultDisplayWidth() const
{
    // Used when no display width is set. A string of size 40 gets 40 and one without a size gets
    // 20; a memo is a blob and takes the final 10, whatever its size.
    if (isStringType(type_) && !IsBlob()) return size_ > 0 ? size_ : 20;
    if (isDateType(type_)) return 19;
    return 10;
}

}  // namespace db
