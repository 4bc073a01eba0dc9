// Oracle's built-in functions as SQLite functions, and the glue that makes
// the catalogue's stored code callable from SQL. An exception thrown inside a
// function is kept and re-raised, same type and message, after the step.

#include "db/sqlite/Engine.h"
#include "db/sqlite/SqliteConnection.h"
#include "rtl/Decimal.h"
#include "rtl/Exception.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

using Impl = void (*)(Engine&, sqlite3_context*, int, sqlite3_value**);

// What SQLite hands back to dispatch on each call. The engine is not owned. The object itself
// belongs to SQLite, which frees it through destroyFnData.
struct FnData {
    Engine* engine;
    Impl impl;
};

// Keeps the name rather than the function, so each call looks up what the catalogue holds at that
// moment.
struct CatalogFnData {
    Engine* engine;
    QString name;
};

// Call it only from inside a catch block: both current_exception and the bare throw need an
// exception being handled. SQLite gets the message so that it stops the statement, while pending
// keeps the original object for the re-raise.
void fail(Engine& e, sqlite3_context* ctx)
{
    e.pending = std::current_exception();
    try {
        throw;
    } catch (const std::exception& ex) {
        sqlite3_result_error(ctx, ex.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "erro desconhecido", -1);
    }
}

// The one callback behind all the built-ins. The catch matters because a C++ exception must not
// travel through SQLite's C code.
void dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* d = static_cast<FnData*>(sqlite3_user_data(ctx));
    try {
        d->impl(*d->engine, ctx, argc, argv);
    } catch (...) {
        fail(*d->engine, ctx);
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool isNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// The length is passed along because the bytes of a text read in place need not end with a zero.
QString rawText(sqlite3_value* v)
{
    int n = 0;
    const char* p = textBytes(v, n);
    return QString::fromUtf8(p, n);
}

// Callers rule out NULL first, since it would fall into the text branch. Text is read with the
// session's decimal sign, so '1,5' is a number in a session set to ",." . The final false turns
// off group signs, which only TO_NUMBER with a mask asks for.
Decimal argDecimal(Engine& e, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Decimal::fromInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_value_double(v));
    default: return parseDecimal(rawText(v), nlsDecimal(e.session), nlsGroup(e.session), false);
    }
}

// Also the way dates are read: they travel as day numbers with the time of day in the fraction.
double argNumber(Engine& e, sqlite3_value* v)
{
    if (isNumber(v)) return sqlite3_value_double(v);
    return argDecimal(e, v).toDouble();
}

// Text of an argument as Oracle's implicit conversion makes it; nullopt for NULL.
std::optional<QString> argText(Engine& e, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(v), nlsDecimal(e.session));
    default: return rawText(v);
    }
}

// The bytes of a TEXT argument when they are plain ASCII: a byte is then a
// character, and the string functions work on them without a QString.
bool asciiArg(sqlite3_value* v, std::string_view& out)
{
    // Numbers and NULL give false too, so every caller needs a slower path through argText. The
    // view points into SQLite's own value and must not be kept after the call.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    int n = 0;
    const char* p = textBytes(v, n);
    if (!isAscii(p, n)) return false;
    out = std::string_view(p, size_t(n));
    return true;
}

// Where a result is built: the storage stays from call to call.
std::string& scratch()
{
    // There is one string per thread and each call empties it, so a function may build only one
    // result at a time in it.
    thread_local std::string s;
    s.clear();
    return s;
}

// Oracle keeps no empty strings: an empty result is NULL.
void resultAscii(sqlite3_context* ctx, std::string_view s)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is required, as they may lie in
    // scratch(), which the next call overwrites.
    if (s.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text64(ctx, s.data(), sqlite3_uint64(s.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A value that fits a 64-bit integer goes out as INTEGER, so it keeps all its digits. Others
// become doubles.
void resultDecimal(sqlite3_context* ctx, const Decimal& d)
{
    int64_t i = 0;
    if (d.toInt64(i)) sqlite3_result_int64(ctx, i);
    else sqlite3_result_double(ctx, d.toDouble());
}

// The limit 9e15 lies just under 2^53, so a whole double below it is exact and the cast cannot
// overflow. A computed 3.0 therefore comes out as the integer 3.
void resultNumber(sqlite3_context* ctx, double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) sqlite3_result_int64(ctx, sqlite3_int64(v));
    else sqlite3_result_double(ctx, v);
}

// Dates leave as their day number, like those the built-ins return. Kinds not listed go out as
// text, so an empty string becomes NULL here as well.
void resultVariant(sqlite3_context* ctx, const rtl::Variant& v)
{
    using rtl::VarType;
    switch (v.type()) {
    case VarType::Empty: case VarType::Null: sqlite3_result_null(ctx); return;
    case VarType::Boolean: sqlite3_result_int(ctx, v.toBool() ? 1 : 0); return;
    case VarType::Smallint: case VarType::Integer: case VarType::ShortInt: case VarType::Byte:
    case VarType::Word: case VarType::LongWord: case VarType::Int64: case VarType::UInt64:
        sqlite3_result_int64(ctx, v.toInt64());
        return;
    case VarType::Single: case VarType::Double: case VarType::Currency: case VarType::Date:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    case VarType::ByteArray: {
        const QByteArray b = v.toBytes();
        if (b.isEmpty()) sqlite3_result_null(ctx);
        else sqlite3_result_blob64(ctx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        resultText(ctx, v.toString());
    }
}

// Whole numbers that fit 32 bits become a plain int and larger ones, from 2147483648 on, an Int64.
// A date reaches stored code as a double, because SQLite's value does not say that it is a date.
rtl::Variant valueVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return rtl::Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (i >= INT32_MIN && i <= INT32_MAX) return rtl::Variant(int(i));
        return rtl::Variant::fromInt64(i);
    }
    case SQLITE_FLOAT: return rtl::Variant(sqlite3_value_double(v));
    case SQLITE_BLOB: return rtl::Variant::fromBytes(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return rtl::Variant(rawText(v));
    }
}

// Oracle's comparison of two values (DECODE, GREATEST): numbers by value,
// text binary; a text against a number is converted to a number.
int compareValues(Engine& e, sqlite3_value* a, sqlite3_value* b)
{
    // One number is enough to make the comparison numeric: '10' against 9 is greater, while '10'
    // against '9' is less, as both are text.
    if (isNumber(a) || isNumber(b)) {
        const double x = argNumber(e, a), y = argNumber(e, b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string_view p, q;
    // For ASCII, comparing bytes gives the same order as comparing QStrings below, so both paths
    // agree.
    if (asciiArg(a, p) && asciiArg(b, q)) {
        const int c = p.compare(q);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const QString x = rawText(a), y = rawText(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---------------------------------------------------------------- functions

void fSysdate(Engine& e, sqlite3_context* ctx, int, sqlite3_value**)
{
    // Only whole seconds are passed on. The milliseconds of the clock are dropped.
    const QDateTime now = e.session.fixedNow.isValid() ? e.session.fixedNow : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    sqlite3_result_double(ctx, dayNumber(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()));
}

void fUser(Engine& e, sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, e.session.user);
}

void fNvl(Engine&, sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_value(ctx, isNull(v[0]) ? v[1] : v[0]);
}

void fNvl2(Engine&, sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_value(ctx, isNull(v[0]) ? v[2] : v[1]);
}

// The arguments are the value, then pairs of search and result, then an optional default. The
// first match wins and its result is returned with its own type.
void fDecode(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (argc < 3) throw EDBEngineError(u"ORA-00938: argumentos insuficientes para a função (DECODE)"_s, 938);
    for (int i = 1; i + 1 < argc; i += 2) {
        // Two NULLs count as equal here, unlike in a WHERE clause. compareValues is reached only
        // when neither side is NULL.
        const bool match = (isNull(v[0]) && isNull(v[i])) || (!isNull(v[0]) && !isNull(v[i]) && compareValues(e, v[0], v[i]) == 0);
        if (match) {
            sqlite3_result_value(ctx, v[i + 1]);
            return;
        }
    }
    // An even count means a default is present: DECODE(x, 1, 'a', 2, 'b', 'c') has six arguments
    // and falls back to 'c'. With five there is none and the result is NULL.
    if (argc % 2 == 0) sqlite3_result_value(ctx, v[argc - 1]);
    else sqlite3_result_null(ctx);
}

// One NULL makes the whole result NULL. On a tie the earlier argument stays. The winner is
// returned as it came, so a text that won a numeric comparison remains text.
void fGreatestLeast(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v, bool greatest)
{
    if (argc < 1) throw EDBEngineError(u"ORA-00938: argumentos insuficientes para a função"_s, 938);
    int best = 0;
    for (int i = 0; i < argc; ++i) {
        if (isNull(v[i])) { sqlite3_result_null(ctx); return; }
        const int c = compareValues(e, v[i], v[best]);
        if (greatest ? c > 0 : c < 0) best = i;
    }
    sqlite3_result_value(ctx, v[best]);
}
void fGreatest(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fGreatestLeast(e, c, n, v, true); }
void fLeast(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fGreatestLeast(e, c, n, v, false); }

// Splits the day number into its calendar parts and puts it together again from only those the
// mask keeps. An empty mask means the day.
double truncDate(double dn, const QString& fmtIn)
{
    const QString fmt = fmtIn.trimmed().toUpper();
    int y, m, d, hh, mi, ss;
    civilFromDayNumber(dn, y, m, d, hh, mi, ss);
    if (fmt.isEmpty() || fmt == QLatin1String("DD") || fmt == QLatin1String("DDD") || fmt == QLatin1String("J")) return dayNumber(y, m, d);
    if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH") || fmt == QLatin1String("RM")) return dayNumber(y, m, 1);
    if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YYY") || fmt == QLatin1String("YY") || fmt == QLatin1String("Y")
        || fmt == QLatin1String("YEAR") || fmt == QLatin1String("SYYYY") || fmt == QLatin1String("RRRR") || fmt == QLatin1String("RR"))
        return dayNumber(y, 1, 1);
    // The integer division finds the first month of the quarter: August gives (8 - 1) / 3 * 3 + 1
    // = 7.
    if (fmt == QLatin1String("Q")) return dayNumber(y, (m - 1) / 3 * 3 + 1, 1);
    if (fmt == QLatin1String("HH") || fmt == QLatin1String("HH12") || fmt == QLatin1String("HH24")) return dayNumber(y, m, d, hh);
    if (fmt == QLatin1String("MI")) return dayNumber(y, m, d, hh, mi);
    if (fmt == QLatin1String("D") || fmt == QLatin1String("DY") || fmt == QLatin1String("DAY")) {
        const double day = dayNumber(y, m, d);
        // Day 1 is that Sunday, so day 5 gives 4 and goes back to day 1. Days before it leave a
        // negative remainder, which gets 7 added: day 0 gives 6 and goes back to day -6, the
        // Sunday before.
        const int dow = int(std::fmod(std::floor(day) - 1, 7.0));   // 0 = Sunday (1899-12-31 was a Sunday)
        return day - (dow < 0 ? dow + 7 : dow);
    }
    throw EDBEngineError(u"ORA-01898: muitos especificadores de precisão (%1)"_s.arg(fmtIn), 1898);
}

// TRUNC(n) and ROUND(n) of a whole number, which give it back: true when
// done (a number of up to 15 digits, which the decimal path gives the same).
bool wholeNumber(sqlite3_context* ctx, int argc, sqlite3_value* v)
{
    // A second argument may ask for digits left of the decimal sign or for a date mask, and then a
    // whole number can change.
    if (argc > 1) return false;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (i <= -1000000000000000 || i >= 1000000000000000) return false;
        sqlite3_result_int64(ctx, i);
        return true;
    }
    if (sqlite3_value_type(v) != SQLITE_FLOAT) return false;
    const double d = sqlite3_value_double(v);
    // Written with a negation so that NaN, for which each comparison is false, is turned away too.
    if (!(std::fabs(d) < 1e15) || d != std::floor(d)) return false;
    sqlite3_result_int64(ctx, sqlite3_int64(d));
    return true;
}

// NULLs are settled first, then whole numbers, then dates with a mask, and what is left goes
// through exact decimals. A date with a time and no mask takes the last path: 45000.75 becomes
// 45000, its midnight.
void fTrunc(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0]) || (argc > 1 && isNull(v[1]))) { sqlite3_result_null(ctx); return; }
    if (wholeNumber(ctx, argc, v[0])) return;
    // Values carry no date type, so a text as second argument is what marks the first as a date.
    if (argc > 1 && sqlite3_value_type(v[1]) == SQLITE_TEXT) {
        resultNumber(ctx, truncDate(argNumber(e, v[0]), rawText(v[1])));
        return;
    }
    Decimal d = argDecimal(e, v[0]);
    d.truncate(argc > 1 ? int(argNumber(e, v[1])) : 0);
    resultDecimal(ctx, d);
}

void fRound(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0]) || (argc > 1 && isNull(v[1]))) { sqlite3_result_null(ctx); return; }
    if (wholeNumber(ctx, argc, v[0])) return;
    if (argc > 1 && sqlite3_value_type(v[1]) == SQLITE_TEXT) {
        const QString fmt = rawText(v[1]).trimmed().toUpper();
        if (fmt != QLatin1String("DD")) throw EDBEngineError(u"Construção SQL não suportada pelo banco SQLite: ROUND de data com '%1'"_s.arg(fmt), 0);
        // Half a day is added before the fraction is cut: noon, 45000.5, becomes 45001, and any
        // earlier time stays on day 45000.
        resultNumber(ctx, std::floor(argNumber(e, v[0]) + 0.5));
        return;
    }
    Decimal d = argDecimal(e, v[0]);
    d.round(argc > 1 ? int(argNumber(e, v[1])) : 0);
    resultDecimal(ctx, d);
}

// The parsed mask of argument `arg`: kept by the statement while the mask is
// a constant of its text, so a repeated TO_CHAR parses its mask once.
class MaskArg {
public:
    // SQLite keeps data per argument of a call in the statement. If an earlier row left the parsed
    // mask there it is used, otherwise the text is parsed now. The date flag chooses the parser,
    // so a function must pass the same flag for an argument each time.
    MaskArg(sqlite3_context* ctx, int arg, sqlite3_value* v, bool date)
        : ctx_(ctx), arg_(arg), kept_(static_cast<const FormatMask*>(sqlite3_get_auxdata(ctx, arg)))
    {
        if (!kept_) fresh_ = std::make_unique<FormatMask>(date ? parseDateMaskText(rawText(v)) : parseFormatMask(rawText(v)));
    }
    // The mask is handed over only when the function is done with it, because SQLite may free it
    // at once, even during this call. From then on SQLite owns it and deletes it through the
    // lambda.
    ~MaskArg()
    {
        if (fresh_) sqlite3_set_auxdata(ctx_, arg_, fresh_.release(), [](void* p) { delete static_cast<FormatMask*>(p); });
    }
    const FormatMask& operator*() const { return kept_ ? *kept_ : *fresh_; }
    const FormatMask* operator->() const { return &**this; }

private:
    sqlite3_context* ctx_;
    int arg_;
    const FormatMask* kept_;
    std::unique_ptr<FormatMask> fresh_;
};

// The mask, not the value, decides whether a number or a date is written, since a date looks like
// any other double here. Without a mask it is therefore written as a number. ORA_TO_CHAR_DATE is
// the form that writes a date with the session's mask.
void fToChar(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    if (argc == 1 || isNull(v[1])) {
        // A mask that is present but NULL gives NULL and does not fall back to the default text.
        if (argc > 1) { sqlite3_result_null(ctx); return; }
        if (sqlite3_value_type(v[0]) == SQLITE_INTEGER) resultText(ctx, QString::number(sqlite3_value_int64(v[0])));
        else if (sqlite3_value_type(v[0]) == SQLITE_FLOAT) resultText(ctx, oracleNumberText(sqlite3_value_double(v[0]), nlsDecimal(e.session)));
        else sqlite3_result_value(ctx, v[0]);
        return;
    }
    const MaskArg mask(ctx, 1, v[1], false);
    if (mask->number) {
        resultText(ctx, formatNumber(argDecimal(e, v[0]), *mask, e.session));
        return;
    }
    const double date = argNumber(e, v[0]);
    std::string& text = scratch();
    // When the short path returns false, what it may have left in text is ignored and formatDate
    // builds the whole result anew.
    if (mask->asciiDate && formatDateAscii(date, *mask, text)) resultAscii(ctx, text);
    else resultText(ctx, formatDate(date, *mask, e.session));
}

// With no mask the text depends on the session's date format, which can change between two calls,
// so this one is not registered as deterministic.
void fToCharDate(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    if (argc > 1 && isNull(v[1])) { sqlite3_result_null(ctx); return; }
    const QString mask = argc > 1 ? rawText(v[1]) : nlsDateFormat(e.session);
    resultText(ctx, formatDate(argNumber(e, v[0]), mask, e.session));
}

void fToDate(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    // A number is taken as a day number already, so TO_DATE of a date gives it back unchanged.
    if (isNumber(v[0])) { sqlite3_result_value(ctx, v[0]); return; }
    // Unlike in TO_CHAR, a NULL mask here means the session's date format.
    if (argc > 1 && !isNull(v[1])) {
        const MaskArg mask(ctx, 1, v[1], true);
        // resultNumber turns a date at midnight into an integer. With a time of day it stays a
        // double.
        resultNumber(ctx, oracleParseDate(rawText(v[0]), *mask));
        return;
    }
    resultNumber(ctx, oracleParseDate(rawText(v[0]), nlsDateFormat(e.session)));
}

// Oracle keeps 38 significant digits. A value that neither a 64-bit integer
// nor a double holds exactly goes out as its digits (with the session's
// decimal sign), which the adapter's arithmetic and TO_CHAR read back exactly.
void resultExactNumber(Engine& e, sqlite3_context* ctx, Decimal d)
{
    // A lone "0" before the decimal sign is not a significant digit, so it counts as no integer
    // part.
    const int intLen = d.intDigits == QLatin1String("0") ? 0 : int(d.intDigits.size());
    int zeros = 0;
    if (intLen == 0)
        while (zeros < d.fracDigits.size() && d.fracDigits[zeros] == u'0') ++zeros;
    // Keeps 38 significant digits. An integer part of 3 digits leaves 35 for the fraction. In
    // 0.00123 the two zeros after the sign do not count, so 40 places are kept.
    d.round(intLen > 0 ? 38 - intLen : zeros + 38);
    // The largest 64-bit integer has 19 digits. Some numbers of 19 digits are still too big, which
    // is why ok is tested as well.
    if (d.fracDigits.isEmpty() && d.intDigits.size() <= 19) {
        bool ok = false;
        const qlonglong i = (d.negative ? u"-"_s + d.intDigits : d.intDigits).toLongLong(&ok);
        if (ok) { sqlite3_result_int64(ctx, i); return; }
    }
    // Counts the digits that matter by joining both parts and stripping zeros at either end:
    // 1200.50 gives 12005, five digits.
    QString significant = (d.intDigits == QLatin1String("0") ? QString() : d.intDigits) + d.fracDigits;
    while (significant.startsWith(u'0')) significant.remove(0, 1);
    while (significant.endsWith(u'0')) significant.chop(1);
    // A double gives back any decimal of up to 15 significant digits. Longer ones leave as text.
    if (significant.size() <= 15) { sqlite3_result_double(ctx, d.toDouble()); return; }
    resultText(ctx, oracleNumberText(d, nlsDecimal(e.session)));
}

// The mask supplies only the decimal and group signs and whether groups are allowed. The digits of
// the text are not compared with it.
void fToNumber(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    if (isNumber(v[0])) { sqlite3_result_value(ctx, v[0]); return; }
    QChar decimal = nlsDecimal(e.session), group = nlsGroup(e.session);
    bool groups = false;
    if (argc > 1 && !isNull(v[1])) {
        const QString mask = rawText(v[1]).toUpper();
        if (!isNumberMask(mask)) throw EDBEngineError(u"ORA-01481: modelo de formato de número inválido (%1)"_s.arg(mask), 1481);
        // A literal point or comma in the mask overrides the session, while D and G keep the
        // session's signs. With ",." set, '1.234,5' is read by 9G999D9 and '1,234.5' by 9,999.9,
        // both as 1234.5.
        if (mask.contains(u'.')) decimal = u'.';
        if (mask.contains(u',')) group = u',';
        groups = mask.contains(u'G') || mask.contains(u',');
    }
    resultExactNumber(e, ctx, parseDecimal(rawText(v[0]), decimal, group, groups));
}

// The characters SUBSTR takes of a text of n: false when none.
bool substrRange(Engine& e, int argc, sqlite3_value** v, int n, int& start, int& len)
{
    // Positions count from 1, with 0 taken as 1 and negative ones counted from the end: in a text
    // of 5, -2 becomes 4 and -9 becomes -3, which takes nothing. Callers have already ruled out
    // NULL in the position and length.
    start = int(std::trunc(argNumber(e, v[1])));
    if (start == 0) start = 1;
    if (start < 0) start = n + start + 1;
    if (start < 1 || start > n) return false;
    len = n - start + 1;
    if (argc > 2) {
        const double l = std::trunc(argNumber(e, v[2]));
        if (l < 1) return false;
        // The minimum is taken as doubles, so a huge length is cut to what is left before it is
        // converted to int.
        len = int(std::min<double>(l, len));
    }
    return true;
}

// Both paths use substrRange, so ASCII and other texts follow the same rules. A NULL text is not
// ASCII and ends as NULL in the second path.
void fSubstr(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (isNull(v[1]) || (argc > 2 && isNull(v[2]))) { sqlite3_result_null(ctx); return; }
    int start = 0, len = 0;
    std::string_view a;
    if (asciiArg(v[0], a)) {
        if (substrRange(e, argc, v, int(a.size()), start, len)) resultAscii(ctx, a.substr(size_t(start - 1), size_t(len)));
        else sqlite3_result_null(ctx);
        return;
    }
    const auto s = argText(e, v[0]);
    if (s && substrRange(e, argc, v, int(s->size()), start, len)) resultText(ctx, s->mid(start - 1, len));
    else sqlite3_result_null(ctx);
}

void fInstr(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    const auto s = argText(e, v[0]);
    const auto sub = argText(e, v[1]);
    if (!s || !sub || (argc > 2 && isNull(v[2])) || (argc > 3 && isNull(v[3]))) { sqlite3_result_null(ctx); return; }
    const int pos = argc > 2 ? int(argNumber(e, v[2])) : 1;
    const int occurrence = argc > 3 ? int(argNumber(e, v[3])) : 1;
    if (pos == 0 || occurrence < 1) { sqlite3_result_int(ctx, 0); return; }
    // Turns the position into a zero-based one: 1 becomes 0, and -1 becomes the last character. A
    // negative position searches backwards from there.
    int found = -1, at = pos > 0 ? pos - 1 : int(s->size()) + pos;
    for (int k = 0; k < occurrence; ++k) {
        found = pos > 0 ? int(s->indexOf(*sub, at)) : int(s->lastIndexOf(*sub, at));
        if (found < 0) break;
        // Moves one character on, not past the match, so overlapping matches count: INSTR('AAA',
        // 'AA', 1, 2) finds 0, then 1, and returns 2.
        at = pos > 0 ? found + 1 : found - 1;
        // Qt reads -1 as "from the last character", so without this stop a backward search that
        // reached the start would begin again at the end.
        if (pos < 0 && at < 0 && k + 1 < occurrence) { found = -1; break; }
    }
    sqlite3_result_int(ctx, found < 0 ? 0 : found + 1);
}

void fLength(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    std::string_view a;
    if (asciiArg(v[0], a)) {
        // An empty text is NULL to Oracle, so its length is NULL and not 0.
        if (a.empty()) sqlite3_result_null(ctx);
        else sqlite3_result_int(ctx, int(a.size()));
        return;
    }
    const auto s = argText(e, v[0]);
    if (!s || s->isEmpty()) sqlite3_result_null(ctx);
    else sqlite3_result_int(ctx, int(s->size()));
}

// The width is that of the result, so a longer text is cut on the right, for LPAD as well:
// LPAD('ABCDE', 3) gives 'ABC'. A width below 1 gives NULL.
void fPad(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v, bool left)
{
    if (isNull(v[0]) || isNull(v[1]) || (argc > 2 && isNull(v[2]))) { sqlite3_result_null(ctx); return; }
    const int n = int(argNumber(e, v[1]));
    if (n < 1) { sqlite3_result_null(ctx); return; }
    std::string_view a, padding = " ";
    if (asciiArg(v[0], a) && (argc < 3 || asciiArg(v[2], padding)) && !padding.empty()) {
        if (int(a.size()) >= n) { resultAscii(ctx, a.substr(0, size_t(n))); return; }
        std::string& r = scratch();
        if (!left) r += a;
        // Adds the padding whole as often as it fits and then its beginning: LPAD('7', 6, 'ab')
        // needs 5 characters, takes ab, ab and a, and gives 'ababa7'.
        for (size_t fill = size_t(n) - a.size(); fill > 0;) {
            const size_t k = std::min(fill, padding.size());
            r.append(padding.substr(0, k));
            fill -= k;
        }
        if (left) r += a;
        resultAscii(ctx, r);
        return;
    }
    const auto s = argText(e, v[0]);
    const QString pad = argc > 2 ? *argText(e, v[2]) : u" "_s;
    if (s->size() >= n) { resultText(ctx, s->left(n)); return; }
    QString fill;
    while (fill.size() < n - s->size()) fill += pad;
    fill.truncate(n - int(s->size()));
    resultText(ctx, left ? fill + *s : *s + fill);
}
void fLpad(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fPad(e, c, n, v, true); }
void fRpad(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fPad(e, c, n, v, false); }

// The second argument is a set of characters, not a string to match: LTRIM('xyxA', 'xy') gives
// 'A'. NULL arguments fail the ASCII test and give NULL in the second path.
void fTrimSide(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v, bool leading, bool trailing)
{
    std::string_view a, chars = " ";
    if (asciiArg(v[0], a) && (argc < 2 || asciiArg(v[1], chars))) {
        size_t from = 0, to = a.size();
        // The bound on from and to ends both loops when all characters are trimmed. The result is
        // then empty and goes out as NULL.
        if (leading) while (from < to && chars.find(a[from]) != std::string_view::npos) ++from;
        if (trailing) while (to > from && chars.find(a[to - 1]) != std::string_view::npos) --to;
        resultAscii(ctx, a.substr(from, to - from));
        return;
    }
    const auto s = argText(e, v[0]);
    if (!s || (argc > 1 && isNull(v[1]))) { sqlite3_result_null(ctx); return; }
    const QString set = argc > 1 ? *argText(e, v[1]) : u" "_s;
    int from = 0, to = int(s->size());
    if (leading) while (from < to && set.contains((*s)[from])) ++from;
    if (trailing) while (to > from && set.contains((*s)[to - 1])) --to;
    resultText(ctx, s->mid(from, to - from));
}
void fTrim(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fTrimSide(e, c, n, v, true, true); }
void fLtrim(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fTrimSide(e, c, n, v, true, false); }
void fRtrim(Engine& e, sqlite3_context* c, int n, sqlite3_value** v) { fTrimSide(e, c, n, v, false, true); }

void fReplace(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    std::string_view a, from, to;
    // A NULL or missing replacement is allowed on this path: to stays empty, so the matches are
    // removed.
    if (asciiArg(v[0], a) && asciiArg(v[1], from) && !from.empty()
        && (argc < 3 || isNull(v[2]) || asciiArg(v[2], to))) {
        size_t at = a.find(from);
        if (at == std::string_view::npos) { resultAscii(ctx, a); return; }
        std::string& r = scratch();
        size_t done = 0;
        // The search goes on after the match in the original text, so matches do not overlap and
        // inserted text is not searched again.
        for (; at != std::string_view::npos; at = a.find(from, done)) {
            r.append(a.substr(done, at - done)).append(to);
            done = at + from.size();
        }
        r.append(a.substr(done));
        resultAscii(ctx, r);
        return;
    }
    const auto s = argText(e, v[0]);
    if (!s) { sqlite3_result_null(ctx); return; }
    const auto what = argText(e, v[1]);
    // With nothing to look for the text comes back unchanged, not as NULL.
    if (!what) { resultText(ctx, *s); return; }
    const auto with = argc > 2 ? argText(e, v[2]) : std::nullopt;
    QString r = *s;
    r.replace(*what, with.value_or(QString()));
    resultText(ctx, r);
}

// ASCII letters to one case; false when the text is not plain ASCII.
bool asciiCase(sqlite3_context* ctx, sqlite3_value* v, bool upper)
{
    // Text such as 'ação' is left to the caller, as its letters need Qt's case rules.
    std::string_view a;
    if (!asciiArg(v, a)) return false;
    std::string& r = scratch();
    r.assign(a);
    for (char& c : r) {
        if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    resultAscii(ctx, r);
    return true;
}

void fUpper(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (asciiCase(ctx, v[0], true)) return;
    const auto s = argText(e, v[0]);
    if (!s) sqlite3_result_null(ctx);
    else resultText(ctx, s->toUpper());
}

void fLower(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (asciiCase(ctx, v[0], false)) return;
    const auto s = argText(e, v[0]);
    if (!s) sqlite3_result_null(ctx);
    else resultText(ctx, s->toLower());
}

// Digits belong to a word, so a letter after one is not raised: '2a vIA' becomes '2a Via'.
void fInitcap(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    const auto s = argText(e, v[0]);
    if (!s) { sqlite3_result_null(ctx); return; }
    QString r = s->toLower();
    bool start = true;
    for (QChar& c : r) {
        if (c.isLetterOrNumber()) {
            if (start) c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(ctx, r);
}

// The text of || over NULLs, integers and ASCII texts; false for anything else.
bool asciiConcat(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // Nothing is set as the result until the end, so after a false the caller can start again from
    // the first argument.
    std::string& r = scratch();
    for (int i = 0; i < argc; ++i) {
        std::string_view a;
        switch (sqlite3_value_type(v[i])) {
        // NULL adds nothing, so 'A' || NULL is 'A', where SQLite's own || would give NULL. If all
        // parts are NULL the result is empty and so NULL.
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: {
            // Enough for the longest case, the 20 characters of -9223372036854775808. to_chars
            // writes no closing zero.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v[i])).ptr;
            r.append(digits, end);
            break;
        }
        case SQLITE_TEXT:
            if (!asciiArg(v[i], a)) return false;
            r += a;
            break;
        // Doubles end up here because their text depends on the session's decimal sign, which
        // argText knows.
        default: return false;
        }
    }
    resultAscii(ctx, r);
    return true;
}

void fConcat(Engine& e, sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    if (asciiConcat(ctx, argc, v)) return;
    QString r;
    for (int i = 0; i < argc; ++i)
        if (const auto s = argText(e, v[i])) r += *s;
    resultText(ctx, r);
}

// ---------------------------------------------------------------- NUMBER arithmetic
//
// Oracle adds, subtracts and multiplies NUMBERs exactly and divides to 38
// digits; binary doubles do not (0.1 + 0.2 <> 0.3, 1.15 * 100 = 114.99...).
// A value that stands for a decimal of few digits (every amount, quantity
// and rate the system stores) is taken as that decimal, scaled to an
// integer, and the exact result rounded once to the nearest double, which is
// the double the same decimal written as a literal gives. Values of more
// digits (times of day, quotients) fall back to plain double arithmetic.

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kExact = int64_t(1) << 53;   // integers a double holds exactly

// The decimal a double stands for, as units x 10^-scale, with the fewest
// fraction digits (up to 15); false when it needs more.
bool decimalOf(double v, int64_t& units, int& scale)
{
    // Tries more fraction digits until dividing back gives the very same double. For 1.15 the
    // tries 1 and 1.2 fail, then 115 / 100 matches, so units is 115 and scale 2.
    for (int k = 0; k <= 15; ++k) {
        const double s = v * kPow10[k];
        // Keeps the scaled value within what a double holds exactly and llround within range. NaN
        // and infinity are turned away here too.
        if (!(std::fabs(s) < double(kExact))) return false;
        const int64_t u = std::llround(s);
        if (double(u) / kPow10[k] == v) {
            units = u;
            scale = k;
            return true;
        }
    }
    return false;
}

// Brings units to a larger scale in place: 5 at scale 0 becomes 500 at scale 2. The result must
// stay below 2^53 to convert to double exactly. After a false units may have changed, so callers
// must go back to the original doubles.
bool rescale(int64_t& units, int from, int to)
{
    for (int k = from; k < to; ++k)
        if (__builtin_mul_overflow(units, int64_t(10), &units)) return false;
    return units > -kExact && units < kExact;
}

enum class Arith { Add, Sub, Mul, Div };

// Operand as Oracle's implicit conversion takes it; false for NULL.
struct Operand {
    // d holds the value in every case. i is meaningful only while integer is true.
    bool integer = false;
    int64_t i = 0;
    double d = 0;
};

bool operand(Engine& e, sqlite3_value* v, Operand& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: out.integer = true; out.i = sqlite3_value_int64(v); out.d = double(out.i); return true;
    case SQLITE_FLOAT: out.d = sqlite3_value_double(v); return true;
    default: {
        const Decimal d = argDecimal(e, v);   // ORA-01722 when not a number
        if (d.toInt64(out.i)) { out.integer = true; out.d = double(out.i); }
        else out.d = d.toDouble();
        return true;
    }
    }
}

void resultReal(sqlite3_context* ctx, double v)
{
    // Infinity and NaN are reported as an overflow instead of being stored.
    if (!std::isfinite(v)) throw EDBEngineError(u"ORA-01426: estouro numérico"_s, 1426);
    sqlite3_result_double(ctx, v);
}

// A number that TO_NUMBER kept as its digits (more than a double holds).
bool longDigits(Engine&, sqlite3_value* v)
{
    // Counts from the first digit that is not zero, so '000123' has 3. The limit of 15 is the one
    // below which resultExactNumber uses a double.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    int digits = 0;
    for (QChar c : rawText(v)) {
        if (c.isDigit() && (digits > 0 || c != u'0')) ++digits;
    }
    return digits > 15;
}

// Text is read with the session's signs and written again with a point before it is parsed, so the
// session's settings do not reach the exact type.
rtl::Decimal exactOperand(Engine& e, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return rtl::Decimal(int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return rtl::Decimal::fromDouble(sqlite3_value_double(v));
    default: return rtl::Decimal::parse(oracleNumberText(argDecimal(e, v), u'.'));
    }
}

// Tries the exact ways first: long decimals when an operand came as many digits, then 64-bit
// integers, then scaled decimals. A way that cannot hold the result falls through to the next, and
// plain doubles are last. Division skips the decimal ways.
void arithmetic(Engine& e, sqlite3_context* ctx, sqlite3_value** v, Arith op)
{
    Operand a, b;
    if (!operand(e, v[0], a) || !operand(e, v[1], b)) { sqlite3_result_null(ctx); return; }
    if (op != Arith::Div && (longDigits(e, v[0]) || longDigits(e, v[1]))) {
        try {
            const rtl::Decimal x = exactOperand(e, v[0]), y = exactOperand(e, v[1]);
            const rtl::Decimal r = op == Arith::Add ? x + y : op == Arith::Sub ? x - y : x * y;
            resultExactNumber(e, ctx, parseDecimal(r.toString(), u'.', u',', false));
            return;
        } catch (const rtl::EConvertError&) {
            // beyond 38 digits: the double below
        }
    }
    // Must come before the integer branch, where a zero divisor would crash the % operation.
    if (op == Arith::Div && b.d == 0)
        throw EDBEngineError(u"ORA-01476: o divisor é igual a zero"_s, 1476);
    if (a.integer && b.integer) {
        int64_t r = 0;
        bool overflow = false;
        switch (op) {
        case Arith::Add: overflow = __builtin_add_overflow(a.i, b.i, &r); break;
        case Arith::Sub: overflow = __builtin_sub_overflow(a.i, b.i, &r); break;
        case Arith::Mul: overflow = __builtin_mul_overflow(a.i, b.i, &r); break;
        case Arith::Div:
            // A divisor of -1 is left out because the smallest 64-bit integer divided by it does
            // not fit. Setting overflow below means "not settled in integers": 7 / 2 leaves a
            // remainder and goes on to give 3.5.
            if (b.i != -1 && a.i % b.i == 0) { sqlite3_result_int64(ctx, a.i / b.i); return; }
            overflow = true;
            break;
        }
        if (!overflow) { sqlite3_result_int64(ctx, r); return; }
    }
    if (op == Arith::Div) { resultReal(ctx, a.d / b.d); return; }
    int64_t ua = 0, ub = 0;
    int sa = 0, sb = 0;
    // Works on the decimals the doubles stand for. 1.15 * 100 becomes 115 * 100 = 11500 at scale
    // 2, and 11500 / 100 is 115, not 114.99...
    if (decimalOf(a.d, ua, sa) && decimalOf(b.d, ub, sb)) {
        if (op == Arith::Mul) {
            int64_t p = 0;
            // The table of powers ends at 1e22, the last power of ten a double holds exactly, so a
            // product with more fraction digits cannot be scaled back here.
            if (!__builtin_mul_overflow(ua, ub, &p) && p > -kExact && p < kExact && sa + sb <= 22) {
                sqlite3_result_double(ctx, double(p) / kPow10[sa + sb]);
                return;
            }
        } else {
            // Both operands are brought to the larger scale before they are combined: 1.5 + 0.25
            // becomes 150 + 25 = 175 at scale 2, which gives 1.75.
            const int s = std::max(sa, sb);
            int64_t r = 0;
            if (rescale(ua, sa, s) && rescale(ub, sb, s)
                && !(op == Arith::Add ? __builtin_add_overflow(ua, ub, &r) : __builtin_sub_overflow(ua, ub, &r))
                && r > -kExact && r < kExact) {
                sqlite3_result_double(ctx, double(r) / kPow10[s]);
                return;
            }
        }
    }
    switch (op) {
    case Arith::Add: resultReal(ctx, a.d + b.d); break;
    case Arith::Sub: resultReal(ctx, a.d - b.d); break;
    default: resultReal(ctx, a.d * b.d); break;
    }
}

void fAdd(Engine& e, sqlite3_context* c, int, sqlite3_value** v) { arithmetic(e, c, v, Arith::Add); }
void fSub(Engine& e, sqlite3_context* c, int, sqlite3_value** v) { arithmetic(e, c, v, Arith::Sub); }
void fMul(Engine& e, sqlite3_context* c, int, sqlite3_value** v) { arithmetic(e, c, v, Arith::Mul); }
void fDiv(Engine& e, sqlite3_context* c, int, sqlite3_value** v) { arithmetic(e, c, v, Arith::Div); }

double addMonths(double dn, int months)
{
    int y, m, d, hh, mi, ss;
    civilFromDayNumber(dn, y, m, d, hh, mi, ss);
    // The last day of a month stays a last day: 28 February 2023 plus one month is 31 March, not
    // 28 March.
    const bool lastDay = d == daysInMonth(y, m);
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12, nm = total % 12 + 1;
    // C++ division rounds toward zero, so negative totals are shifted to round down: -1 gives year
    // -1 and month 12.
    if (total < 0) { ny = (total - 11) / 12; nm = total - ny * 12 + 1; }
    // A day the new month lacks is cut to its last one: 30 January plus one month gives 28 or 29
    // February.
    const int nd = lastDay ? daysInMonth(ny, nm) : std::min(d, daysInMonth(ny, nm));
    return dayNumber(ny, nm, nd, hh, mi, ss);
}

void fAddMonths(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) { sqlite3_result_null(ctx); return; }
    // A fraction in the month count is cut off, so 1.9 adds one month.
    resultNumber(ctx, addMonths(argNumber(e, v[0]), int(std::trunc(argNumber(e, v[1])))));
}

void fLastDay(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    int y, m, d, hh, mi, ss;
    civilFromDayNumber(argNumber(e, v[0]), y, m, d, hh, mi, ss);
    // The time of day is carried over. Only the day changes.
    resultNumber(ctx, dayNumber(y, m, daysInMonth(y, m), hh, mi, ss));
}

void fMonthsBetween(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) { sqlite3_result_null(ctx); return; }
    const double a = argNumber(e, v[0]), b = argNumber(e, v[1]);
    int y1, m1, d1, h1, i1, s1, y2, m2, d2, h2, i2, s2;
    civilFromDayNumber(a, y1, m1, d1, h1, i1, s1);
    civilFromDayNumber(b, y2, m2, d2, h2, i2, s2);
    const double months = (y1 - y2) * 12 + (m1 - m2);
    // Equal days, or two month ends, give a whole number of months, and the times of day are
    // ignored.
    if (d1 == d2 || (d1 == daysInMonth(y1, m1) && d2 == daysInMonth(y2, m2))) { resultNumber(ctx, months); return; }
    // The rest counts in months of 31 days, times included: 15 March against 10 February gives 1 +
    // 5/31, about 1.16.
    const double frac = ((d1 - d2) + ((a - std::floor(a)) - (b - std::floor(b)))) / 31.0;
    sqlite3_result_double(ctx, months + frac);
}

void fMod(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) { sqlite3_result_null(ctx); return; }
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(v[0]), b = sqlite3_value_int64(v[1]);
        // A zero divisor gives back the first argument instead of an error. The result takes the
        // sign of the first argument: MOD(-7, 3) is -1.
        sqlite3_result_int64(ctx, b == 0 ? a : a % b);
        return;
    }
    const double a = argNumber(e, v[0]), b = argNumber(e, v[1]);
    // The same rule for fractions, with the quotient cut toward zero: MOD(5.5, 2) is 5.5 - 2 * 2 =
    // 1.5.
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

void fFloor(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) sqlite3_result_null(ctx);
    else resultNumber(ctx, std::floor(argNumber(e, v[0])));
}

void fCeil(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) sqlite3_result_null(ctx);
    else resultNumber(ctx, std::ceil(argNumber(e, v[0])));
}

void fPower(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) sqlite3_result_null(ctx);
    else resultNumber(ctx, std::pow(argNumber(e, v[0]), argNumber(e, v[1])));
}

void fChr(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_null(ctx); return; }
    const int code = int(argNumber(e, v[0]));
    if (code == 0) { resultText(ctx, QString(QChar(0))); return; }
    resultText(ctx, QString(QChar(char16_t(code))));
}

void fAscii(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    const auto s = argText(e, v[0]);
    if (!s || s->isEmpty()) sqlite3_result_null(ctx);
    else sqlite3_result_int(ctx, s->at(0).unicode());
}

void fNextval(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_int64(ctx, e.nextval(rawText(v[0])));
}

void fCurrval(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    const QString name = rawText(v[0]);
    // The map belongs to this engine, so a number drawn in another session does not make CURRVAL
    // available here.
    const auto it = e.currval.constFind(name);
    if (it == e.currval.constEnd())
        throw EDBEngineError(u"ORA-08002: a sequência %1.CURRVAL ainda não foi definida nesta sessão"_s.arg(name), 8002);
    sqlite3_result_int64(ctx, *it);
}

bool rownumHolds(double candidate, const QString& op, double n)
{
    if (op == QLatin1String("=")) return candidate == n;
    if (op == QLatin1String("<")) return candidate < n;
    if (op == QLatin1String("<=")) return candidate <= n;
    if (op == QLatin1String(">")) return candidate > n;
    if (op == QLatin1String(">=")) return candidate >= n;
    // Any operator not tested above is treated as "not equal".
    return candidate != n;
}

// ORA_RN_OK(counter, op, n, condition): Oracle's ROWNUM filter. A row that
// passes the other conditions gets the next number only when the ROWNUM
// condition holds for it.
void fRownumOk(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    // The counter is passed as a pointer with a type name. SQLite gives null unless the value was
    // bound with the same name, so an ordinary number cannot be taken for an address.
    auto* counter = static_cast<sqlite3_int64*>(sqlite3_value_pointer(v[0], "ora_rownum"));
    if (!counter) throw EDBEngineError(u"ROWNUM sem contador"_s, 0);
    // A row that fails the other conditions, or a NULL limit, uses up no number.
    if (isNull(v[3]) || sqlite3_value_int(v[3]) == 0 || isNull(v[2])) { sqlite3_result_int(ctx, 0); return; }
    // Tests the number the row would get and keeps it only on success. With <= 2 the rows take 1
    // and 2, and the third fails. With > 1 the first candidate is 1, fails and leaves the counter
    // at 0, so no row ever passes.
    const bool ok = rownumHolds(double(*counter + 1), rawText(v[1]), argNumber(e, v[2]));
    if (ok) ++*counter;
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

// ORA_RN_NEXT(counter): ROWNUM of a row as it comes out of a plain query.
void fRownumNext(Engine&, sqlite3_context* ctx, int, sqlite3_value** v)
{
    auto* counter = static_cast<sqlite3_int64*>(sqlite3_value_pointer(v[0], "ora_rownum"));
    if (!counter) throw EDBEngineError(u"ROWNUM sem contador"_s, 0);
    sqlite3_result_int64(ctx, ++*counter);
}

// Turns a ROWNUM bound into a row count. For "<" 10 gives 9 and 2.5 gives 2. For any other
// operator the bound is rounded down. NULL lets no row through.
void fRownumLimit(Engine& e, sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) { sqlite3_result_int(ctx, 0); return; }
    const double n = argNumber(e, v[0]);
    const double rows = rawText(v[1]) == QLatin1String("<") ? std::ceil(n) - 1 : std::floor(n);
    // Negative counts become 0, because SQLite reads a negative LIMIT as no limit.
    sqlite3_result_int64(ctx, sqlite3_int64(std::max(0.0, rows)));
}

// The bridge from SQL to the catalogue: arguments become variants, the stored function runs on the
// calling session, and its result or exception goes back the same way as for a built-in.
void catalogDispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* d = static_cast<CatalogFnData*>(sqlite3_user_data(ctx));
    try {
        const Function* fn = catalog().function(d->name);
        // The engine can outlive its connection. Without an owner there is no session to run on,
        // so the call fails as an unknown name.
        if (!fn || !d->engine->owner)
            throw EDBEngineError(u"ORA-00904: \"%1\": identificador inválido"_s.arg(d->name), 904);
        std::vector<rtl::Variant> args;
        args.reserve(size_t(argc));
        for (int i = 0; i < argc; ++i) args.push_back(valueVariant(argv[i]));
        CallContext call{*d->engine->storedCode, d->engine->session};
        resultVariant(ctx, (*fn)(call, args));
    } catch (...) {
        fail(*d->engine, ctx);
    }
}

// One row of the registration table. Deterministic lets SQLite compute a call with constant
// arguments once and use the function in an index, so it must be false for what changes from call
// to call, such as ORA_NEXTVAL or the ROWNUM counters.
struct Builtin {
    const char* name;
    int minArgs, maxArgs;   // maxArgs -1: any number
    bool deterministic;
    Impl impl;
};

// Names that SQLite also has, such as ROUND, SUBSTR or UPPER, replace its own functions for the
// argument counts given here.
const Builtin kBuiltins[] = {
    {"ORA_SYSDATE", 0, 0, false, fSysdate},
    {"ORA_USER", 0, 0, false, fUser},
    {"NVL", 2, 2, true, fNvl},
    {"NVL2", 3, 3, true, fNvl2},
    {"DECODE", 3, -1, true, fDecode},
    {"GREATEST", 1, -1, true, fGreatest},
    {"LEAST", 1, -1, true, fLeast},
    {"TRUNC", 1, 2, true, fTrunc},
    {"ROUND", 1, 2, true, fRound},
    {"TO_CHAR", 1, 2, true, fToChar},
    {"ORA_TO_CHAR_DATE", 1, 2, false, fToCharDate},
    {"TO_DATE", 1, 2, true, fToDate},
    {"TO_NUMBER", 1, 2, true, fToNumber},
    {"SUBSTR", 2, 3, true, fSubstr},
    {"INSTR", 2, 4, true, fInstr},
    {"LENGTH", 1, 1, true, fLength},
    {"LPAD", 2, 3, true, fLpad},
    {"RPAD", 2, 3, true, fRpad},
    {"TRIM", 1, 1, true, fTrim},
    {"LTRIM", 1, 2, true, fLtrim},
    {"RTRIM", 1, 2, true, fRtrim},
    {"REPLACE", 2, 3, true, fReplace},
    {"UPPER", 1, 1, true, fUpper},
    {"LOWER", 1, 1, true, fLower},
    {"INITCAP", 1, 1, true, fInitcap},
    {"ORA_CONCAT", 1, -1, false, fConcat},
    {"CONCAT", 2, 2, true, fConcat},
    {"ORA_ADD", 2, 2, true, fAdd},
    {"ORA_SUB", 2, 2, true, fSub},
    {"ORA_MUL", 2, 2, true, fMul},
    {"ORA_DIV", 2, 2, true, fDiv},
    {"ADD_MONTHS", 2, 2, true, fAddMonths},
    {"LAST_DAY", 1, 1, true, fLastDay},
    {"MONTHS_BETWEEN", 2, 2, true, fMonthsBetween},
    {"MOD", 2, 2, true, fMod},
    {"FLOOR", 1, 1, true, fFloor},
    {"CEIL", 1, 1, true, fCeil},
    {"POWER", 2, 2, true, fPower},
    {"CHR", 1, 1, true, fChr},
    {"ASCII", 1, 1, true, fAscii},
    {"ORA_NEXTVAL", 1, 1, false, fNextval},
    {"ORA_CURRVAL", 1, 1, false, fCurrval},
    {"ORA_RN_OK", 4, 4, false, fRownumOk},
    {"ORA_RN_LIMIT", 2, 2, false, fRownumLimit},
    {"ORA_RN_NEXT", 1, 1, false, fRownumNext},
};

// SQLite calls this when the connection closes or the function is replaced, and also when the
// registration fails, so the object is not leaked then.
void destroyFnData(void* p) { delete static_cast<FnData*>(p); }
void destroyCatalogFnData(void* p) { delete static_cast<CatalogFnData*>(p); }

}  // namespace

// Must run on an open connection before it prepares statements that use these names.
void registerOracleFunctions(Engine& e)
{
    for (const Builtin& b : kBuiltins) {
        const int flags = SQLITE_UTF8 | (b.deterministic ? SQLITE_DETERMINISTIC : 0);
        // One registration per argument count, so SQLite itself rejects a call with the wrong
        // number.
        auto add = [&](int n) {
            const int rc = sqlite3_create_function_v2(e.db, b.name, n, flags, new FnData{&e, b.impl}, dispatch, nullptr, nullptr, destroyFnData);
            if (rc != SQLITE_OK) e.raise(rc);
        };
        // With any number allowed, SQLite does not check minArgs, which is why DECODE and GREATEST
        // test the count themselves.
        if (b.maxArgs < 0) add(-1);
        else
            for (int n = b.minArgs; n <= b.maxArgs; ++n) add(n);
    }
}

// Makes one stored function callable from SQL, at most once per session. It is not marked
// deterministic, as stored code may read tables and session state.
void Engine::registerCatalogFunction(const QString& qualifiedName)
{
    const QString name = qualifiedName.toUpper();
    if (registered_.contains(name)) return;
    // The qualified name has dots in it, so the function is registered under a mangled name.
    // Translated SQL has to call it by that one.
    const QByteArray sqlName = mangledFunctionName(name).toUtf8();
    const int arity = catalog().functionArity(name);
    const int rc = sqlite3_create_function_v2(db, sqlName.constData(), arity < 0 ? -1 : arity, SQLITE_UTF8,
                                              new CatalogFnData{this, name}, catalogDispatch, nullptr, nullptr, destroyCatalogFnData);
    if (rc != SQLITE_OK) raise(rc);
    // Recorded only after success, so a registration that failed is tried again next time.
    registered_.insert(name);
}

}  // namespace db::sqlite
