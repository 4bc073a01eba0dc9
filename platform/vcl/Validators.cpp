/*
 * Classifies the text of an edit in two stages: a regular expression refuses what has the wrong
 * shape, then rtl's conversion separates a finished value (Acceptable) from an unfinished one
 * (Intermediate). Blank text is Acceptable, so a field can be left empty. The last function picks
 * the validator and its setting from the type of a database field.
 */
#include "vcl/Validators.h"

#include "rtl/Format.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vcl {

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty()) return Acceptable;
    // A sign first, digits, one decimal comma (a point is no separator here).
    static const QRegularExpression whole(uR"(^-?\d*$)"_s);
    static const QRegularExpression fraction(uR"(^-?\d*(,\d*)?$)"_s);
    if (!(decimals_ == 0 ? whole : fraction).match(t).hasMatch()) return Invalid;
    const qsizetype comma = t.indexOf(u',');
    // With decimals_ 2, "12,345" has size 6 and its comma at index 2, so 6 - 2 - 1 = 3 digits
    // follow and the text is refused. With -1 the digits are not counted.
    if (decimals_ > 0 && comma >= 0 && t.size() - comma - 1 > decimals_) return Invalid;
    if (decimals_ == 0) {
        int64_t v = 0;
        return rtl::TryStrToInt64(t, v) ? Acceptable : Intermediate;
    }
    double v = 0;
    return rtl::TryStrToFloat(t, v) ? Acceptable : Intermediate;
}

QValidator::State DateValidator::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty()) return Acceptable;
    static const QString date = uR"(\d{0,2}(/\d{0,2}(/\d{0,4})?)?)"_s;
    static const QString time = uR"(\d{0,2}(:\d{0,2}(:\d{0,2})?)?)"_s;
    static const QRegularExpression dateOnly(u"^"_s + date + u"$"_s);
    static const QRegularExpression timeOnly(u"^"_s + time + u"$"_s);
    // The time is optional and needs at least one space before it. The text was trimmed, so a date
    // with a trailing space is matched as the date alone.
    static const QRegularExpression both(u"^"_s + date + u"( +"_s + time + u")?$"_s);
    double v = 0;
    switch (parts_) {
    case DateParts::Date:
        if (!dateOnly.match(t).hasMatch()) return Invalid;
        return rtl::TryStrToDate(t, v) ? Acceptable : Intermediate;
    case DateParts::Time:
        if (!timeOnly.match(t).hasMatch()) return Invalid;
        return rtl::TryStrToTime(t, v) ? Acceptable : Intermediate;
    case DateParts::DateTime:
        // A time alone passes as well: "10:30" fails the combined pattern, whose date part takes
        // no colon, but matches timeOnly.
        if (!both.match(t).hasMatch() && !timeOnly.match(t).hasMatch()) return Invalid;
        return rtl::TryStrToDateTime(t, v) ? Acceptable : Intermediate;
    }
    return Invalid;
}

QValidator* validatorForField(db::FieldType type, QObject* parent)
{
    switch (type) {
    case db::FieldType::ShortInt:
    case db::FieldType::Byte:
    case db::FieldType::Smallint:
    case db::FieldType::Word:
    case db::FieldType::Integer:
    case db::FieldType::LongWord:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        return new NumberValidator(0, parent);
    case db::FieldType::Float:
    case db::FieldType::Single:
    case db::FieldType::Currency:
    case db::FieldType::BCD:
    case db::FieldType::FMTBcd:
        // -1 accepts a comma with any number of digits after it; the scale of the field is not
        // enforced here.
        return new NumberValidator(-1, parent);
    case db::FieldType::Date:
        return new DateValidator(DateParts::Date, parent);
    case db::FieldType::Time:
        return new DateValidator(DateParts::Time, parent);
    case db::FieldType::DateTime:
    case db::FieldType::TimeStamp:
        return new DateValidator(DateParts::DateTime, parent);
    default:
        return nullptr;
    }
}

}  // namespace vcl
