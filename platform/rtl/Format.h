#pragma once
// Number and date formatting with the run-time library's mask languages.
// Settings are explicit values, pinned to Brazilian conventions by default;
// nothing here reads or changes the process locale (the host shares it).

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace rtl {

using namespace Qt::StringLiterals;

struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = u"dd/mm/yyyy"_s;
    QString longDateFormat = u"dddd, d' de 'mmmm' de 'yyyy"_s;
    QString shortTimeFormat = u"hh:mm"_s;
    QString longTimeFormat = u"hh:mm:ss"_s;
    QString timeAMString = u"AM"_s;
    QString timePMString = u"PM"_s;
    QString currencyString = u"R$"_s;
    int currencyFormat = 2;     // 0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$"
    int negCurrFormat = 9;      // 9 "-R$ 1"; 0 "(R$1)", 1 "-R$1", 5 "-1R$", 8 "-1 R$", 12 "R$ -1", 14 "(R$ 1)"
    int currencyDecimals = 2;
    QStringList shortMonthNames;  // 12, January first
    QStringList longMonthNames;
    QStringList shortDayNames;    // 7, Sunday first
    QStringList longDayNames;
    int twoDigitYearCenturyWindow = 50;

    FormatSettings();
    static const FormatSettings& brazil();
};

// --- numbers -------------------------------------------------------------
// Masks: '0' digit or zero, '#' digit or nothing, '.' decimal point, ','
// anywhere: thousands separators; "..." / '...' literal text; other
// characters literal. Up to three sections "positive;negative;zero"; an
// empty or missing negative section uses the first with a leading '-'. A
// value that rounds to zero prints without a sign. Rounding is half away
// from zero on the value's 15-significant-digit decimal form. An empty mask
// gives FloatToStr. (Scientific E+ sections are not supported.)
QString FormatFloat(const QString& mask, double value, const FormatSettings& fs = FormatSettings::brazil());
QString FormatCurr(const QString& mask, Currency value, const FormatSettings& fs = FormatSettings::brazil());

QString FloatToStr(double value, const FormatSettings& fs = FormatSettings::brazil());  // 15 significant digits
QString CurrToStr(Currency value, const FormatSettings& fs = FormatSettings::brazil());
// Fixed notation with `decimals` places, half away from zero; thousands when `thousands`.
QString FloatToStrFixed(double value, int decimals, bool thousands = false,
                        const FormatSettings& fs = FormatSettings::brazil());

// Strict: blanks around, sign, digits, the settings'
// decimal separator, optional exponent; no thousands separators.
double StrToFloat(const QString& text, const FormatSettings& fs = FormatSettings::brazil());  // EConvertError
bool TryStrToFloat(const QString& text, double& out, const FormatSettings& fs = FormatSettings::brazil());
double StrToFloatDef(const QString& text, double dflt, const FormatSettings& fs = FormatSettings::brazil());
Currency StrToCurr(const QString& text, const FormatSettings& fs = FormatSettings::brazil());  // exact, EConvertError
bool TryStrToCurr(const QString& text, Currency& out, const FormatSettings& fs = FormatSettings::brazil());

QString IntToStr(int64_t value);
QString IntToHex(int64_t value, int digits);
// Leading blanks, sign, decimal digits or hex ("$1F", "0x1F"); nothing after.
int StrToInt(const QString& text);  // EConvertError, also when out of 32-bit range
bool TryStrToInt(const QString& text, int& out);
int StrToIntDef(const QString& text, int dflt);
int64_t StrToInt64(const QString& text);
bool TryStrToInt64(const QString& text, int64_t& out);
int64_t StrToInt64Def(const QString& text, int64_t dflt);

// Whole-number rounding: halves to the even neighbour.
int64_t Round(double value);
// Rounded to `decimals` places, halves to the even neighbour, on the value's
// 15-significant-digit decimal form (so 2.675 counts as a half).
double RoundHalfEven(double value, int decimals);
// Rounded to `decimals` places, halves away from zero, on the same decimal form.
double RoundHalfAwayFromZero(double value, int decimals);

// --- dates ---------------------------------------------------------------
// Specifiers (case-insensitive): c, d, dd, ddd, dddd, ddddd, dddddd, m, mm,
// mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p,
// ampm; '/' and ':' print the settings' separators; m right after an h is
// minutes; "..." / '...' literal.
QString FormatDateTime(const QString& mask, TDateTime value, const FormatSettings& fs = FormatSettings::brazil());
QString DateToStr(TDateTime value, const FormatSettings& fs = FormatSettings::brazil());
QString TimeToStr(TDateTime value, const FormatSettings& fs = FormatSettings::brazil());
QString DateTimeToStr(TDateTime value, const FormatSettings& fs = FormatSettings::brazil());  // time left out at midnight

// Dates in the short date format's order (day, month, year here): one or
// more digits each, the year optional (this year), two-digit years placed
// in the window of twoDigitYearCenturyWindow years; blanks around allowed.
TDateTime StrToDate(const QString& text, const FormatSettings& fs = FormatSettings::brazil());  // EConvertError
bool TryStrToDate(const QString& text, TDateTime& out, const FormatSettings& fs = FormatSettings::brazil());
TDateTime StrToDateDef(const QString& text, TDateTime dflt, const FormatSettings& fs = FormatSettings::brazil());
// "hh[:nn[:ss[,zzz]]]" with an optional AM/PM.
TDateTime StrToTime(const QString& text, const FormatSettings& fs = FormatSettings::brazil());
bool TryStrToTime(const QString& text, TDateTime& out, const FormatSettings& fs = FormatSettings::brazil());
// A date, a date and a time, or a time alone (on day 0).
TDateTime StrToDateTime(const QString& text, const FormatSettings& fs = FormatSettings::brazil());
bool TryStrToDateTime(const QString& text, TDateTime& out, const FormatSettings& fs = FormatSettings::brazil());

// --- Format ----------------------------------------------------------------
// "%[index:][-][width][.precision]type" with types d u x s f n m e g and
// "%%"; '*' takes a width or precision from the arguments. %d/%u/%x need an
// ordinal argument, f/n/m/e/g a number; a mismatch raises EConvertError.
QString Format(const QString& format, const QList<Variant>& args,
               const FormatSettings& fs = FormatSettings::brazil());

}  // namespace rtl
