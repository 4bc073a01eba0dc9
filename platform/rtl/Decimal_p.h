#pragma once
// Internal to rtl: numbers as decimal digit strings, so that formatting,
// parsing and money rounding work on decimal digits and never depend on how
// a binary double happens to sit next to a half.

#include "rtl/Format.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace rtl::detail {

// value = 0.d1 d2 d3 ... x 10^exponent; digits carry no leading or trailing
// zeros; empty digits mean zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

void normalize(Decimal& d);
Decimal decimalFromInt(int64_t v);
Decimal decimalFromUInt(uint64_t v);
Decimal decimalFromRaw(int64_t raw, int scale);  // raw / 10^scale, exact
// Finite values only. `significant` digits, correctly rounded; an integral
// value of up to 18 digits comes out exact when exactIntegers is set.
Decimal decimalFromDouble(double v, int significant, bool exactIntegers);
// Keeps `fraction` digits after the point, half away from zero.
void roundToFraction(Decimal& d, int fraction);
// Keeps `significant` digits, half away from zero.
void roundToSignificant(Decimal& d, int significant);

double toDouble(const Decimal& d);
// value x 10^scale as an integer, rounded half away from zero; nullopt on overflow.
std::optional<int64_t> toScaledInt(const Decimal& d, int scale);

// Integer and fraction digit strings of a decimal (fraction padded/cut to `fraction`).
std::string integerDigits(const Decimal& d);
std::string fractionDigits(const Decimal& d);

// Parses a number typed with the given settings. thousands: accept the
// thousands separator between groups of exactly three integer digits.
// exponent: accept a trailing E[+|-]digits. Blanks around are allowed.
std::optional<Decimal> parseDecimal(const QString& text, QChar decimalSeparator, QChar thousandSeparator,
                                    bool thousands, bool exponent);

// Mask formatting shared by FormatFloat and FormatCurr.
QString formatDecimalMask(const QString& mask, const Decimal& value, const FormatSettings& fs);
// General format (FloatToStr): `precision` significant digits, scientific
// notation when the exponent is out of range.
QString formatGeneral(Decimal d, int precision, const FormatSettings& fs);

}  // namespace rtl::detail
