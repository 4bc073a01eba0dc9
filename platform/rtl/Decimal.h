#pragma once
// Exact decimal numbers for money arithmetic: an integer of up to 38 digits
// and a count of decimal places. Products and sums are exact; a quotient or
// a rounding is half away from zero, done once, where the caller asks.
// Overflow raises EConvertError instead of wrapping.

#include "rtl/Currency.h"

#include <QString>
#include <compare>
#include <cstdint>

namespace rtl {

class Variant;

class Decimal {
public:
    static constexpr int kMaxDigits = 38;

    constexpr Decimal() = default;
    Decimal(int v) : Decimal(int64_t(v)) {}
    Decimal(int64_t v) : mantissa_(v) {}
    Decimal(long long v) : mantissa_(v) {}
    Decimal(Currency c) : mantissa_(c.raw()), scale_(4) {}

    // mantissa / 10^scale; scale 0..38.
    static Decimal fromScaled(__int128 mantissa, int scale);
    // The shortest decimal that reads back as v (0.1 is 0.1, 3.4476 is
    // 3.4476): what the user typed or the database printed. Places beyond
    // 38 round half away from zero; non-finite or huge values raise.
    static Decimal fromDouble(double v);
    // Plain ("1234.5", "-1e-3") or Brazilian ("1.234,56") text; raises EConvertError.
    static Decimal parse(const QString& text);
    // Numbers and numeric text of a variant; null/empty raise as toDouble does.
    static Decimal fromVariant(const Variant& v);

    __int128 mantissa() const { return mantissa_; }
    int scale() const { return scale_; }
    bool isZero() const { return mantissa_ == 0; }
    bool isNegative() const { return mantissa_ < 0; }

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const { return fromScaled(-mantissa_, scale_); }
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    // Quotient to `places` decimals, half away from zero; a zero divisor raises.
    Decimal divided(const Decimal& divisor, int places) const;
    // To `places` decimals (0..38), half away from zero.
    Decimal rounded(int places) const;
    // Without trailing zeros after the point.
    Decimal normalized() const;

    // Rounded to four places (half away from zero); raises beyond the currency range.
    Currency toCurrency() const;
    // Rounded to cents, half away from zero.
    int64_t toCents() const;
    // The double nearest the exact value.
    double toDouble() const;
    // Plain digits with a '.' point, no exponent, trailing zeros dropped ("-0.5", "192281.99").
    QString toString() const;

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    __int128 mantissa_ = 0;
    int scale_ = 0;
};

}  // namespace rtl
