/*
 * Holds numbers as decimal digit strings, so that conversion, rounding, parsing and formatting
 * work on decimal digits. A value enters from an integer, a scaled integer, a double or typed
 * text, and comes out in the normalized form that isZero and the rounding rely on. Mask formatting
 * picks a section, scans it into tokens, rounds the value to the places found and only then writes
 * digits, because rounding can change both the section and the sign.
 */
#include "rtl/Decimal_p.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace rtl::detail {

// Brings d to the form the other functions expect: no zeros at either end, and zero as empty
// digits, not negative, with exponent 0. Digits "00123" with exponent 5 become "123" with exponent
// 3, still 123.
void normalize(Decimal& d)
{
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.exponent -= int(lead);
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

Decimal decimalFromUInt(uint64_t v)
{
    Decimal d;
    d.digits = std::to_string(v);
    d.exponent = int(d.digits.size());
    normalize(d);
    return d;
}

Decimal decimalFromInt(int64_t v)
{
    // Negating as unsigned covers the lowest int64_t, whose magnitude 2^63 has no signed
    // counterpart.
    uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    Decimal d = decimalFromUInt(mag);
    d.negative = v < 0 && !d.isZero();
    return d;
}

Decimal decimalFromRaw(int64_t raw, int scale)
{
    Decimal d = decimalFromInt(raw);
    if (!d.isZero())
        d.exponent -= scale;
    return d;
}

Decimal decimalFromDouble(double v, int significant, bool exactIntegers)
{
    // Infinities and NaN come out as zero, so a caller that must tell them apart has to test
    // first.
    if (v == 0 || !std::isfinite(v))
        return {};
    // Below 1e18 the cast fits int64_t, and this path keeps digits that `significant` would round
    // off.
    if (exactIntegers && std::fabs(v) < 1e18 && v == std::trunc(v))
        return decimalFromInt(int64_t(v));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    std::string s(buf, res.ptr);
    Decimal d;
    size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            d.digits.push_back(s[i]);
    int e = std::stoi(s.substr(i + 1));
    // Scientific notation has one digit before the point and this form has none: 1.2345e+03
    // becomes 0.12345 x 10^4.
    d.exponent = e + 1;
    normalize(d);
    return d;
}

// Keeps the first `keep` digits. The first dropped digit alone decides, since 5 or more there is
// already half or beyond; the sign plays no part, so both signs round away from zero.
static void roundKeep(Decimal& d, int keep)
{
    if (keep >= int(d.digits.size()))
        return;
    // The first dropped place is then an implied zero, below half: 0.04 to no places has keep -1
    // and gives 0.
    if (keep < 0) {
        d = {};
        return;
    }
    bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        // The carry turns nines into zeros and may run off the front: 9.96 to one place keeps
        // "99", becomes "100" with exponent 2 and normalizes to 10. With keep 0 there is nothing
        // to carry through, so 0.7 becomes 1.
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    normalize(d);
}

// The exponent is the number of digits before the point, so 1.2345 to 2 places keeps 1 + 2 = 3
// digits.
void roundToFraction(Decimal& d, int fraction) { roundKeep(d, d.exponent + fraction); }
void roundToSignificant(Decimal& d, int significant) { roundKeep(d, significant); }

double toDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    // The digits are read as an integer with its own exponent: 0.125 becomes "125e-3". from_chars
    // ignores the locale.
    std::string s = d.digits + "e" + std::to_string(d.exponent - int(d.digits.size()));
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        v = d.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d.negative ? -v : v;
}

std::optional<int64_t> toScaledInt(const Decimal& src, int scale)
{
    Decimal d = src;
    roundToFraction(d, scale);
    if (d.isZero())
        return 0;
    // After rounding no digit lies past this count: 12 at scale 2 has 4 and is padded to 1200.
    // Twenty digits cannot fit int64_t; 19 may or may not, which the range test below settles.
    int intDigits = d.exponent + scale;
    if (intDigits > 19)
        return std::nullopt;
    __int128 acc = 0;
    for (int i = 0; i < intDigits; ++i)
        acc = acc * 10 + (i < int(d.digits.size()) ? d.digits[size_t(i)] - '0' : 0);
    if (d.negative)
        acc = -acc;
    if (acc > std::numeric_limits<int64_t>::max() || acc < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return int64_t(acc);
}

// Gives an empty string, not "0", for a value below 1; the callers supply that zero. Trailing
// zeros come back: "12" with exponent 4 gives "1200".
std::string integerDigits(const Decimal& d)
{
    if (d.exponent <= 0)
        return {};
    size_t n = size_t(d.exponent);
    std::string s = d.digits.substr(0, std::min(n, d.digits.size()));
    if (n > s.size())
        s.append(n - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d)
{
    if (d.exponent >= int(d.digits.size()))
        return {};
    std::string s;
    if (d.exponent < 0)
        s.append(size_t(-d.exponent), '0');
    s += d.digits.substr(size_t(std::max(d.exponent, 0)));
    return s;
}

std::optional<Decimal> parseDecimal(const QString& text, QChar decimalSeparator, QChar thousandSeparator,
                                    bool thousands, bool exponent)
{
    int b = 0, e = int(text.size());
    while (b < e && text[b] <= u' ')
        ++b;
    while (e > b && text[e - 1] <= u' ')
        --e;
    // With one character in both roles the digit loop would take the decimal point for a grouping
    // mark, so the decimal role wins.
    if (thousands && thousandSeparator == decimalSeparator)
        thousands = false;

    Decimal d;
    int i = b;
    if (i < e && (text[i] == u'-' || text[i] == u'+')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    std::string intPart, fracPart;
    int group = 0;          // digits in the current group
    bool grouped = false;   // a thousands separator was seen
    while (i < e) {
        QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            intPart.push_back(char(c.unicode()));
            ++group;
            ++i;
        } else if (thousands && c == thousandSeparator) {
            // The first group has 1 to 3 digits, every later one exactly 3.
            if (group == 0 || (grouped ? group != 3 : group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return std::nullopt;
    if (i < e && text[i] == decimalSeparator) {
        ++i;
        while (i < e && text[i] >= u'0' && text[i] <= u'9')
            fracPart.push_back(char(text[i++].unicode()));
    }
    if (intPart.empty() && fracPart.empty())
        return std::nullopt;
    int exp10 = 0;
    if (exponent && i < e && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool neg = false;
        if (i < e && (text[i] == u'-' || text[i] == u'+'))
            neg = text[i++] == u'-';
        int start = i;
        long long v = 0;
        while (i < e && text[i] >= u'0' && text[i] <= u'9') {
            // Stops growing at six digits, so a long exponent is still consumed but cannot
            // overflow the int below.
            if (v < 100000)
                v = v * 10 + (text[i].unicode() - '0');
            ++i;
        }
        if (i == start)
            return std::nullopt;
        exp10 = int(neg ? -v : v);
    }
    if (i != e)
        return std::nullopt;
    d.digits = intPart + fracPart;
    d.exponent = int(intPart.size()) + exp10;
    bool neg = d.negative;
    normalize(d);
    if (!d.isZero())
        d.negative = neg;
    return d;
}

// --- masks ----------------------------------------------------------------

namespace {

struct MaskToken {
    enum Kind { Digit, Point, Literal } kind;
    QChar digit;      // '0' or '#'
    QString text;     // literal
};

// One scanned mask section. The places count the placeholders on each side of the point; minInt
// and minFrac are the digits that show even when they are zero.
struct Section {
    QList<MaskToken> tokens;
    bool thousands = false;
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool hasPoint = false;
};

// Quotes stay in the text for scanSection to strip; here they only keep a ';' inside them from
// splitting.
QStringList splitSections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

Section scanSection(const QString& s)
{
    Section sec;
    int firstIntZero = -1;
    int lastFracZero = -1;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            int j = s.indexOf(c, i + 1);
            if (j < 0)
                j = int(s.size());
            sec.tokens.append({MaskToken::Literal, {}, s.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c == u'0' || c == u'#') {
            sec.tokens.append({MaskToken::Digit, c, {}});
            if (sec.hasPoint) {
                if (c == u'0')
                    lastFracZero = sec.fracPlaces;
                ++sec.fracPlaces;
            } else {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = sec.intPlaces;
                ++sec.intPlaces;
            }
        } else if (c == u'.') {
            if (!sec.hasPoint) {
                sec.hasPoint = true;
                sec.tokens.append({MaskToken::Point, {}, {}});
            }
        } else if (c == u',') {
            sec.thousands = true;
        } else {
            sec.tokens.append({MaskToken::Literal, {}, QString(c)});
        }
    }
    // Places from the leftmost 0 to the point, and from the point to the rightmost 0, are
    // mandatory. In "#,##0.0#" the first 0 is at index 3 of 4 integer places, so minInt is 1;
    // minFrac is 1 of 2.
    sec.minInt = firstIntZero < 0 ? 0 : sec.intPlaces - firstIntZero;
    sec.minFrac = lastFracZero + 1;
    return sec;
}

QString applySection(const Section& sec, Decimal v, bool minus, const FormatSettings& fs)
{
    std::string intStr = integerDigits(v);
    if (int(intStr.size()) < sec.minInt)
        intStr.insert(0, size_t(sec.minInt) - intStr.size(), '0');
    std::string frac = fractionDigits(v);
    if (int(frac.size()) < sec.fracPlaces)
        frac.append(size_t(sec.fracPlaces) - frac.size(), '0');
    while (int(frac.size()) > sec.minFrac && frac.back() == '0')
        frac.pop_back();

    const int len = int(intStr.size());
    auto intRun = [&](int from, int to, QString& out) {  // digits [from, to) with separators
        for (int p = from; p < to; ++p) {
            out += QChar(intStr[size_t(p)]);
            int right = len - p - 1;
            if (sec.thousands && right > 0 && right % 3 == 0)
                out += fs.thousandSeparator;
        }
    };

    QString out;
    if (minus)
        out += u'-';
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    for (const MaskToken& t : sec.tokens) {
        switch (t.kind) {
        case MaskToken::Literal:
            out += t.text;
            break;
        case MaskToken::Point:
            // Without integer placeholders no other token writes these digits: ".00" with 12.5
            // still shows the 12.
            if (sec.intPlaces == 0)
                intRun(0, len, out);
            afterPoint = true;
            if (!frac.empty())
                out += fs.decimalSeparator;
            break;
        case MaskToken::Digit:
            if (afterPoint) {
                if (fracSeen < int(frac.size()))
                    out += QChar(frac[size_t(fracSeen)]);
                ++fracSeen;
            } else {
                // Placeholder k of N takes the digit N-k from the right; the
                // first one also takes every digit beyond the placeholders.
                int n = sec.intPlaces, k = intSeen++;
                // With "#,##0" and 1234567, n is 4 and len is 7: the first placeholder writes 1234
                // and the others one digit each. With 12 the first two get negative positions and
                // write nothing.
                int pos = len - (n - k);
                if (k == 0)
                    intRun(0, std::max(pos + 1, 0), out);
                else if (pos >= 0)
                    intRun(pos, pos + 1, out);
            }
            break;
        }
    }
    return out;
}

}  // namespace

QString formatDecimalMask(const QString& mask, const Decimal& value, const FormatSettings& fs)
{
    if (mask.isEmpty())
        return formatGeneral(value, 15, fs);
    const QStringList sections = splitSections(mask);
    auto sectionAt = [&](int i) -> QString { return i < sections.size() ? sections[i] : QString(); };
    const bool hasNeg = !sectionAt(1).isEmpty();
    const bool hasZero = !sectionAt(2).isEmpty();

    if (value.isZero() && hasZero)
        return applySection(scanSection(sections[2]), {}, false, fs);

    bool useNeg = value.negative && hasNeg;
    Section sec = scanSection(useNeg ? sections[1] : sections[0]);
    Decimal r = value;
    roundToFraction(r, sec.fracPlaces);
    // Rounding can wipe out the value: -0.001 under "0.00;(0.00)" returns to the first section and
    // shows zero without a sign.
    if (r.isZero()) {
        if (hasZero)
            return applySection(scanSection(sections[2]), {}, false, fs);
        if (useNeg)
            sec = scanSection(sections[0]);
        return applySection(sec, {}, false, fs);
    }
    // A negative section shows the sign through its own literals, so the minus is added only when
    // there is none.
    return applySection(sec, r, value.negative && !useNeg, fs);
}

QString formatGeneral(Decimal d, int precision, const FormatSettings& fs)
{
    roundToSignificant(d, precision);
    if (d.isZero())
        return u"0"_s;
    QString out;
    if (d.negative)
        out += u'-';
    // At precision 15, 1e14 has exponent 15 and stays plain while 1e15 turns into 1E15; 0.0001 has
    // exponent -3 and stays plain, 0.00001 becomes 1E-5.
    if (d.exponent > precision || d.exponent < -3) {
        out += QChar(d.digits[0]);
        if (d.digits.size() > 1) {
            out += fs.decimalSeparator;
            out += QString::fromLatin1(d.digits.substr(1));
        }
        out += u'E';
        out += QString::number(d.exponent - 1);
        return out;
    }
    std::string i = integerDigits(d), f = fractionDigits(d);
    out += i.empty() ? u"0"_s : QString::fromLatin1(i);
    if (!f.empty()) {
        out += fs.decimalSeparator;
        out += QString::fromLatin1(f);
    }
    return out;
}

}  // namespace rtl::detail
