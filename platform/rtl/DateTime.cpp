/*
 * Converts between calendar values and a double that counts days from 30/12/1899, with the time of
 * day as its fraction. Decoding goes through split, which works in whole milliseconds; encoding
 * checks the parts and joins them in ComposeDateTime. Both follow the same rule for negative
 * values: the sign belongs to the day, and the fraction is read as a positive time. The Try
 * functions return false on bad parts, while their counterparts raise EConvertError.
 */
#include "rtl/DateTime.h"

#include "rtl/Exception.h"
#include "rtl/Messages.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace rtl {

namespace {

constexpr int64_t kMsPerDay = 86400000;

const QDate& epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

// Milliseconds of the whole value, rounded (to the
// nearest, halves to even), then split into a day and a time of day. On
// negative values the day is truncated toward zero and the time is the
// absolute fraction: -1.25 is 29/12/1899 06:00.
void split(TDateTime dt, int64_t& day, int64_t& msOfDay)
{
    // Rounding the whole value before splitting lets a time just short of midnight carry into the
    // day: 1.9999999999 becomes day 2 at 00:00, not day 1 with an out-of-range time.
    const double ms = std::nearbyint(dt * double(kMsPerDay));
    // NaN, infinities and values too large for int64_t raise here, before the cast, whose result
    // would be undefined for them.
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18)
        throw EConvertError(rtl::msg::InvalidFloatOperation());
    const int64_t total = int64_t(ms);
    day = total / kMsPerDay;
    msOfDay = (total < 0 ? -total : total) % kMsPerDay;
}

}  // namespace

// Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gives 0 instead of indexing past the table.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    // On failure out is left untouched, so callers must test the result first.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = double(epoch().daysTo(QDate(year, month, day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime out;
    if (!TryEncodeDate(year, month, day, out))
        throw EConvertError(rtl::msg::DateEncodeError());
    return out;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // The sum is an exact integer, at most 86399999, and is divided once: 06:00 is 21600000 /
    // 86400000 = 0.25.
    out = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime out;
    if (!TryEncodeTime(hour, minute, second, msec, out))
        throw EConvertError(rtl::msg::TimeEncodeError());
    return out;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // Takes the whole part of one argument and the fraction of the other. Before day 0 the time is
    // subtracted to move away from zero: day -1 at 06:00 is -1.25, where plain addition would give
    // -0.75.
    const double d = std::trunc(date);
    const double t = std::fabs(time - std::trunc(time));
    return d < 0 ? d - t : d + t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

DateParts DecodeDateTime(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    const QDate d = epoch().addDays(day);
    DateParts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

TDateTime DateOf(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    return double(day);
}

TDateTime TimeOf(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    // The result is not negative even for dates before day 0: -1.25 gives 0.25.
    return double(ms) / double(kMsPerDay);
}

// Returns 1 for Sunday to 7 for Saturday. The added 7 keeps the remainder positive before day 0:
// day -1 gives (-1 + 7 + 6) % 7 + 1 = 6, a Friday.
int DayOfWeek(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    // Day 0 (30/12/1899) was a Saturday.
    return int(((day % 7) + 7 + 6) % 7) + 1;
}

TDateTime IncMonth(TDateTime dt, int months)
{
    DateParts p = DecodeDateTime(dt);
    // Months are counted in one running number, so year changes need no special case: January 2023
    // plus 1 is 24277, which is year 2023, month 2.
    int64_t m = int64_t(p.year) * 12 + (p.month - 1) + months;
    int year = int(m >= 0 ? m / 12 : (m - 11) / 12);
    int month = int(m - int64_t(year) * 12) + 1;
    // A day the target month lacks becomes its last day: 31/01/2023 plus one month is 28/02/2023.
    // A year outside 1 to 9999 raises in EncodeDate.
    int day = std::min(p.day, DaysInMonth(year, month));
    return ComposeDateTime(EncodeDate(year, month, day), TimeOf(dt));
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }

TDateTime Date() { return FromQDate(QDate::currentDate()); }

TDateTime FromQDate(const QDate& d)
{
    // An invalid date becomes 0, which is also the value of 30/12/1899, so the two cannot be told
    // apart afterwards.
    if (!d.isValid())
        return 0;
    return double(epoch().daysTo(d));
}

QDate ToQDate(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    return epoch().addDays(day);
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const QTime t = dt.time();
    return ComposeDateTime(FromQDate(dt.date()), double(t.msecsSinceStartOfDay()) / double(kMsPerDay));
}

QDateTime ToQDateTime(TDateTime dt)
{
    int64_t day, ms;
    split(dt, day, ms);
    // The result is in local time, as QDateTime assumes when no zone is given.
    return QDateTime(epoch().addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace rtl
