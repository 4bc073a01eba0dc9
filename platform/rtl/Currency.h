#pragma once
// Fixed-point money: integer ten-thousandths, as the original's Currency type.
// Bank files and balances never go through binary floating point.

#include <QString>
#include <compare>
#include <cstdint>

namespace rtl {

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static Currency fromDouble(double v);     // rounded half away from zero to 4 places
    static Currency fromCents(int64_t cents) { return fromRaw(cents) * 100; }
    // Parses "1.234,56", "1234,56", "-0,5" (Brazilian) and "1234.56" (plain); raises EConvertError.
    // With a comma, dots group thousands; without one, a single dot is the
    // decimal point and several dots group thousands ("1.234.567"). Digits
    // beyond the fourth decimal round half away from zero.
    static Currency parse(const QString& text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / 10000.0; }
    // Amount in cents rounded half away from zero (what a bank file carries as "value x 100").
    int64_t toCentsRounded() const;
    // Rounded to `places` decimals (0..4), half away from zero.
    Currency rounded(int places) const;

    // Sums and products past the range raise (EConvertError) instead of wrapping.
    constexpr Currency operator+(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r)) overflow();
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &r)) overflow();
        return fromRaw(r);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency operator*(int64_t k) const
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(raw_, k, &r)) overflow();
        return fromRaw(r);
    }
    // Product and quotient rounded half away from zero to 4 places.
    Currency mulRounded(double factor) const;
    constexpr auto operator<=>(const Currency&) const = default;

private:
    [[noreturn]] static void overflow();

    int64_t raw_ = 0;
};

}  // namespace rtl
