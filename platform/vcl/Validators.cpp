#include "vcl/Validators.h"

#include "rtl/Format.h"

#include <QRegularExpression>

namespace vcl {

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty()) return Acceptable;
    // A sign first, digits, one decimal comma (a point is no separator here).
    static const QRegularExpression whole(QStringLiteral(R"(^-?\d*$)"));
    static const QRegularExpression fraction(QStringLiteral(R"(^-?\d*(,\d*)?$)"));
    if (!(decimals_ == 0 ? whole : fraction).match(t).hasMatch()) return Invalid;
    const qsizetype comma = t.indexOf(u',');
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
    static const QString date = QStringLiteral(R"(\d{0,2}(/\d{0,2}(/\d{0,4})?)?)");
    static const QString time = QStringLiteral(R"(\d{0,2}(:\d{0,2}(:\d{0,2})?)?)");
    static const QRegularExpression dateOnly(QStringLiteral("^") + date + QStringLiteral("$"));
    static const QRegularExpression timeOnly(QStringLiteral("^") + time + QStringLiteral("$"));
    static const QRegularExpression both(QStringLiteral("^") + date + QStringLiteral("( +") + time + QStringLiteral(")?$"));
    double v = 0;
    switch (parts_) {
    case DateParts::Date:
        if (!dateOnly.match(t).hasMatch()) return Invalid;
        return rtl::TryStrToDate(t, v) ? Acceptable : Intermediate;
    case DateParts::Time:
        if (!timeOnly.match(t).hasMatch()) return Invalid;
        return rtl::TryStrToTime(t, v) ? Acceptable : Intermediate;
    case DateParts::DateTime:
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
