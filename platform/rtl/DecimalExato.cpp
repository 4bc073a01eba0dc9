/*
 * Computes with a 128-bit integer mantissa and a scale of 0 to 38 decimal places. Doubles and text
 * first become digit strings, which fromDigits turns into mantissa and scale. Operands are brought
 * to a common scale or stripped of trailing zeros before use, so 1.5 and 1.50 compare equal. Newly
 * computed results leave through fromScaled, which raises when the mantissa or the scale is out of
 * range.
 */
#include "rtl/Decimal.h"

#include "rtl/Decimal_p.h"
#include "rtl/Exception.h"
#include "rtl/Messages.h"
#include "rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rtl {

namespace {

using i128 = __int128;

[[noreturn]] void overflow()
{
    throw EConvertError(msg::FloatOverflow());
}

constexpr i128 potencia10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

const i128 kLimit = potencia10(Decimal::kMaxDigits);  // mantissas stay below 10^38

i128 checked(i128 v)
{
    if (v >= kLimit || v <= -kLimit) overflow();
    return v;
}

i128 mul(i128 a, i128 b)
{
    i128 r;
    if (__builtin_mul_overflow(a, b, &r)) overflow();
    return checked(r);
}

// a / b, half away from zero.
i128 divRound(i128 a, i128 b)
{
    // Division truncates toward zero and the remainder decides the rest: -7 / 2 gives q -3 and r
    // -1, and 1 >= 2 - 1 moves q to -4. The direction comes from the operands because q may be 0
    // and carry no sign.
    i128 q = a / b, r = a % b;
    const i128 ar = r < 0 ? -r : r, ab = b < 0 ? -b : b;
    if (ar >= ab - ar)  // 2|r| >= |b| without overflowing
        q += (a < 0) != (b < 0) ? -1 : 1;
    return q;
}

// Both at the larger scale.
void align(i128& a, int sa, i128& b, int sb, int& scale)
{
    scale = std::max(sa, sb);
    a = mul(a, potencia10(scale - sa));
    b = mul(b, potencia10(scale - sb));
}

// Digits and a power of ten (digits x 10^exp10) to a decimal, rounding to 38 places.
Decimal fromDigits(bool negative, const std::string& digits, int exp10)
{
    std::string d = digits;
    while (d.size() > 1 && d.front() == '0') d.erase(d.begin());
    if (d.empty() || d == "0") return {};
    int scale = -exp10;
    // A scale cannot be negative, so the zeros are written out: "1" with exp10 3 becomes "1000" at
    // scale 0.
    if (scale < 0) {
        d.append(size_t(-scale), '0');
        scale = 0;
    }
    bool roundUp = false;
    if (scale > Decimal::kMaxDigits) {
        const int drop = scale - Decimal::kMaxDigits;
        // Dropping more places than there are digits leaves less than half a unit. When drop
        // equals the size, keep is 0 and the first digit can still round the result up to 1.
        if (drop > int(d.size())) return {};
        const size_t keep = d.size() - size_t(drop);
        roundUp = d[keep] >= '5';
        d.resize(keep);
        scale = Decimal::kMaxDigits;
    }
    if (d.size() > size_t(Decimal::kMaxDigits)) overflow();
    i128 m = 0;
    for (char c : d) m = m * 10 + (c - '0');
    if (roundUp) m = checked(m + 1);
    return Decimal::fromScaled(negative ? -m : m, scale);
}

Decimal fromDetail(const detail::Decimal& d)
{
    return fromDigits(d.negative, d.digits, d.exponent - int(d.digits.size()));
}

}  // namespace

Decimal Decimal::fromScaled(i128 mantissa, int scale)
{
    if (scale < 0 || scale > kMaxDigits) overflow();
    Decimal d;
    d.mantissa_ = checked(mantissa);
    d.scale_ = scale;
    return d;
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v)) throw EConvertError(msg::InvalidFloatOperation());
    if (v == 0) return {};
    char buf[64];
    // Without a precision to_chars gives the shortest text that reads back as v. 3.4476 comes as
    // "3.4476e+00": digits 34476 with 4 fraction places, so mantissa 34476 at scale 4.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string s(buf, res.ptr);
    // "-d.ddddde+XX"
    const size_t e = s.find('e');
    const bool negative = s.front() == '-';
    std::string digits;
    int fraction = 0;
    bool afterPoint = false;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (s[i] == '.') { afterPoint = true; continue; }
        digits += s[i];
        if (afterPoint) ++fraction;
    }
    return fromDigits(negative, digits, std::stoi(s.substr(e + 1)) - fraction);
}

Decimal Decimal::parse(const QString& text)
{
    const QString t = text.trimmed();
    std::optional<detail::Decimal> d;
    // A comma means Brazilian text. Without one, a single dot is the decimal point ("1.234" is
    // 1.234) and several are grouping marks ("1.234.567" is 1234567).
    if (t.contains(u','))
        d = detail::parseDecimal(t, u',', u'.', true, true);
    else if (t.count(u'.') <= 1)
        d = detail::parseDecimal(t, u'.', u',', false, true);
    else
        d = detail::parseDecimal(t, u',', u'.', true, true);
    if (!d) throw EConvertError(msg::InvalidFloat(text));
    return fromDetail(*d);
}

Decimal Decimal::fromVariant(const Variant& v)
{
    switch (v.type()) {
    case VarType::Currency: return Decimal(v.toCurrency());
    case VarType::Double:
    case VarType::Single: return fromDouble(v.toDouble());
    case VarType::String:
    case VarType::UString:
    case VarType::OleStr: {
        // Text is tried as Brazilian first, unlike in parse: "1.234" is 1234 here.
        const auto d = detail::parseDecimal(v.toString(), u',', u'.', true, true);
        if (!d) return fromDouble(v.toDouble());  // raises the variant's own error
        return fromDetail(*d);
    }
    case VarType::UInt64: {
        const QString t = v.toString();
        return parse(t);
    }
    default: return Decimal(v.toInt64());
    }
}

Decimal Decimal::operator+(const Decimal& o) const
{
    i128 a = mantissa_, b = o.mantissa_;
    int s;
    align(a, scale_, b, o.scale_, s);
    return fromScaled(a + b, s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    // Stripping zeros leaves room for the product, which must stay below 10^38 even before places
    // past 38 are rounded off.
    Decimal a = normalized(), b = o.normalized();
    const int s = a.scale_ + b.scale_;
    i128 m;
    if (__builtin_mul_overflow(a.mantissa_, b.mantissa_, &m) || m >= kLimit || m <= -kLimit) overflow();
    if (s <= kMaxDigits) return fromScaled(m, s);
    return fromScaled(divRound(m, potencia10(s - kMaxDigits)), kMaxDigits);
}

Decimal Decimal::divided(const Decimal& divisor, int places) const
{
    if (divisor.isZero()) throw EConvertError(msg::InvalidFloatOperation());
    if (places < 0 || places > kMaxDigits) overflow();
    const Decimal a = normalized(), b = divisor.normalized();
    // a/b x 10^places = (ma x 10^(places + sb - sa)) / mb
    const int shift = places + b.scale_ - a.scale_;
    i128 num = a.mantissa_, den = b.mantissa_;
    // 1 / 3 to 2 places scales the numerator to 100 and gives 33, which is 0.33. When the dividend
    // has places to spare the divisor grows instead: 0.125 / 1 to 1 place is 125 / 100, giving
    // 0.1.
    if (shift >= 0)
        num = mul(num, potencia10(shift));
    else
        den = mul(den, potencia10(-shift));
    return fromScaled(divRound(num, den), places);
}

Decimal Decimal::rounded(int places) const
{
    if (places < 0) places = 0;
    // A value with fewer places comes back as it is, so the result's scale may be below `places`;
    // toCurrency and toCents multiply by the difference.
    if (scale_ <= places) return *this;
    return fromScaled(divRound(mantissa_, potencia10(scale_ - places)), places);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    if (d.mantissa_ == 0) return {};
    while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
        d.mantissa_ /= 10;
        --d.scale_;
    }
    return d;
}

Currency Decimal::toCurrency() const
{
    const Decimal r = rounded(4);
    const i128 raw = mul(r.mantissa_, potencia10(4 - r.scale_));
    if (raw > INT64_MAX || raw < INT64_MIN) overflow();
    return Currency::fromRaw(int64_t(raw));
}

int64_t Decimal::toCents() const
{
    const Decimal r = rounded(2);
    const i128 c = mul(r.mantissa_, potencia10(2 - r.scale_));
    if (c > INT64_MAX || c < INT64_MIN) overflow();
    return int64_t(c);
}

double Decimal::toDouble() const
{
    const std::string s = toString().toStdString();
    double v = 0;
    // The limits on mantissa and scale keep the value well inside the range of a double.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

QString Decimal::toString() const
{
    const Decimal d = normalized();
    i128 m = d.mantissa_ < 0 ? -d.mantissa_ : d.mantissa_;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    // Pads until one digit stands before the point: -0.05 has the digit 5 at scale 2 and gets two
    // zeros, and the point goes after the first.
    if (int(digits.size()) <= d.scale_) digits.insert(0, size_t(d.scale_ - int(digits.size()) + 1), '0');
    if (d.scale_ > 0) digits.insert(digits.size() - size_t(d.scale_), 1, '.');
    if (d.mantissa_ < 0) digits.insert(digits.begin(), '-');
    return QString::fromStdString(digits);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const Decimal a = normalized(), b = o.normalized();
    if (a.isNegative() != b.isNegative() || a.isZero() || b.isZero()) {
        const int sa = a.isZero() ? 0 : (a.isNegative() ? -1 : 1), sb = b.isZero() ? 0 : (b.isNegative() ? -1 : 1);
        return sa <=> sb;
    }
    // Same sign: scale up the one with fewer places; a number too large to
    // scale is the larger in magnitude.
    i128 x = a.mantissa_, y = b.mantissa_;
    // 1.5 against 1.25 compares 150 with 125. The side with more places is multiplied by 1, so at
    // most one of the two can overflow.
    const int s = std::max(a.scale_, b.scale_);
    i128 px, py;
    const bool ox = __builtin_mul_overflow(x, potencia10(s - a.scale_), &px);
    const bool oy = __builtin_mul_overflow(y, potencia10(s - b.scale_), &py);
    if (!ox && !oy) return px <=> py;
    const bool negative = a.isNegative();
    if (ox) return negative ? std::strong_ordering::less : std::strong_ordering::greater;
    return negative ? std::strong_ordering::greater : std::strong_ordering::less;
}

}  // namespace rtl
