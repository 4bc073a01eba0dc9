/*
 * Checks dates held as a double: the whole part counts days from 30/12/1899 and the fraction is
 * the time of day. The first test ties the encoder to literal serials, and later tests lean on it
 * by building their expected values with EncodeDate and EncodeTime. Formatting and parsing follow,
 * with day before month and Portuguese names. Strict calls raise EConvertError on bad input, while
 * the Try forms return false.
 */
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace rtl;

TEST(DateTime, EncodeDecodeRoundTrips)
{
    struct Case { int y, m, d; double serial; };
    // Covers day 0 and both its neighbours, a leap day, and the ends of the range, years 1 and
    // 9999.
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1899, 12, 29, -1}, {1900, 1, 1, 2},
        {1997, 10, 7, 35710}, {2025, 2, 21, 45709}, {2025, 2, 22, 45710}, {2024, 2, 29, 45351},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        const DateParts p = DecodeDateTime(c.serial);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
    }
    const TDateTime dt = EncodeDateTime(2025, 2, 22, 13, 45, 30, 250);
    const DateParts p = DecodeDateTime(dt);
    EXPECT_EQ(p.hour, 13);
    EXPECT_EQ(p.minute, 45);
    EXPECT_EQ(p.second, 30);
    EXPECT_EQ(p.msec, 250);

    // Only the first entry spells its type; the others convert to it. They are refused, not rolled
    // over: 29/02/2023 must not become 1 March.
    for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31}, {0, 1, 1}})
        EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, TimesOnNegativeDatesCountBackwards)
{
    // 29/12/1899 06:00 is -1.25: day -1, time 0.25 subtracted.
    const TDateTime dt = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    // Adding the time instead would give -0.75, which reads as 18:00 on 30/12/1899.
    EXPECT_DOUBLE_EQ(dt, -1.25);
    const DateParts p = DecodeDateTime(dt);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    // The date part is cut toward zero, so it is -1 and not -2, and the time comes back positive.
    EXPECT_DOUBLE_EQ(DateOf(dt), -1);
    EXPECT_DOUBLE_EQ(TimeOf(dt), 0.25);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", dt), "29/12/1899 06:00");
}

TEST(DateTime, MillisecondRoundingCarriesIntoTheNextDay)
{
    // The time is 0.00864 ms short of midnight. Rounded to whole milliseconds it is a full day,
    // which must carry through day, month and year instead of showing hour 24.
    const DateParts p = DecodeDateTime(EncodeDate(2024, 12, 31) + 0.9999999999);
    EXPECT_EQ(p.year, 2025);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 0);
}

TEST(DateTime, Calendar)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 2, 22)), 7);  // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2025, 2, 23)), 1);  // Sunday
    // Serial -1 is a Friday. A plain remainder of a negative number would fall outside 1 to 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 29)), 6);
    struct Case { int y, m, d, add; int ry, rm, rd; };
    // A day the target month lacks is cut to that month's last day: 31 January plus one month is
    // 28 February, or 29 in 2024. Going back 13 months from January 2025 crosses two year ends and
    // lands in December 2023.
    const Case cases[] = {
        {2025, 1, 31, 1, 2025, 2, 28}, {2024, 1, 31, 1, 2024, 2, 29}, {2025, 3, 31, -1, 2025, 2, 28},
        {2025, 11, 15, 3, 2026, 2, 15}, {2025, 1, 15, -13, 2023, 12, 15}, {2025, 5, 31, 0, 2025, 5, 31},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(c.y, c.m, c.d), c.add), EncodeDate(c.ry, c.rm, c.rd));
    // The time of day, here 18:00, survives the month change.
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2025, 1, 31) + 0.75, 1), EncodeDate(2025, 2, 28) + 0.75);
}

TEST(DateTime, QtConversionsUseLocalWallClock)
{
    const QDateTime q(QDate(2025, 2, 22), QTime(8, 30, 15, 500));
    const TDateTime dt = FromQDateTime(q);
    EXPECT_DOUBLE_EQ(dt, EncodeDateTime(2025, 2, 22, 8, 30, 15, 500));
    EXPECT_EQ(ToQDateTime(dt), q);
    EXPECT_EQ(ToQDate(dt), QDate(2025, 2, 22));
    // An invalid QDate becomes 0, the same number as 30/12/1899, so the two cannot be told apart
    // afterwards.
    EXPECT_DOUBLE_EQ(FromQDate(QDate()), 0);
    // Now and Date are local: they agree with Qt's local clock.
    EXPECT_DOUBLE_EQ(Date(), FromQDate(QDate::currentDate()));
    // The two clocks are read one after the other, so up to one second of difference is allowed.
    EXPECT_LT(std::abs(Now() - FromQDateTime(QDateTime::currentDateTime())), 1.0 / 86400);
}

TEST(FormatDateTime, Specifiers)
{
    // Day, month, minute and second differ, and the one-digit parts tell padded from unpadded
    // output: "z" gives 45 and "zzz" gives 045.
    const TDateTime dt = EncodeDateTime(2025, 2, 7, 14, 5, 9, 45);
    struct Case { const char* mask; const char* out; };
    // Letters work in either case, and quoted text is copied as it is. An am/pm or a/p mark
    // switches the hour to the 12-hour clock, turning 14 into 2, and the marker printed keeps the
    // case used in the mask.
    const Case cases[] = {
        {"dd/mm/yyyy", "07/02/2025"},
        {"DD/MM/YYYY", "07/02/2025"},
        {"DDMMYYYY", "07022025"},
        {"HHNNSS", "140509"},
        {"HHNN", "1405"},
        {"d/m/yy", "7/2/25"},
        {"hh:mm", "14:05"},          // m after h is minutes
        {"hh:mm:ss.zzz", "14:05:09.045"},
        {"h:n:s.z", "14:5:9.45"},
        {"ddd dddd", "sex sexta-feira"},
        {"mmm mmmm", "fev fevereiro"},
        {"dd 'de' mmmm 'de' yyyy", "07 de fevereiro de 2025"},
        {"\"Data:\" ddddd", "Data: 07/02/2025"},
        {"c", "07/02/2025 14:05:09"},
        {"t|tt", "14:05|14:05:09"},
        {"hh:nn am/pm", "02:05 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"YY", "25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), dt), QString::fromUtf8(c.out)) << c.mask;

    // At exactly midnight the time is left out; one second later it is printed in full.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2025, 2, 22)), "22/02/2025");
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2025, 2, 22, 0, 0, 1, 0)), "22/02/2025 00:00:01");
    EXPECT_EQ(DateToStr(dt), "07/02/2025");
    EXPECT_EQ(TimeToStr(dt), "14:05:09");
    // The hour after midnight is 12 on the 12-hour clock, not 0.
    EXPECT_EQ(FormatDateTime("hh:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
}

TEST(StrToDate, LenientButChecked)
{
    const int year = QDate::currentDate().year();
    struct Case { const char* text; int y, m, d; };
    // Day comes first. Spaces around the parts and one trailing slash are accepted, and a missing
    // year means the current one. Two-digit years go to either century: 24 is 2024, 80 is 1980.
    const Case accepted[] = {
        {"22/02/2025", 2025, 2, 22}, {"1/2/2025", 2025, 2, 1}, {" 01/02/2025 ", 2025, 2, 1},
        {"01 / 02 / 2025", 2025, 2, 1}, {"29/02/2024", 2024, 2, 29}, {"01/02/24", 2024, 2, 1},
        {"01/02/80", 1980, 2, 1}, {"5/6", year, 6, 5}, {"01/02/2025/", 2025, 2, 1},
    };
    for (const Case& c : accepted) {
        TDateTime d = -1;
        ASSERT_TRUE(TryStrToDate(QString::fromUtf8(c.text), d)) << c.text;
        EXPECT_DOUBLE_EQ(d, EncodeDate(c.y, c.m, c.d)) << c.text;
    }
    // Only slashes separate, and a time after the date is refused here although StrToDateTime
    // accepts it.
    for (const char* bad : {"32/13/2024", "29/02/2023", "31/04/2025", "", "abc", "2025-02-22", "22/02/2025 10:00",
                            "22.02.2025", "00/01/2025"}) {
        TDateTime d = -1;
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), d)) << bad;
    }
    try {
        StrToDate("32/13/2024");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'32/13/2024' não é uma data válida");
    }
}

TEST(StrToDateTime, DateTimeAndTimeAlone)
{
    struct Case { const char* text; double value; };
    // A time alone has date 0, so "10:30" is just the fraction. PM adds twelve hours to 10:30. The
    // last case must subtract its time, as dates before day 0 do.
    const Case cases[] = {
        {"22/02/2025 10:30", EncodeDate(2025, 2, 22) + EncodeTime(10, 30, 0, 0)},
        {"22/02/2025 10:30:15", EncodeDate(2025, 2, 22) + EncodeTime(10, 30, 15, 0)},
        {"22/02/2025", EncodeDate(2025, 2, 22)},
        {"10:30", EncodeTime(10, 30, 0, 0)},
        {"22/02/2025 10:30 PM", EncodeDate(2025, 2, 22) + EncodeTime(22, 30, 0, 0)},
        {"29/12/1899 06:00", -1.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.value) << c.text;
    // "13:00 PM" is refused because 13 is no hour on a 12-hour clock.
    for (const char* bad : {"22/02/2025 25:00", "22/02/2025 10:61", "22/02/2025 x", "13:00 PM"}) {
        TDateTime d;
        EXPECT_FALSE(TryStrToDateTime(QString::fromUtf8(bad), d)) << bad;
    }
    EXPECT_DOUBLE_EQ(StrToTime("08:15:30"), EncodeTime(8, 15, 30, 0));
    EXPECT_THROW(StrToTime("8h15"), EConvertError);
}
