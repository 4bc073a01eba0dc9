/*
 * Turns numbers, currency amounts, dates and times into text and back, following the names,
 * separators and masks of a FormatSettings. The TryStrTo functions do the reading and leave the
 * result untouched on failure; the raising and defaulting forms wrap them through readOrRaise and
 * readOr. Number output passes through the Decimal helpers, so rounding and masks work on decimal
 * digits. Date output walks a mask that may expand into the settings' own formats, and date input
 * moves one Scanner through the text. Format combines these helpers for its argument list.
 */
#include "rtl/Format.h"

#include "rtl/Decimal_p.h"
#include "rtl/Exception.h"
#include "rtl/Messages.h"
#include "rtl/Variant.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace rtl {

using detail::Decimal;

namespace {

// StrToX over TryStrToX (`read(v)` reads the text into v): EConvertError with
// the kind's message when the text is no X.
template <class T, class Read>
T readOrRaise(Read read, QString (*message)(const QString&), const QString& text)
{
    // Left unset on purpose of the contract with read: it must fill v whenever it returns true,
    // and v is not used otherwise.
    T v;
    if (!read(v))
        throw EConvertError(message(text));
    return v;
}

// StrToXDef over TryStrToX.
template <class T, class Read>
T readOr(Read read, T dflt)
{
    T v;
    return read(v) ? v : dflt;
}

}  // namespace

// The order of the names matters: the date formatter indexes them with month - 1 and day of week -
// 1, so the lists begin with January and Sunday.
FormatSettings::FormatSettings()
    : shortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
      longMonthNames{u"janeiro"_s,  u"fevereiro"_s, u"março"_s,
                     u"abril"_s,    u"maio"_s,      u"junho"_s,
                     u"julho"_s,    u"agosto"_s,    u"setembro"_s,
                     u"outubro"_s,  u"novembro"_s,  u"dezembro"_s},
      shortDayNames{u"dom"_s, u"seg"_s, u"ter"_s, u"qua"_s,
                    u"qui"_s, u"sex"_s, u"sáb"_s},
      longDayNames{u"domingo"_s,       u"segunda-feira"_s, u"terça-feira"_s,
                   u"quarta-feira"_s,  u"quinta-feira"_s,  u"sexta-feira"_s,
                   u"sábado"_s}
{
}

const FormatSettings& FormatSettings::brazil()
{
    // Built at the first call and shared by reference from then on; C++ makes this initialization
    // happen once even with several threads.
    static const FormatSettings s;
    return s;
}

// --- numbers -----------------------------------------------------------------

QString FormatFloat(const QString& mask, double value, const FormatSettings& fs)
{
    // NaN and the infinities have no decimal digits, so they get fixed texts before the conversion
    // to Decimal.
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value > 0 ? u"INF"_s : u"-INF"_s;
    return detail::formatDecimalMask(mask, detail::decimalFromDouble(value, 15, true), fs);
}

QString FormatCurr(const QString& mask, Currency value, const FormatSettings& fs)
{
    // The raw integer carries four decimals and goes straight to Decimal, so no digit of a large
    // amount is lost in a double.
    return detail::formatDecimalMask(mask, detail::decimalFromRaw(value.raw(), 4), fs);
}

QString FloatToStr(double value, const FormatSettings& fs)
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value > 0 ? u"INF"_s : u"-INF"_s;
    return detail::formatGeneral(detail::decimalFromDouble(value, 15, false), 15, fs);
}

QString CurrToStr(Currency value, const FormatSettings& fs)
{
    return detail::formatGeneral(detail::decimalFromRaw(value.raw(), 4), 19, fs);
}

QString FloatToStrFixed(double value, int decimals, bool thousands, const FormatSettings& fs)
{
    // Two decimals with thousands give the mask "#,##0.00". The ',' and '.' are mask symbols here,
    // whatever separators the settings use. Zero or negative decimals leave out the fraction.
    QString mask = thousands ? u"#,##0"_s : u"0"_s;
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'0');
    return FormatFloat(mask, value, fs);
}

bool TryStrToFloat(const QString& text, double& out, const FormatSettings& fs)
{
    auto d = detail::parseDecimal(text, fs.decimalSeparator, fs.thousandSeparator, false, true);
    if (!d)
        return false;
    double v = detail::toDouble(*d);
    // A text too large for a double would come out as infinity; it is refused, so a successful
    // read gives a finite number.
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

double StrToFloat(const QString& text, const FormatSettings& fs)
{
    return readOrRaise<double>([&](double& v) { return TryStrToFloat(text, v, fs); }, rtl::msg::InvalidFloat, text);
}

double StrToFloatDef(const QString& text, double dflt, const FormatSettings& fs)
{
    return readOr<double>([&](double& v) { return TryStrToFloat(text, v, fs); }, dflt);
}

bool TryStrToCurr(const QString& text, Currency& out, const FormatSettings& fs)
{
    auto d = detail::parseDecimal(text, fs.decimalSeparator, fs.thousandSeparator, false, true);
    if (!d)
        return false;
    // Scaled to the four decimals of Currency without passing through a double; a value that
    // cannot be scaled makes the read fail.
    auto raw = detail::toScaledInt(*d, 4);
    if (!raw)
        return false;
    out = Currency::fromRaw(*raw);
    return true;
}

Currency StrToCurr(const QString& text, const FormatSettings& fs)
{
    return readOrRaise<Currency>([&](Currency& v) { return TryStrToCurr(text, v, fs); }, rtl::msg::InvalidFloat, text);
}

QString IntToStr(int64_t value) { return QString::number(value); }

QString IntToHex(int64_t value, int digits)
{
    // The unsigned cast shows the 64 bits of a negative value, so -1 gives sixteen F. digits is a
    // minimum width: 255 with 4 gives 00FF, and longer text is not cut.
    return QString::number(uint64_t(value), 16).toUpper().rightJustified(digits, u'0');
}

// Accepts leading blanks, one sign and a '$' or "0x" prefix before the digits. A trailing blank
// makes it fail, unlike the date and time readers, which skip blanks at the end.
bool TryStrToInt64(const QString& text, int64_t& out)
{
    int i = 0, e = int(text.size());
    while (i < e && text[i] == u' ')
        ++i;
    bool neg = false;
    if (i < e && (text[i] == u'-' || text[i] == u'+'))
        neg = text[i++] == u'-';
    int base = 10;
    if (i < e && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < e && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches an empty text as well as a sign or prefix with no digit after it, such as "-" or
    // "$".
    if (i == e)
        return false;
    // 128 bits leave room for one step beyond the 64-bit limit, so the check in the loop sees the
    // excess before anything wraps around.
    unsigned __int128 acc = 0;
    for (; i < e; ++i) {
        int dgt;
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            dgt = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            dgt = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            dgt = c - u'A' + 10;
        else
            return false;
        acc = acc * unsigned(base) + unsigned(dgt);
        if (acc > (unsigned __int128)(std::numeric_limits<uint64_t>::max()))
            return false;
    }
    // $FFFFFFFFFFFFFFFF is therefore -1. Hex text with a minus sign is read as a magnitude and
    // falls through to the range check below: -$FF is -255.
    if (base == 16 && !neg && acc <= std::numeric_limits<uint64_t>::max()) {
        out = int64_t(uint64_t(acc));  // hex text is a bit pattern
        return true;
    }
    // The negative side reaches one further than the positive: -9223372036854775808 is accepted,
    // 9223372036854775808 is not.
    if (neg ? acc > (unsigned __int128)(std::numeric_limits<int64_t>::max()) + 1
            : acc > (unsigned __int128)(std::numeric_limits<int64_t>::max()))
        return false;
    // Negated as unsigned, because the smallest int64_t has no positive counterpart and a signed
    // negation would overflow.
    out = neg ? int64_t(0 - uint64_t(acc)) : int64_t(acc);
    return true;
}

bool TryStrToInt(const QString& text, int& out)
{
    int64_t v;
    if (!TryStrToInt64(text, v))
        return false;
    // The text is read in 64 bits first, so 3000000000 is seen whole and refused rather than cut
    // to 32 bits.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

int StrToInt(const QString& text)
{
    return readOrRaise<int>([&](int& v) { return TryStrToInt(text, v); }, rtl::msg::InvalidInteger, text);
}

int StrToIntDef(const QString& text, int dflt)
{
    return readOr<int>([&](int& v) { return TryStrToInt(text, v); }, dflt);
}

int64_t StrToInt64(const QString& text)
{
    return readOrRaise<int64_t>([&](int64_t& v) { return TryStrToInt64(text, v); }, rtl::msg::InvalidInteger, text);
}

int64_t StrToInt64Def(const QString& text, int64_t dflt)
{
    return readOr<int64_t>([&](int64_t& v) { return TryStrToInt64(text, v); }, dflt);
}

int64_t Round(double value)
{
    // The limit lies a little below 2^63, about 9.223e18, beyond which the conversion to int64_t
    // would be undefined.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        throw EConvertError(rtl::msg::InvalidFloatOperation());
    // 2.5 gives 2 and 3.5 gives 4.
    return int64_t(std::nearbyint(value));  // default rounding mode: halves to even
}

double RoundHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Rounds the decimal digits rather than the binary value: 1.005 is stored slightly below that
    // number, but as a decimal of 15 digits it is an exact half at two decimals.
    Decimal d = detail::decimalFromDouble(value, 15, false);
    detail::roundToFraction(d, decimals);
    return detail::toDouble(d);
}

double RoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = detail::decimalFromDouble(value, 15, false);
    // Number of digits that stay, as exponent counts the digits before the decimal point. 2.345
    // has digits 2345 and exponent 1, so two decimals keep 3 digits and the 5 is the last one: an
    // exact half.
    const int keep = d.exponent + decimals;
    // An exact half on the decimal form goes to the even neighbour; anything
    // else rounds as usual.
    if (keep >= 0 && keep < int(d.digits.size()) && d.digits[size_t(keep)] == '5' &&
        keep + 1 == int(d.digits.size())) {
        // In 2.345 the digit before the half is 4, even, so the 5 is dropped and 2.34 remains; in
        // 2.355 it is odd and roundToFraction gives 2.36. With no digit before the half, as in
        // 0.005, the neighbour is zero and counts as even.
        const bool prevOdd = keep > 0 && (d.digits[size_t(keep - 1)] - '0') % 2 == 1;
        if (!prevOdd) {
            d.digits.resize(size_t(keep));
            // The cut can leave a trailing zero, as 2.305 leaves 230, or no digit at all.
            detail::normalize(d);
            return detail::toDouble(d);
        }
    }
    detail::roundToFraction(d, decimals);
    return detail::toDouble(d);
}

// --- dates -------------------------------------------------------------------

namespace {

// width is a minimum; a longer number keeps all its digits.
QString pad(int v, int width) { return QString::number(v).rightJustified(width, u'0'); }

void formatDateTimeInto(QString& out, const QString& mask, TDateTime value, const FormatSettings& fs, int level);

// mid() returns a shorter text near the end of the mask, which then does not match, so callers
// need no length check.
bool startsWithCI(const QString& s, int at, QLatin1StringView what)
{
    return s.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

void formatDateTimeInto(QString& out, const QString& mask, TDateTime value, const FormatSettings& fs, int level)
{
    // The settings' formats may themselves hold 'c', 't' or "ddddd" and so lead back to
    // themselves. The mask of the caller is level 0; anything nested deeper than level 2 writes
    // nothing, which ends such a circle.
    if (level > 2)
        return;
    const DateParts p = DecodeDateTime(value);
    // 1 stands for Sunday, since dow - 1 indexes lists that start with "domingo".
    const int dow = DayOfWeek(value);
    char lastToken = ' ';
    const int n = int(mask.size());
    int i = 0;
    while (i < n) {
        const QChar c = mask[i];
        // Letters match in either case. A character outside ASCII becomes token 0, which reaches
        // the default branch and is copied as it is.
        char token = c.unicode() < 128 ? char(c.toUpper().unicode()) : '\0';
        if (token >= 'A' && token <= 'Z') {
            // An M whose previous letter was an H means minutes: in "hh:mm dd/mm" the first mm is
            // the minute, the second, after a D, the month. Separators and quoted text do not
            // change lastToken, so the colon between hh and mm does no harm.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        int count = 1;
        auto takeCount = [&] {
            // Compares with the exact character, so a change of case ends the run and starts a new
            // specifier.
            while (i + count < n && mask[i + count] == c)
                ++count;
        };
        switch (token) {
        case 'Y':
            takeCount();
            // For 2024, one or two letters give 24 and three or more give 2024.
            out += count <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
            break;
        case 'M':
            takeCount();
            // March comes out as 3, 03, mar or março for one, two, three or more letters, with the
            // Brazilian names.
            if (count == 1)
                out += QString::number(p.month);
            else if (count == 2)
                out += pad(p.month, 2);
            else if (count == 3)
                out += fs.shortMonthNames.value(p.month - 1);
            else
                out += fs.longMonthNames.value(p.month - 1);
            break;
        case 'D':
            takeCount();
            // Up to four letters follow the same scheme as the month; five insert the settings'
            // short date format and six or more the long one.
            if (count == 1)
                out += QString::number(p.day);
            else if (count == 2)
                out += pad(p.day, 2);
            else if (count == 3)
                out += fs.shortDayNames.value(dow - 1);
            else if (count == 4)
                out += fs.longDayNames.value(dow - 1);
            else if (count == 5)
                formatDateTimeInto(out, fs.shortDateFormat, value, fs, level + 1);
            else
                formatDateTimeInto(out, fs.longDateFormat, value, fs, level + 1);
            break;
        case 'H': {
            takeCount();
            // A 12-hour clock when an am/pm specifier follows before the next hour.
            bool twelve = false;
            // Holds the open quote character while looking ahead, so that an 'a' inside quoted
            // text is not taken for an am/pm mark.
            QChar quote;
            for (int j = i + count; j < n; ++j) {
                const QChar q = mask[j];
                if (!quote.isNull()) {
                    if (q == quote)
                        quote = QChar();
                } else if (q == u'"' || q == u'\'') {
                    quote = q;
                } else if (q == u'h' || q == u'H') {
                    break;
                } else if (q == u'a' || q == u'A') {
                    twelve = startsWithCI(mask, j, QLatin1StringView("am/pm")) ||
                             startsWithCI(mask, j, QLatin1StringView("a/p")) ||
                             startsWithCI(mask, j, QLatin1StringView("ampm"));
                    break;
                }
            }
            int h = p.hour;
            if (twelve) {
                // 0 becomes 12, 12 stays 12 and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += count == 1 ? QString::number(h) : pad(h, 2);
            break;
        }
        case 'N':
            takeCount();
            out += count == 1 ? QString::number(p.minute) : pad(p.minute, 2);
            break;
        case 'S':
            takeCount();
            out += count == 1 ? QString::number(p.second) : pad(p.second, 2);
            break;
        case 'Z':
            takeCount();
            // 7 milliseconds give "7" for a single letter and "007" for two or more.
            out += count == 1 ? QString::number(p.msec) : pad(p.msec, 3);
            break;
        case 'T':
            takeCount();
            formatDateTimeInto(out, count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, value, fs, level + 1);
            break;
        case 'C':
            takeCount();
            formatDateTimeInto(out, fs.shortDateFormat, value, fs, level + 1);
            // A value at exactly midnight shows the date alone, without a time.
            if (p.hour || p.minute || p.second || p.msec) {
                out += u' ';
                formatDateTimeInto(out, fs.longTimeFormat, value, fs, level + 1);
            }
            break;
        case 'A':
            if (startsWithCI(mask, i, QLatin1StringView("am/pm"))) {
                // The mark is copied from the mask and keeps its case: at 15:00 "AM/PM" gives PM
                // and "am/pm" gives pm. count then skips the five characters of the specifier.
                out += p.hour >= 12 ? mask.mid(i + 3, 2) : mask.mid(i, 2);
                count = 5;
            } else if (startsWithCI(mask, i, QLatin1StringView("a/p"))) {
                out += p.hour >= 12 ? mask[i + 2] : mask[i];
                count = 3;
            } else if (startsWithCI(mask, i, QLatin1StringView("ampm"))) {
                // Unlike the two forms above, this one writes the texts of the settings.
                out += p.hour >= 12 ? fs.timePMString : fs.timeAMString;
                count = 4;
            } else {
                out += c;
            }
            break;
        default:
            if (c == u'/') {
                // '/' and ':' in a mask are placeholders for the settings' separators; a literal
                // one has to be quoted.
                out += fs.dateSeparator;
            } else if (c == u':') {
                out += fs.timeSeparator;
            } else if (c == u'"' || c == u'\'') {
                // Quoted text is copied without its quotes. If the closing quote is absent the
                // text runs to the end of the mask, and i then passes n, which the loop condition
                // allows for.
                int j = mask.indexOf(c, i + 1);
                if (j < 0)
                    j = n;
                out += mask.mid(i + 1, j - i - 1);
                count = j - i + 1;
            } else {
                out += c;
            }
            break;
        }
        i += count;
    }
}

// Scanner over the text being parsed; only spaces count as blanks.
struct Scanner {
    // A reference, so the text must outlive the scanner.
    const QString& s;
    int pos = 0;

    void blanks()
    {
        while (pos < s.size() && s[pos] == u' ')
            ++pos;
    }
    // Reads an unsigned number after optional blanks. length counts the typed digits, leading
    // zeros included, which scanDate needs to tell a two-digit year from a longer one.
    bool number(int& value, int& length)
    {
        blanks();
        int start = pos;
        int v = 0;
        // Stops once the value has four digits, which also keeps it from overflowing: of 20245 it
        // takes 2024 and leaves the 5, on which the caller's next step then fails.
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && v < 1000)
            v = v * 10 + (s[pos++].unicode() - '0');
        length = pos - start;
        value = v;
        return length > 0;
    }
    bool ch(QChar c)
    {
        blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool str(const QString& what)
    {
        // An empty text would match at any position, so settings without an am or pm text would
        // make every time look marked.
        if (what.isEmpty())
            return false;
        blanks();
        if (s.mid(pos, what.size()).compare(what, Qt::CaseInsensitive) == 0) {
            pos += int(what.size());
            return true;
        }
        return false;
    }
    bool atEnd() const { return pos >= s.size(); }
};

enum class DateOrder { DMY, MDY, YMD };

// The first D, M or Y in the format decides the order: "dd/mm/yyyy" gives DMY. A format with none
// of them counts as DMY.
DateOrder dateOrder(const QString& shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        const QChar u = c.toUpper();
        if (u == u'D')
            return DateOrder::DMY;
        if (u == u'M')
            return DateOrder::MDY;
        if (u == u'Y')
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

// Reads two or three numbers with the date separator between them and leaves the scanner behind
// any blanks that follow, ready for the end check or for scanTime. On failure the position has
// already moved, so the caller must reset it before trying something else.
bool scanDate(Scanner& sc, TDateTime& out, const FormatSettings& fs)
{
    int n1, n2, n3, l1, l2, l3;
    if (!(sc.number(n1, l1) && sc.ch(fs.dateSeparator) && sc.number(n2, l2)))
        return false;
    const DateOrder order = dateOrder(fs.shortDateFormat);
    int y, m, d, yearLen;
    if (sc.ch(fs.dateSeparator)) {
        if (!sc.number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY: y = n3; yearLen = l3; m = n1; d = n2; break;
        case DateOrder::DMY: y = n3; yearLen = l3; m = n2; d = n1; break;
        case DateOrder::YMD: y = n1; yearLen = l1; m = n2; d = n3; break;
        }
        // The typed length decides, not the value: 24 is placed in a century, while 0024 stays the
        // year 24.
        if (yearLen <= 2) {
            // Two-digit years fall in the window of the settings' years
            // ending this year plus (100 - window): 24 is 2024, 80 is 1980.
            int current = QDate::currentDate().year() - fs.twoDigitYearCenturyWindow;
            // With a window of 50 in 2025, current is 1975: 24 becomes 1924, lies before it and
            // moves to 2024, while 80 becomes 1980 and stays. A window of 0 keeps the current
            // century.
            y += current / 100 * 100;
            if (fs.twoDigitYearCenturyWindow > 0 && y < current)
                y += 100;
        }
    } else {
        // With two numbers the year is the current one, and both MDY and YMD read the month first.
        y = QDate::currentDate().year();
        if (order == DateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    // Accepts one more separator after a full date, as in 24/12/2024/.
    sc.ch(fs.dateSeparator);
    sc.blanks();
    // The numbers are still unchecked here; whether the day exists in that month is left to
    // TryEncodeDate.
    return TryEncodeDate(y, m, d, out);
}

bool scanTime(Scanner& sc, TDateTime& out, const FormatSettings& fs)
{
    // -1 means no am/pm mark yet. One may stand before or after the time, and the second place is
    // tried only if the first had none.
    int baseHour = -1;
    if (sc.str(fs.timeAMString) || sc.str(u"AM"_s))
        baseHour = 0;
    else if (sc.str(fs.timePMString) || sc.str(u"PM"_s))
        baseHour = 12;
    int hour, min = 0, sec = 0, msec = 0, len;
    if (!sc.number(hour, len))
        return false;
    // Minutes and seconds are optional, so "14" reads as 14:00, but a separator must be followed
    // by a number.
    if (sc.ch(fs.timeSeparator)) {
        if (!sc.number(min, len))
            return false;
        if (sc.ch(fs.timeSeparator)) {
            if (!sc.number(sec, len))
                return false;
            if (sc.ch(fs.decimalSeparator) && !sc.number(msec, len))
                return false;
        }
    }
    if (baseHour < 0) {
        if (sc.str(fs.timeAMString) || sc.str(u"AM"_s))
            baseHour = 0;
        else if (sc.str(fs.timePMString) || sc.str(u"PM"_s))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        // With a mark the hour must be 1 to 12. 12 counts as 0 before the half day is added: 12 AM
        // gives 0, 12 PM gives 12 and 3 PM gives 15.
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    sc.blanks();
    return TryEncodeTime(hour, min, sec, msec, out);
}

}  // namespace

QString FormatDateTime(const QString& mask, TDateTime value, const FormatSettings& fs)
{
    QString out;
    // An empty mask stands for "c", the short date plus the time when there is one.
    formatDateTimeInto(out, mask.isEmpty() ? u"c"_s : mask, value, fs, 0);
    return out;
}

QString DateToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(fs.shortDateFormat, value, fs); }
QString TimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(fs.longTimeFormat, value, fs); }
QString DateTimeToStr(TDateTime value, const FormatSettings& fs) { return FormatDateTime(u"c"_s, value, fs); }

bool TryStrToDate(const QString& text, TDateTime& out, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime d;
    // The end check refuses text left over after a valid date, so a date followed by a time fails
    // here and needs TryStrToDateTime.
    if (!scanDate(sc, d, fs) || !sc.atEnd())
        return false;
    out = d;
    return true;
}

TDateTime StrToDate(const QString& text, const FormatSettings& fs)
{
    return readOrRaise<TDateTime>([&](TDateTime& v) { return TryStrToDate(text, v, fs); }, rtl::msg::InvalidDate, text);
}

TDateTime StrToDateDef(const QString& text, TDateTime dflt, const FormatSettings& fs)
{
    return readOr<TDateTime>([&](TDateTime& v) { return TryStrToDate(text, v, fs); }, dflt);
}

bool TryStrToTime(const QString& text, TDateTime& out, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime t;
    if (!scanTime(sc, t, fs) || !sc.atEnd())
        return false;
    out = t;
    return true;
}

TDateTime StrToTime(const QString& text, const FormatSettings& fs)
{
    return readOrRaise<TDateTime>([&](TDateTime& v) { return TryStrToTime(text, v, fs); }, rtl::msg::InvalidTime, text);
}

// Tries a date with an optional time first and a time alone second. A date alone gets time 0, and
// a time alone gets date 0.
bool TryStrToDateTime(const QString& text, TDateTime& out, const FormatSettings& fs)
{
    Scanner sc{text};
    TDateTime d = 0, t = 0;
    if (scanDate(sc, d, fs)) {
        if (!sc.atEnd() && !(scanTime(sc, t, fs) && sc.atEnd()))
            return false;
    } else {
        // The failed attempt has moved the scanner: for "10:30" it read the 10 before missing the
        // date separator, so the time must start again from the beginning.
        sc.pos = 0;
        d = 0;
        if (!(scanTime(sc, t, fs) && sc.atEnd()))
            return false;
    }
    out = ComposeDateTime(d, t);
    return true;
}

TDateTime StrToDateTime(const QString& text, const FormatSettings& fs)
{
    return readOrRaise<TDateTime>([&](TDateTime& v) { return TryStrToDateTime(text, v, fs); }, rtl::msg::InvalidDateTime, text);
}

// --- Format ------------------------------------------------------------------

namespace {

[[noreturn]] void badFormat(const QString& format)
{
    throw EConvertError(rtl::msg::InvalidFormat(format));
}

// number comes without a sign; negative chooses the layout that shows it. Codes not listed take
// the default layouts, which put the symbol first with a blank: "R$ 10,00" and "-R$ 10,00".
QString currencyText(const QString& number, bool negative, const FormatSettings& fs)
{
    const QString& cur = fs.currencyString;
    if (!negative) {
        switch (fs.currencyFormat) {
        case 0: return cur + number;
        case 1: return number + cur;
        case 3: return number + u' ' + cur;
        default: return cur + u' ' + number;
        }
    }
    switch (fs.negCurrFormat) {
    case 0: return u'(' + cur + number + u')';
    case 1: return u'-' + cur + number;
    case 5: return u'-' + number + cur;
    case 8: return u'-' + number + u' ' + cur;
    case 12: return cur + u" -"_s + number;
    case 14: return u"("_s + cur + u' ' + number + u')';
    default: return u'-' + cur + u' ' + number;
    }
}

}  // namespace

// Copies the format and replaces each specifier with an argument. A broken specifier, an absent
// argument or one of the wrong kind raises EConvertError with the whole format in the message.
QString Format(const QString& format, const QList<Variant>& args, const FormatSettings& fs)
{
    QString out;
    // Moves on with each argument taken, those for '*' included. An explicit index sets it, and
    // later specifiers continue from there: "%1:s %s" uses arguments 1 and 2.
    int argIndex = 0;
    const int n = int(format.size());
    auto nextArg = [&]() -> const Variant& {
        if (argIndex < 0 || argIndex >= args.size())
            badFormat(format);
        return args[argIndex++];
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (++i >= n)
            badFormat(format);
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        // [index:][-][width][.precision]type
        auto readNum = [&](int& v) -> bool {
            // '*' takes the number from the arguments, ahead of the value itself: "%*d" uses one
            // argument for the width and the next for the number.
            if (format[i] == u'*') {
                v = nextArg().toInt();
                ++i;
                return true;
            }
            int start = i;
            v = 0;
            while (i < n && format[i].isDigit())
                v = v * 10 + (format[i++].unicode() - '0');
            return i > start;
        };
        int num = 0;
        bool left = false;
        int width = -1, precision = -1;
        {
            // Reads ahead with its own position, because the digits are an index only if a ':'
            // follows; in "%8d" i stays put and the 8 is read again as the width.
            int j = i, idx = 0;
            while (j < n && format[j].isDigit())
                idx = idx * 10 + (format[j++].unicode() - '0');
            if (j > i && j < n && format[j] == u':') {
                argIndex = idx;
                i = j + 1;
            }
        }
        if (i < n && format[i] == u'-') {
            left = true;
            ++i;
        }
        if (i < n && readNum(num))
            width = num;
        if (i < n && format[i] == u'.') {
            ++i;
            // A '.' with no number after it means precision 0, which differs from no precision at
            // all, kept as -1.
            if (i < n && readNum(num))
                precision = num;
            else
                precision = 0;
        }
        if (i >= n)
            badFormat(format);
        const QChar type = format[i].toLower();
        // Taken after width and precision, so that their '*' arguments come before it.
        const Variant& arg = nextArg();
        QString text;
        switch (type.unicode()) {
        case u'd':
        case u'u':
        case u'x': {
            if (!arg.isOrdinal())
                badFormat(format);
            int64_t v = arg.toInt64();
            bool neg = false;
            QString digits;
            if (type == u'x') {
                digits = QString::number(uint64_t(v), 16).toUpper();
            } else if (type == u'u') {
                digits = QString::number(uint64_t(v));
            } else {
                neg = v < 0;
                // The magnitude is computed as unsigned so that the smallest int64_t also comes
                // out right.
                digits = QString::number(neg ? uint64_t(0) - uint64_t(v) : uint64_t(v));
            }
            // For integers the precision is a minimum number of digits. The sign is added
            // afterwards and not counted: "%.5d" of -42 gives -00042.
            if (precision > digits.size())
                digits = digits.rightJustified(precision, u'0');
            text = neg ? u'-' + digits : digits;
            break;
        }
        case u's':
            text = arg.toString();
            // For text the precision is a maximum length.
            if (precision >= 0 && precision < text.size())
                text.truncate(precision);
            break;
        case u'f':
        case u'n':
        case u'm':
        case u'e':
        case u'g': {
            if (!arg.isNumeric())
                badFormat(format);
            if (type == u'g') {
                text = detail::formatGeneral(detail::decimalFromDouble(arg.toDouble(), 15, false),
                                             precision < 0 ? 15 : std::clamp(precision, 1, 18), fs);
                break;
            }
            if (type == u'e') {
                // Counts significant digits, including the one before the separator: "%.3e" of
                // 1234.5 keeps 123 and gives 1,23E+003 with a decimal comma.
                const int prec = precision < 0 ? 15 : std::clamp(precision, 1, 18);
                Decimal d = detail::decimalFromDouble(arg.toDouble(), 17, false);
                detail::roundToSignificant(d, prec);
                if (d.isZero()) {
                    text = u"0"_s + fs.decimalSeparator + QString(prec - 1, u'0') + u"E+000"_s;
                    break;
                }
                std::string digs = d.digits;
                // Fills up with zeros when the number has fewer digits than asked for, so the
                // width of the fraction is constant.
                digs.resize(size_t(prec), '0');
                text = (d.negative ? u"-"_s : QString()) + QChar(digs[0]);
                if (prec > 1)
                    text += fs.decimalSeparator + QString::fromLatin1(digs.substr(1));
                // exponent places the point before the first digit, while this notation has it
                // after that digit, hence one less.
                const int e = d.exponent - 1;
                text += (e < 0 ? u"E-"_s : u"E+"_s) + pad(std::abs(e), 3);
                break;
            }
            // A negative precision, which '*' can supply, counts as none and gives the default.
            const int prec = precision < 0 ? (type == u'm' ? fs.currencyDecimals : 2) : std::min(precision, 18);
            Decimal d = arg.type() == VarType::Currency
                            ? detail::decimalFromRaw(arg.toCurrency().raw(), 4)
                            : detail::decimalFromDouble(arg.toDouble(), 15, true);
            QString mask = type == u'f' ? u"0"_s : u"#,##0"_s;
            if (prec > 0)
                mask += u'.' + QString(prec, u'0');
            // Rounded before the sign is taken off, so that the mask sees an absolute value and
            // the sign can be placed by currencyText or put in front.
            detail::roundToFraction(d, prec);
            const bool neg = d.negative;
            d.negative = false;
            QString number = detail::formatDecimalMask(mask, d, fs);
            text = type == u'm' ? currencyText(number, neg, fs) : (neg ? u'-' + number : number);
            break;
        }
        default:
            badFormat(format);
        }
        // width is a minimum: longer text is not cut, and a negative width adds no blanks.
        if (width > text.size())
            text = left ? text.leftJustified(width, u' ') : text.rightJustified(width, u' ');
        out += text;
    }
    return out;
}

}  // namespace rtl
