#include "rtl/Currency.h"

#include "rtl/Decimal.h"

#include "rtl/Decimal_p.h"
#include "rtl/Exception.h"
#include "rtl/Messages.h"

#include <cmath>

namespace rtl {

namespace {

// Half away from zero when dividing a raw amount by a power of ten.
int64_t divRoundAway(int64_t v, int64_t unit)
{
    int64_t q = v / unit, r = v % unit;
    if (2 * (r < 0 ? -r : r) >= unit)
        q += v < 0 ? -1 : 1;
    return q;
}

[[noreturn]] void invalid(const QString& text)
{
    throw EConvertError(rtl::msg::InvalidFloat(text));
}

}  // namespace

Currency Currency::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw EConvertError(rtl::msg::InvalidFloatOperation());
    // Most amounts are whole ten-thousandths: when v is the double nearest
    // k / 10000 (|k| < 1e15), the 15-digit form of v is k / 10000 exactly,
    // so the decimal route below would give k too.
    const double k = std::nearbyint(v * 10000.0);
    if (std::fabs(k) < 1e15 && k / 10000.0 == v)
        return fromRaw(int64_t(k));
    // Through the value's 15-digit decimal form, so 0.00005 is a half.
    auto raw = detail::toScaledInt(detail::decimalFromDouble(v, 15, false), 4);
    if (!raw)
        throw EConvertError(rtl::msg::FloatOverflow());
    return fromRaw(*raw);
}

Currency Currency::parse(const QString& text)
{
    // Brazilian when a comma is present or when dots group thousands
    // ("1.234.567"); a single dot without a comma is a decimal point.
    const QString t = text.trimmed();
    std::optional<detail::Decimal> d;
    if (t.contains(u',')) {
        d = detail::parseDecimal(t, u',', u'.', true, false);
    } else if (t.count(u'.') == 1) {
        d = detail::parseDecimal(t, u'.', u',', false, false);
    } else {
        d = detail::parseDecimal(t, u',', u'.', true, false);
    }
    if (!d)
        invalid(text);
    auto raw = detail::toScaledInt(*d, 4);
    if (!raw)
        invalid(text);
    return fromRaw(*raw);
}

void Currency::overflow() { throw EConvertError(msg::FloatOverflow()); }

int64_t Currency::toCentsRounded() const { return divRoundAway(raw_, 100); }

Currency Currency::rounded(int places) const
{
    if (places >= 4)
        return *this;
    if (places < 0)
        places = 0;
    int64_t unit = 1;
    for (int i = places; i < 4; ++i)
        unit *= 10;
    return fromRaw(divRoundAway(raw_, unit) * unit);
}

Currency Currency::mulRounded(double factor) const
{
    // The factor as the decimal it stands for, the product exact.
    return (Decimal(*this) * Decimal::fromDouble(factor)).toCurrency();
}

}  // namespace rtl
