#pragma once
// Oracle's number and date texts (TO_CHAR, TO_DATE, TO_NUMBER, implicit
// conversions) and day-number dates (days since 1899-12-30, fraction = time).

#include "db/sqlite/Catalog.h"

#include <QString>
#include <cstdint>

namespace db::sqlite {

// A decimal number as digit strings, so rounding and masks work on the
// decimal value Oracle would hold, not on its binary approximation.
struct Decimal {
    bool negative = false;
    QString intDigits = QStringLiteral("0");
    QString fracDigits;

    static Decimal fromInt(int64_t v);
    static Decimal fromDouble(double v);   // 15 significant digits
    bool isZero() const;
    void round(int places);      // half away from zero; places < 0 rounds tens, hundreds...
    void truncate(int places);
    double toDouble() const;
    bool toInt64(int64_t& out) const;   // false when not whole or too large
    static void increment(QString& digits);
};

double dayNumber(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0);
void civilFromDayNumber(double dn, int& y, int& m, int& d, int& hh, int& mi, int& ss);
int daysInMonth(int y, int m);

QChar nlsDecimal(const SessionState& s);
QChar nlsGroup(const SessionState& s);
QString nlsDateFormat(const SessionState& s);

// TO_CHAR(number) without a mask: "0.5" -> ".5", the session's decimal sign.
QString oracleNumberText(const Decimal& d, QChar decimal);
QString oracleNumberText(double v, QChar decimal);
// TO_CHAR(number, mask): 9 0 G D , . FM S MI. Raises EDBEngineError (ORA-01481) on other masks.
QString formatNumber(const Decimal& value, const QString& mask, const SessionState& s);
// TO_CHAR(date, mask): DD MM YYYY YY RR RRRR HH24 HH MI SS MON MONTH DY DAY D DDD Q AM FM "text".
QString formatDate(double dayNumber, const QString& mask, const SessionState& s);
// TO_DATE(text, mask): separators are lenient as Oracle's; missing trailing parts default.
double oracleParseDate(const QString& text, const QString& mask);
// Text to number with the given decimal sign; raises EDBEngineError (ORA-01722).
Decimal parseDecimal(const QString& text, QChar decimal, QChar group, bool allowGroup);
double oracleParseNumber(const QString& text, const SessionState& s, bool* isInteger = nullptr, int64_t* asInteger = nullptr);

}  // namespace db::sqlite
