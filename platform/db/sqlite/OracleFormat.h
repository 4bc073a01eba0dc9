#pragma once
// Oracle's number and date texts (TO_CHAR, TO_DATE, TO_NUMBER, implicit
// conversions) and day-number dates (days since 1899-12-30, fraction = time).

#include "db/sqlite/Catalog.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace db::sqlite {

using namespace Qt::StringLiterals;

// A decimal number as digit strings, so rounding and masks work on the
// decimal value Oracle would hold, not on its binary approximation.
struct Decimal {
    bool negative = false;
    QString intDigits = u"0"_s;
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

// True when the n bytes at p are plain ASCII (a byte is a character).
bool isAscii(const char* p, qsizetype n);

QChar nlsDecimal(const SessionState& s);
QChar nlsGroup(const SessionState& s);
QString nlsDateFormat(const SessionState& s);

// A format mask parsed once (TO_CHAR, TO_DATE): statements keep the parsed
// form of a constant mask for as long as they are prepared.
struct MaskItem {
    QString element;   // upper-cased date element, empty for literal text
    QString text;      // as written (case pattern for names), or the literal
    int code = -1;     // the element's place in the parser's table, -1 for literal text
};
struct FormatMask {
    bool number = false;   // 9 0 G D , . FM S MI; otherwise a date mask
    // number masks
    QString original;
    bool fm = false, leadingSign = false, trailingMinus = false;
    int decimalAt = -1;          // in `body`
    bool decimalIsD = false;
    QString intMask, fracMask;
    int digitSlots = 0, firstZero = -1, width = 0;
    // date masks
    std::vector<MaskItem> items;
    bool asciiDate = false;   // numeric elements and ASCII literals only (formatDateAscii)
};
// Raises EDBEngineError on a mask Oracle refuses (ORA-01481, ORA-01821).
FormatMask parseNumberMask(const QString& mask);
FormatMask parseDateMaskText(const QString& mask);
// Number mask when it is one (isNumberMask), else date mask.
FormatMask parseFormatMask(const QString& mask);
bool isNumberMask(const QString& mask);
QString formatNumber(const Decimal& value, const FormatMask& mask, const SessionState& s);
QString formatDate(double dayNumber, const FormatMask& mask, const SessionState& s);
// The same text as formatDate into `out` (cleared first), without a QString,
// for a mask with asciiDate; false for a year before 0 (formatDate writes it).
bool formatDateAscii(double dayNumber, const FormatMask& mask, std::string& out);
double oracleParseDate(const QString& text, const FormatMask& mask);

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
