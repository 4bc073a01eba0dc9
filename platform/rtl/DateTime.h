#pragma once
// TDateTime: days since 1899-12-30 as a double; the fraction is the time of day.

#include <QDateTime>
#include <cstdint>

namespace rtl {

using TDateTime = double;

struct DateParts { int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0; };

TDateTime EncodeDate(int year, int month, int day);              // raises EConvertError on an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
// A date plus a time of day; before day 0 the time is subtracted (-1.25 is
// 29/12/1899 06:00): a TDateTime keeps its time as a positive fraction.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
DateParts DecodeDateTime(TDateTime dt);                          // millisecond-rounded
TDateTime DateOf(TDateTime dt);                                  // the date part (trunc toward the day start)
TDateTime TimeOf(TDateTime dt);
int DayOfWeek(TDateTime dt);                                     // 1 = Sunday .. 7 = Saturday
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
TDateTime IncMonth(TDateTime dt, int months);

TDateTime Now();    // local time
TDateTime Date();   // local date

TDateTime FromQDateTime(const QDateTime& dt);   // local wall-clock fields
QDateTime ToQDateTime(TDateTime dt);
TDateTime FromQDate(const QDate& d);             // an invalid (empty) date gives 0
QDate ToQDate(TDateTime dt);

}  // namespace rtl
