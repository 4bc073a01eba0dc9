// Oracle's number and date texts: TO_CHAR, TO_DATE, TO_NUMBER and the
// implicit conversions, with the session's NLS settings.

#include "db/sqlite/OracleFormat.h"

#include "db/sqlite/Engine.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

// Works with years that begin in March, so the leap day falls at the end of the year and month
// lengths follow one formula. The result is days since 1970-01-01. For 1970-01-01 itself the year
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // Integer division truncates towards zero; taking 399 off a negative year turns it into a
    // floor, which keeps yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0 for March,
    // 31 for April, 61 for May.
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// Exact inverse of daysFromCivil: it finds the 400-year era (146097 days), then the year inside
// it, then the March-based month and day. The two must change together, as dates go through one
// and come back through the other.
void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days of every fourth year, put back those of the centuries
    // and take out the one that closes the era, so the division by 365 does not run into the next
    // year on a leap day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted at the end of the previous March-based year, so they get
    // their calendar year back here.
    y = int(yy + (m <= 2));
}

// Added when a day number is built and subtracted before civilFromDays, which counts from 1970.
constexpr int64_t kEpochShift = 25569;   // 1899-12-30 .. 1970-01-01

// The month tables are indexed by month - 1 and the day tables by weekday with 0 = Sunday. Entries
// stay upper case because casedName derives the other spellings from that form.
const char* const kMonthsEn[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Holds non-ASCII letters, so the Portuguese tables have to be read with QString::fromUtf8 and not
// as Latin-1.
const char* const kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const kMonAbbrEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kMonAbbrPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* const kDaysEn[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* const kDaysPt[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const char* const kDyEn[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const kDyPt[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Matches a part of the setting, so "BRAZILIAN PORTUGUESE" counts too; any other date language
// gets the English names.
bool portuguese(const SessionState& s)
{
    return s.nlsDateLanguage.contains(QLatin1String("PORTUGUESE"), Qt::CaseInsensitive);
}

// Date mask elements, longest first.
const char* const kDateElements[] = {"YYYY", "RRRR", "HH24", "HH12", "MONTH", "YYY", "MON", "DAY", "DDD", "A.M.", "P.M.",
                                     "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "FM", "FX", "Y", "D", "Q"};
// Their places in the table above (MaskItem::code).
enum DateElement {
    // The order has to follow kDateElements exactly, since parseDateMask stores the table index as
    // the code. An element added to one list and not at the same place in the other would shift
    // the meaning of those after it.
    kYYYY, kRRRR, kHH24, kHH12, kMONTH, kYYY, kMON, kDAY, kDDD, kAM_, kPM_,
    kYY, kRR, kMM, kDD, kDY, kHH, kMI, kSS, kAM, kPM, kFM, kFX, kY, kD, kQ
};

// Splits a mask into elements and literals from left to right: "DD/MM" gives DD, a literal "/" and
// MM. Letter case is ignored when matching, but the written form is kept in the item for
// casedName.
std::vector<MaskItem> parseDateMask(const QString& mask)
{
    std::vector<MaskItem> items;
    int i = 0;
    while (i < mask.size()) {
        if (mask[i] == u'"') {
            const int end = mask.indexOf(u'"', i + 1);
            // A quote without its partner takes the rest of the mask as literal text.
            const int stop = end < 0 ? mask.size() : end;
            items.push_back({{}, mask.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        bool found = false;
        // The first match wins, so a longer element must stand before its own prefixes; otherwise
        // "MONTH" would be read as MON and then fail on "TH".
        for (int code = 0; code < int(std::size(kDateElements)); ++code) {
            const QLatin1String e(kDateElements[code]);
            if (mask.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                items.push_back({QString(e), mask.mid(i, e.size()), code});
                i += e.size();
                found = true;
                break;
            }
        }
        if (found) continue;
        // Unquoted letters and digits must belong to an element; only punctuation and blanks pass
        // as bare literals, one item per character.
        if (mask[i].isLetterOrNumber())
            throw EDBEngineError(u"ORA-01821: formato de data não reconhecido (%1)"_s.arg(mask), 1821);
        items.push_back({{}, QString(mask[i])});
        ++i;
    }
    return items;
}

// The first two characters of the mask element decide the case: "Mon" gives "Jan", "mon" gives
// "jan", "MON" gives "JAN". In "A.m." the second character is a point, so the result stays upper
// case.
QString casedName(const QString& upperName, const QString& pattern)
{
    if (pattern.size() >= 2 && pattern[0].isUpper() && pattern[1].isLower()) {
        QString r = upperName.toLower();
        if (!r.isEmpty()) r[0] = r[0].toUpper();
        return r;
    }
    if (!pattern.isEmpty() && pattern[0].isLower()) return upperName.toLower();
    return upperName;
}

[[noreturn]] void invalidNumber(const QString& text)
{
    throw EDBEngineError(u"ORA-01722: número inválido (%1)"_s.arg(text), 1722);
}

}  // namespace

// Does not check its arguments; oracleParseDate validates the parts before it calls this. Noon on
// 1970-01-01 gives 25569.5. The time is added for dates before 1899-12-30 as well, so -0.25 is
// 1899-12-29 18:00.
double dayNumber(int y, int m, int d, int hh, int mi, int ss)
{
    return double(daysFromCivil(y, m, d) + kEpochShift) + (hh * 3600 + mi * 60 + ss) / 86400.0;
}

void civilFromDayNumber(double dn, int& y, int& m, int& d, int& hh, int& mi, int& ss)
{
    // Floor, not truncation, so that a negative day number still splits into an earlier day plus a
    // positive time.
    int64_t days = int64_t(std::floor(dn));
    // Most times of day have no exact binary fraction, so the seconds are rounded; truncation
    // could show a time one second early.
    int64_t secs = std::llround((dn - std::floor(dn)) * 86400.0);
    // Rounding can reach a full day: a fraction of 0.999999 is 86399.91 seconds, which becomes
    // 86400 and has to carry to 00:00:00 of the next day.
    if (secs >= 86400) { ++days; secs -= 86400; }
    civilFromDays(days - kEpochShift, y, m, d);
    hh = int(secs / 3600);
    mi = int(secs / 60 % 60);
    ss = int(secs % 60);
}

// The month must already be within 1..12, as it indexes the table. February has 29 days in 2000
// but 28 in 1900.
int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

bool isAscii(const char* p, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copying avoids an unaligned read through a cast pointer, as p may start at any address.
        std::memcpy(&w, p + i, 8);
        // Tests the top bit of all eight bytes at once; byte order plays no part in the outcome.
        if (w & 0x8080808080808080ull) return false;
    }
    // Up to seven bytes remain after the eight-byte steps.
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) & 0x80) return false;
    return true;
}

// The NLS setting holds the decimal sign first and the group separator second: with ",." a number
// reads 1.234,5. A setting that is too short falls back to "." and "," separately for each place.
QChar nlsDecimal(const SessionState& s) { return s.nlsNumericCharacters.size() >= 1 ? s.nlsNumericCharacters[0] : QChar(u'.'); }
QChar nlsGroup(const SessionState& s) { return s.nlsNumericCharacters.size() >= 2 ? s.nlsNumericCharacters[1] : QChar(u','); }
QString nlsDateFormat(const SessionState& s) { return s.nlsDateFormat.isEmpty() ? u"DD-MON-RR"_s : s.nlsDateFormat; }

// ---------------------------------------------------------------- decimals

Decimal Decimal::fromInt(int64_t v)
{
    Decimal d;
    d.negative = v < 0;
    // magnitude without overflow on INT64_MIN
    const uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    d.intDigits = QString::number(mag);
    return d;
}

// Prints the magnitude with as many decimals as 15 significant digits need, then strips trailing
// zeros. 0.1 + 0.2 has exponent -1, so it gets 15 decimals and becomes .3 without its binary tail.
Decimal Decimal::fromDouble(double v)
{
    Decimal d;
    // Infinity and NaN have no digits to hold, so they raise ORA-01722.
    if (!std::isfinite(v)) invalidNumber(QString::number(v));
    d.negative = v < 0;
    const double a = std::fabs(v);
    // Zero has to leave before log10, which would give minus infinity; this also drops the sign of
    // -0.0.
    if (a == 0) { d.intDigits = u"0"_s; d.negative = false; return d; }
    // 15 significant digits: what a double carries of a decimal number
    const int exp10 = int(std::floor(std::log10(a)));
    // 123.456 has exponent 2 and gets 12 decimals; from exponent 14 upwards no decimals are left.
    const int decimals = std::max(0, 14 - exp10);
    // At most 40 decimals are written, so a value that is too small turns into zero, and the sign
    // is cleared further down.
    QString s = QString::number(a, 'f', std::min(decimals, 40));
    const int dot = s.indexOf(u'.');
    if (dot >= 0) {
        d.intDigits = s.left(dot);
        d.fracDigits = s.mid(dot + 1);
        while (d.fracDigits.endsWith(u'0')) d.fracDigits.chop(1);
    } else {
        d.intDigits = s;
    }
    if (exp10 > 14) {
        // beyond 15 digits: keep the 15 significant ones, zeros after
        for (int k = 15; k < d.intDigits.size(); ++k) d.intDigits[k] = u'0';
    }
    if (d.intDigits.isEmpty()) d.intDigits = u"0"_s;
    if (d.isZero()) d.negative = false;
    return d;
}

// Looks at the digits and not at the string length, so "000" and an empty fraction both count as
// zero.
bool Decimal::isZero() const
{
    for (QChar c : intDigits) if (c != u'0') return false;
    for (QChar c : fracDigits) if (c != u'0') return false;
    return true;
}

// Works on the digits of the magnitude and leaves the sign apart, which is what makes halves go
// away from zero. Afterwards the number is back in normal form: no trailing fraction zeros, no
// extra leading zeros, no negative zero.
void Decimal::round(int places)
{
    if (places < 0) {
        // round the integer part at 10^-places
        const int cut = int(intDigits.size()) + places;
        // The first dropped digit decides. For 1250 at -2 places cut is 2 and that digit is 5, so
        // "12" becomes "13" and the result is 1300.
        const bool up = cut >= 0 && cut < intDigits.size() && intDigits[cut] >= u'5';
        if (cut <= 0) {
            // With cut at 0 the whole number is dropped but may still round up: 60 at -2 places
            // gives 100, 40 gives 0. A cut below 0 is always 0.
            intDigits = (cut == 0 && up) ? u"1"_s + QString(-places, u'0') : u"0"_s;
        } else {
            intDigits = intDigits.left(cut);
            if (up) increment(intDigits);
            intDigits += QString(-places, u'0');
        }
        fracDigits.clear();
    } else if (fracDigits.size() > places) {
        const bool up = fracDigits[places] >= u'5';
        fracDigits = fracDigits.left(places);
        if (up) {
            // Both parts are joined so a carry can cross the decimal point: 9.996 at 2 places
            // becomes "999", then "1000", which splits into 10 and 00.
            QString all = intDigits + fracDigits;
            increment(all);
            intDigits = all.left(all.size() - places);
            fracDigits = all.right(places);
        }
    }
    while (fracDigits.endsWith(u'0')) fracDigits.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(u'0')) intDigits.remove(0, 1);
    // -0.004 at 2 places would otherwise print as a negative zero.
    if (isZero()) negative = false;
}

// Cuts digits without looking at the dropped ones: 1299 at -2 places gives 1200, and -0.009 at 2
// places gives plain 0.
void Decimal::truncate(int places)
{
    if (places < 0) {
        const int cut = int(intDigits.size()) + places;
        intDigits = cut <= 0 ? u"0"_s : intDigits.left(cut) + QString(-places, u'0');
        fracDigits.clear();
    } else if (fracDigits.size() > places) {
        fracDigits = fracDigits.left(places);
    }
    while (fracDigits.endsWith(u'0')) fracDigits.chop(1);
    if (isZero()) negative = false;
}

// Adds one to a string of decimal digits in place, carrying from the right: "199" becomes "200".
// When all digits are 9 the string grows by one, "999" to "1000", so callers must not rely on its
// old length.
void Decimal::increment(QString& digits)
{
    int k = int(digits.size()) - 1;
    for (; k >= 0; --k) {
        if (digits[k] == u'9') { digits[k] = u'0'; continue; }
        digits[k] = QChar(digits[k].unicode() + 1);
        return;
    }
    digits.prepend(u'1');
}

double Decimal::toDouble() const
{
    QString s = intDigits;
    if (!fracDigits.isEmpty()) s += u'.' + fracDigits;
    const double v = s.toDouble();
    return negative ? -v : v;
}

// Leaves out untouched when it returns false. Wholeness is judged by an empty fraction, so
// trailing fraction zeros must have been stripped before.
bool Decimal::toInt64(int64_t& out) const
{
    // Any 18-digit number fits in int64_t, while 19 digits may not, so the length alone rules out
    // overflow.
    if (!fracDigits.isEmpty() || intDigits.size() > 18) return false;
    out = intDigits.toLongLong();
    if (negative) out = -out;
    return true;
}

// Relies on a zero integer part being exactly "0", as round and parseDecimal leave it. -0.5 gives
// "-.5".
QString oracleNumberText(const Decimal& d, QChar decimal)
{
    QString s;
    if (d.negative) s += u'-';
    if (d.fracDigits.isEmpty()) return s + d.intDigits;
    if (d.intDigits != QLatin1String("0")) s += d.intDigits;   // Oracle writes .5, not 0.5
    return s + decimal + d.fracDigits;
}

QString oracleNumberText(double v, QChar decimal)
{
    return oracleNumberText(Decimal::fromDouble(v), decimal);
}

// ---------------------------------------------------------------- TO_CHAR(number, mask)

bool isNumberMask(const QString& maskIn)
{
    QString mask = maskIn.toUpper();
    if (mask.startsWith(QLatin1String("FM"))) mask = mask.mid(2);
    if (mask.endsWith(QLatin1String("MI"))) mask.chop(2);
    if (mask.startsWith(u'S')) mask = mask.mid(1);
    // Nothing left means the mask held only FM, S or MI; "MI" alone is thus taken as the date
    // element for minutes.
    if (mask.isEmpty()) return false;
    for (QChar c : mask)
        if (!u"90GD,."_s.contains(c)) return false;
    return true;
}

// Strips FM, then S, then a final MI, and splits the rest at its decimal sign. Positions such as
// decimalAt and firstZero count from the stripped mask, not from the original text.
FormatMask parseNumberMask(const QString& maskIn)
{
    FormatMask m;
    m.number = true;
    m.original = maskIn;
    QString mask = maskIn;
    if (mask.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) { m.fm = true; mask = mask.mid(2); }
    if (mask.startsWith(u'S', Qt::CaseInsensitive)) { m.leadingSign = true; mask = mask.mid(1); }
    if (mask.endsWith(QLatin1String("MI"), Qt::CaseInsensitive)) { m.trailingMinus = true; mask.chop(2); }
    // integer and fraction parts of the mask
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i].toUpper();
        if (c == u'D' || c == u'.') {
            if (m.decimalAt >= 0) throw EDBEngineError(u"ORA-01481: modelo de formato de número inválido (%1)"_s.arg(maskIn), 1481);
            m.decimalAt = i;
            m.decimalIsD = c == u'D';
        } else if (c != u'9' && c != u'0' && c != u'G' && c != u',') {
            throw EDBEngineError(u"ORA-01481: modelo de formato de número inválido (%1)"_s.arg(maskIn), 1481);
        }
    }
    m.intMask = m.decimalAt < 0 ? mask : mask.left(m.decimalAt);
    m.fracMask = m.decimalAt < 0 ? QString() : mask.mid(m.decimalAt + 1);
    for (int i = 0; i < m.intMask.size(); ++i) {
        const QChar c = m.intMask[i];
        if (c == u'9' || c == u'0') {
            // Remembers the leftmost 0 of the integer part; from that place rightwards
            // formatNumber fills unused slots with zeros, even where the mask has a 9.
            if (c == u'0' && m.firstZero < 0) m.firstZero = i;
            ++m.digitSlots;
        }
    }
    // Length of the row of # shown on overflow: the mask plus one place for the sign, so "999"
    // gives 4.
    m.width = int(maskIn.size()) + 1 - (m.fm ? 2 : 0);
    return m;
}

FormatMask parseDateMaskText(const QString& mask)
{
    FormatMask m;
    m.original = mask;
    m.items = parseDateMask(mask);
    // Names and AM/PM elements rule a mask out because formatDateAscii has no case for them and
    // would drop them silently. A new element that writes text must be listed here too.
    m.asciiDate = std::all_of(m.items.begin(), m.items.end(), [](const MaskItem& it) {
        switch (it.code) {
        case kMONTH: case kMON: case kDAY: case kDY: case kAM: case kPM: case kAM_: case kPM_: return false;
        case -1:
            for (QChar c : it.text)
                if (c.unicode() >= 0x80) return false;
            return true;
        default: return true;
        }
    });
    return m;
}

FormatMask parseFormatMask(const QString& mask)
{
    return isNumberMask(mask) ? parseNumberMask(mask) : parseDateMaskText(mask);
}

QString formatNumber(const Decimal& value, const QString& maskIn, const SessionState& s)
{
    return formatNumber(value, parseNumberMask(maskIn), s);
}

QString formatNumber(const Decimal& value, const FormatMask& m, const SessionState& s)
{
    const QString& intMask = m.intMask;
    const QString& fracMask = m.fracMask;
    const bool fm = m.fm;
    const int firstZero = m.firstZero;
    Decimal v = value;
    // Rounding comes before the digits are counted, since it can add one: 99.96 with "99D9"
    // becomes 100.0, which no longer fits two slots and prints "#####".
    v.round(int(fracMask.size()));
    // A zero integer part takes no slot, so 0.5 with "9D9" shows a blank before the point; a 0 in
    // the mask brings the zero back.
    QString intDigits = v.intDigits == QLatin1String("0") ? QString() : v.intDigits;
    if (int(intDigits.size()) > m.digitSlots) return QString(m.width, u'#');
    // zero value with only 9s before the point: Oracle still shows "0" when there is no fraction
    if (intDigits.isEmpty() && fracMask.isEmpty() && firstZero < 0 && m.digitSlots > 0) intDigits = u"0"_s;

    QString intPart;
    intPart.reserve(intMask.size() + fracMask.size() + 3);
    int digitIndex = int(intDigits.size()) - 1;
    // Fills the slots from right to left, so the units digit meets the last slot. With "." and ","
    // as signs, 1234.5 in "9G999D99" gives " 1,234.50", the first blank being the sign's place.
    for (int i = int(intMask.size()) - 1; i >= 0; --i) {
        const QChar c = intMask[i].toUpper();
        if (c == u'9' || c == u'0') {
            if (digitIndex >= 0) intPart.prepend(intDigits[digitIndex--]);
            else if (firstZero >= 0 && i >= firstZero) intPart.prepend(u'0');
            else intPart.prepend(u' ');
        } else {   // group separator: only between printed digits
            const QChar sep = c == u'G' ? nlsGroup(s) : QChar(u',');
            // A separator prints only if a digit or a filling zero follows on its left: 12 in
            // "0G999" gives "0,012", but in "9G999" the separator becomes a blank to keep the
            // width.
            const bool printedLeft = digitIndex >= 0 || (firstZero >= 0 && i > firstZero);
            intPart.prepend(printedLeft ? sep : QChar(u' '));
        }
    }
    QString fracPart;
    if (m.decimalAt >= 0) {
        fracPart += m.decimalIsD ? nlsDecimal(s) : QChar(u'.');
        for (int i = 0; i < fracMask.size(); ++i)
            fracPart += i < v.fracDigits.size() ? v.fracDigits[i] : QChar(u'0');
        if (fm) {
            // FM drops trailing zeros that stand on 9s
            int keep = int(fracPart.size());
            // fracPart starts with the decimal sign, so mask place i stands at i + 1. In "FM9D99"
            // 1.50 ends as "1.5" and 1 as "1.", with the sign kept; a 0 in the mask stops the
            // trimming.
            for (int i = int(fracMask.size()) - 1; i >= 0 && fracMask[i] == u'9' && fracPart[i + 1] == u'0'; --i) keep = i + 1;
            fracPart = fracPart.left(keep);
        }
    }
    const QString body = intPart + fracPart;
    const bool neg = v.negative;
    // Separates the leading blanks from the digits so the sign can stand right before the first
    // digit: -5 in "999" gives "  -5", as wide as the positive "   5".
    const QString trimmed = body.trimmed();
    const QString blanks(body.size() - trimmed.size(), u' ');
    QString out;
    if (m.leadingSign) out = blanks + (neg ? u'-' : u'+') + trimmed;
    else if (m.trailingMinus) out = body + (neg ? u'-' : u' ');
    else out = neg ? blanks + u'-' + trimmed : u' ' + body;   // the sign's place is blank for positives
    if (fm) out = out.trimmed();
    return out;
}

// ---------------------------------------------------------------- TO_CHAR(date, mask)

QString formatDate(double dn, const QString& mask, const SessionState& s)
{
    return formatDate(dn, parseDateMaskText(mask), s);
}

// Walks the mask items in order and appends each one's text. formatDateAscii has to give the same
// text for the masks it takes, so a change to a numeric element belongs in both.
QString formatDate(double dn, const FormatMask& mask, const SessionState& s)
{
    int y, m, d, hh, mi, ss;
    civilFromDayNumber(dn, y, m, d, hh, mi, ss);
    const bool pt = portuguese(s);
    // The remainder lies within -6..6 for dates before 1970, and adding 11 makes it positive. Day
    // 0 gives 11 % 7 = 4, Thursday.
    const int dow = int(((daysFromCivil(y, m, d) % 7) + 11) % 7);   // 0 = Sunday (1970-01-01 was a Thursday)
    bool fm = false;
    QString out;
    // FM turns off zero padding, so day 5 is "5" instead of "05".
    auto num = [&](int v, int width) { return fm ? QString::number(v) : u"%1"_s.arg(v, width, 10, QChar(u'0')); };
    for (const MaskItem& it : mask.items) {
        const QString& e = it.element;
        if (e.isEmpty()) { out += it.text; continue; }
        // Each FM flips the mode for the items after it, so a second one brings the padding back.
        if (e == QLatin1String("FM")) { fm = !fm; continue; }
        if (e == QLatin1String("FX")) continue;
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) out += num(y, 4);
        else if (e == QLatin1String("YYY")) out += num(y % 1000, 3);
        else if (e == QLatin1String("YY") || e == QLatin1String("RR")) out += num(y % 100, 2);
        else if (e == QLatin1String("Y")) out += QString::number(y % 10);
        else if (e == QLatin1String("MM")) out += num(m, 2);
        else if (e == QLatin1String("DD")) out += num(d, 2);
        else if (e == QLatin1String("DDD")) out += num(int(daysFromCivil(y, m, d) - daysFromCivil(y, 1, 1)) + 1, 3);
        else if (e == QLatin1String("D")) out += QString::number(dow + 1);
        else if (e == QLatin1String("Q")) out += QString::number((m - 1) / 3 + 1);
        else if (e == QLatin1String("HH24")) out += num(hh, 2);
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) out += num(hh % 12 == 0 ? 12 : hh % 12, 2);
        else if (e == QLatin1String("MI")) out += num(mi, 2);
        else if (e == QLatin1String("SS")) out += num(ss, 2);
        else if (e == QLatin1String("AM") || e == QLatin1String("PM")) out += casedName(hh < 12 ? "AM" : "PM", it.text);
        else if (e == QLatin1String("A.M.") || e == QLatin1String("P.M.")) out += casedName(hh < 12 ? "A.M." : "P.M.", it.text);
        else if (e == QLatin1String("MONTH")) {
            QString name = QString::fromUtf8(pt ? kMonthsPt[m - 1] : kMonthsEn[m - 1]);
            // Names are padded to the longest one, SEPTEMBER with 9 letters, so columns line up
            // unless FM is on.
            if (!fm) name = name.leftJustified(9, u' ');
            out += casedName(name, it.text);
        } else if (e == QLatin1String("MON")) out += casedName(QString::fromUtf8(pt ? kMonAbbrPt[m - 1] : kMonAbbrEn[m - 1]), it.text);
        else if (e == QLatin1String("DAY")) {
            QString name = QString::fromUtf8(pt ? kDaysPt[dow] : kDaysEn[dow]);
            // The longest Portuguese day name, SEGUNDA-FEIRA, has 13 characters; the longest
            // English one, WEDNESDAY, has 9.
            if (!fm) name = name.leftJustified(pt ? 13 : 9, u' ');
            out += casedName(name, it.text);
        } else if (e == QLatin1String("DY")) out += casedName(QString::fromUtf8(pt ? kDyPt[dow] : kDyEn[dow]), it.text);
    }
    return out;
}

namespace {

// v (not negative) in decimal, zeros on the left up to `width`.
void appendNumber(std::string& out, int v, int width)
{
    // Digits come out lowest first, so they are collected here and copied in reverse. Sixteen
    // places are more than a 32-bit int needs.
    char digits[16];
    int n = 0;
    // The body runs at least once, so zero still yields one digit.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

}  // namespace

// Needs a mask whose asciiDate is set; other masks would lose their names and AM/PM texts. When it
// returns false, out is empty and the caller has to use formatDate.
bool formatDateAscii(double dn, const FormatMask& mask, std::string& out)
{
    out.clear();
    int y, m, d, hh, mi, ss;
    civilFromDayNumber(dn, y, m, d, hh, mi, ss);
    // appendNumber handles only values that are not negative, so earlier years are turned away
    // before anything is written.
    if (y < 0) return false;
    bool fm = false;
    auto num = [&](int v, int width) { appendNumber(out, v, fm ? 0 : width); };
    for (const MaskItem& it : mask.items) {
        switch (it.code) {
        case -1:
            // Narrowing to char loses nothing here, because asciiDate guarantees literals below
            // 0x80.
            for (QChar c : it.text) out += char(c.unicode());
            break;
        case kFM: fm = !fm; break;
        case kYYYY: case kRRRR: num(y, 4); break;
        case kYYY: num(y % 1000, 3); break;
        case kYY: case kRR: num(y % 100, 2); break;
        case kY: num(y % 10, 0); break;
        case kMM: num(m, 2); break;
        case kDD: num(d, 2); break;
        case kDDD: num(int(daysFromCivil(y, m, d) - daysFromCivil(y, 1, 1)) + 1, 3); break;
        case kD: num(int(((daysFromCivil(y, m, d) % 7) + 11) % 7) + 1, 0); break;
        case kQ: num((m - 1) / 3 + 1, 0); break;
        case kHH24: num(hh, 2); break;
        case kHH: case kHH12: num(hh % 12 == 0 ? 12 : hh % 12, 2); break;
        case kMI: num(mi, 2); break;
        case kSS: num(ss, 2); break;
        default: break;   // FX
        }
    }
    return true;
}

// ---------------------------------------------------------------- TO_DATE

double oracleParseDate(const QString& textIn, const QString& mask)
{
    return oracleParseDate(textIn, parseDateMaskText(mask));
}

// Reads the text along the mask items with one shared position i, then checks the ranges and
// builds the day number. Range checks wait until the end because the day's limit depends on month
// and year, which may come later in the text.
double oracleParseDate(const QString& textIn, const FormatMask& parsed)
{
    const QString& mask = parsed.original;
    const QString text = textIn.trimmed();
    const QDate today = QDate::currentDate();
    // Parts that are not given default to the first day of the current month at midnight.
    int y = today.year(), m = today.month(), d = 1, hh = 0, mi = 0, ss = 0;
    bool pm = false, hasMeridian = false;
    int i = 0;
    auto fail = [&]() -> void {
        throw EDBEngineError(u"ORA-01861: literal não corresponde à string de formato (%1)"_s.arg(textIn), 1861);
    };
    // Skips blanks, then takes at most maxDigits digits, which lets "20240115" split under
    // "YYYYMMDD" with no separators. At least one digit must be there.
    auto readInt = [&](int maxDigits) {
        int start = i;
        while (i < text.size() && text[i].isSpace()) ++i;
        start = i;
        while (i < text.size() && i - start < maxDigits && text[i].isDigit()) ++i;
        if (i == start) fail();
        return text.mid(start, i - start).toInt();
    };
    for (const MaskItem& it : parsed.items) {
        const QString& e = it.element;
        // "15/03" under "DD/MM/YYYY" ends here and keeps the current year.
        if (i >= text.size()) break;   // missing trailing parts keep their defaults
        if (e.isEmpty()) {
            // Oracle lets any punctuation stand for the mask's
            if (text[i].isLetterOrNumber()) {
                // A blank in the mask may be absent from the text, so "15MAR" passes under "DD
                // MON"; any other literal needs some separator in its place.
                if (it.text.trimmed().isEmpty()) continue;
                fail();
            }
            while (i < text.size() && !text[i].isLetterOrNumber()) ++i;
            continue;
        }
        if (e == QLatin1String("FM") || e == QLatin1String("FX")) continue;
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR")) {
            const int start = i;
            y = readInt(4);
            // Two digits under RRRR get a century with a fixed turn at 50: 49 becomes 2049 and 50
            // becomes 1950. Under YYYY the digits count as written, so 24 is the year 24.
            if (e == QLatin1String("RRRR") && i - start <= 2) y += y < 50 ? 2000 : 1900;
        } else if (e == QLatin1String("YY")) y = today.year() / 100 * 100 + readInt(2);
        else if (e == QLatin1String("RR")) { const int v = readInt(2); y = v < 50 ? 2000 + v : 1900 + v; }
        else if (e == QLatin1String("MM")) m = readInt(2);
        else if (e == QLatin1String("DD")) d = readInt(2);
        else if (e == QLatin1String("HH24")) hh = readInt(2);
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) hh = readInt(2);
        else if (e == QLatin1String("MI")) mi = readInt(2);
        else if (e == QLatin1String("SS")) ss = readInt(2);
        else if (e == QLatin1String("AM") || e == QLatin1String("PM")) {
            hasMeridian = true;
            // The mask's AM or PM only marks the place; the text decides which half of the day it
            // is.
            pm = text.mid(i, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            i += 2;
        } else if (e == QLatin1String("MON") || e == QLatin1String("MONTH")) {
            // Takes the whole run of letters and compares it with short and full names in both
            // languages, so MON also reads a full name and the session's language does not matter.
            int start = i;
            while (i < text.size() && text[i].isLetter()) ++i;
            const QString word = text.mid(start, i - start).toUpper();
            int found = 0;
            for (int k = 0; k < 12 && !found; ++k) {
                if (word == QLatin1String(kMonAbbrEn[k]) || word == QString::fromUtf8(kMonAbbrPt[k])
                    || word == QLatin1String(kMonthsEn[k]) || word == QString::fromUtf8(kMonthsPt[k]))
                    found = k + 1;
            }
            if (!found) throw EDBEngineError(u"ORA-01843: mês inválido (%1)"_s.arg(textIn), 1843);
            m = found;
        } else {
            // Elements that can be written but not read end here, such as DAY, DDD, Q or YYY.
            throw EDBEngineError(u"ORA-01821: formato de data não reconhecido (%1)"_s.arg(mask), 1821);
        }
    }
    while (i < text.size() && text[i].isSpace()) ++i;
    if (i < text.size()) throw EDBEngineError(u"ORA-01830: a máscara de formato de data termina antes de converter toda a string de entrada (%1)"_s.arg(textIn), 1830);
    // Applied after the loop because the meridian may stand before the hour in the mask. 12 AM
    // becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (hasMeridian) hh = hh % 12 + (pm ? 12 : 0);
    // Must come before the day check, since daysInMonth uses the month as a table index.
    if (m < 1 || m > 12) throw EDBEngineError(u"ORA-01843: mês inválido (%1)"_s.arg(textIn), 1843);
    if (d < 1 || d > daysInMonth(y, m))
        throw EDBEngineError(u"ORA-01847: o dia do mês deve estar entre 1 e o último dia do mês (%1)"_s.arg(textIn), 1847);
    if (hh > 23 || mi > 59 || ss > 59) throw EDBEngineError(u"ORA-01850: a hora deve estar entre 0 e 23 (%1)"_s.arg(textIn), 1850);
    return dayNumber(y, m, d, hh, mi, ss);
}

// ---------------------------------------------------------------- TO_NUMBER

Decimal parseDecimal(const QString& textIn, QChar decimal, QChar group, bool allowGroup)
{
    // Collects digits before and after the decimal sign, applies an exponent by moving the point,
    // and returns the normal form that toInt64 and oracleNumberText count on. Group separators are
    // skipped only if allowed, and only before the decimal sign.
    const QString text = textIn.trimmed();
    Decimal d;
    int i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) { d.negative = text[i] == u'-'; ++i; }
    bool seenDecimal = false, any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) { (seenDecimal ? d.fracDigits : d.intDigits) += c; any = true; }
        else if (c == decimal && !seenDecimal) seenDecimal = true;
        else if (allowGroup && c == group && !seenDecimal) {}
        else if ((c == u'e' || c == u'E') && any) {
            bool ok = false;
            const int exp = text.mid(i + 1).toInt(&ok);
            if (!ok) invalidNumber(textIn);
            QString digits = d.intDigits + d.fracDigits;
            // The point moves by the exponent within the joined digits: "1.25e1" has digits 125
            // and point 2, giving 12.5.
            int point = int(d.intDigits.size()) + exp;
            // "5e-3" gives point -2, so two zeros go in front and the fraction becomes 005.
            if (point < 0) { digits.prepend(QString(-point, u'0')); point = 0; }
            // "12e3" gives point 5 with only two digits, so three zeros are added for 12000.
            if (point > digits.size()) digits += QString(point - digits.size(), u'0');
            d.intDigits = digits.left(point);
            d.fracDigits = digits.mid(point);
            i = text.size();
            break;
        } else invalidNumber(textIn);
    }
    // Empty text, a lone sign or a lone decimal sign holds no digit and raises ORA-01722.
    if (!any) invalidNumber(textIn);
    if (d.intDigits.isEmpty()) d.intDigits = u"0"_s;
    while (d.intDigits.size() > 1 && d.intDigits.startsWith(u'0')) d.intDigits.remove(0, 1);
    while (d.fracDigits.endsWith(u'0')) d.fracDigits.chop(1);
    if (d.isZero()) d.negative = false;
    return d;
}

// Group separators are refused here, so with "." and "," as signs "1,234" raises ORA-01722. Both
// output pointers may be null.
double oracleParseNumber(const QString& text, const SessionState& s, bool* isInteger, int64_t* asInteger)
{
    const Decimal d = parseDecimal(text, nlsDecimal(s), nlsGroup(s), false);
    int64_t v = 0;
    const bool whole = d.toInt64(v);
    if (isInteger) *isInteger = whole;
    // Holds 0 when the number is not whole or has more than 18 digits, so isInteger must be looked
    // at first. For large whole numbers it keeps digits that the returned double cannot.
    if (asInteger) *asInteger = v;
    return d.toDouble();
}

}  // namespace db::sqlite
