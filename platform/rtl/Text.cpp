/*
 * Holds free functions that take text by const reference and return a new or shared QString,
 * leaving the argument unchanged. Positions are 1-based outside and turned into Qt's 0-based ones
 * at the call. The comparison functions fold case either by UpperCase, for ASCII letters alone, or
 * by Qt's Unicode rules. SemAcentos replaces characters one for one from a table that is built on
 * first use and then shared by later calls.
 */
#include "rtl/Text.h"

#include <algorithm>
#include <array>

#include <QHash>

namespace rtl {

// The two ends close in on each other and b never passes e, so a text of blanks alone gives a
// length of 0.
QString Trim(const QString& s)
{
    int b = 0, e = int(s.size());
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    int b = 0;
    while (b < s.size() && s[b] <= u' ')
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && s[e - 1] <= u' ')
        --e;
    return s.left(e);
}

QString UpperCase(const QString& s)
{
    // A text with nothing to change is shared, not copied.
    qsizetype i = 0;
    const qsizetype n = s.size();
    const QChar* d = s.constData();
    while (i < n && !(d[i] >= u'a' && d[i] <= u'z'))
        ++i;
    if (i == n)
        return s;
    QString r = s;
    // data() detaches r from s before the first write, so s keeps its text. The work resumes at i
    // because nothing before it needs changing.
    for (QChar* c = r.data() + i, *fim = r.data() + n; c != fim; ++c)
        if (*c >= u'a' && *c <= u'z')
            *c = QChar(c->unicode() - 32);
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString AnsiUpperCase(const QString& s) { return s.toUpper(); }
QString AnsiLowerCase(const QString& s) { return s.toLower(); }

QString Copy(const QString& s, int index, int count)
{
    if (count <= 0)
        return {};
    // Clamping leaves count as it is: Copy("abc", -3, 2) gives "ab". A count reaching past the end
    // is cut by mid, so Copy("abc", 2, 10) gives "bc".
    if (index < 1)
        index = 1;
    if (index > s.size())
        return {};
    return s.mid(index - 1, count);
}

int Pos(const QString& sub, const QString& s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    // The -1 of a failed search becomes 0. For Pos("b", "abcb", 3) the search starts at 2, finds 3
    // and returns 4.
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString StringOfChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

// Inner quotes are doubled before the outer pair is added, so it's becomes 'it''s'.
QString QuotedStr(const QString& s, QChar quote)
{
    QString r = s;
    r.replace(quote, QString(2, quote));
    return quote + r + quote;
}

// Orders by UTF-16 code unit after folding to upper case, so '_' sorts after the letters A to Z,
// and é and É stay different.
int CompareText(const QString& a, const QString& b)
{
    const QString ua = UpperCase(a), ub = UpperCase(b);
    return ua < ub ? -1 : (ub < ua ? 1 : 0);
}

// ASCII folding keeps the length, so unequal sizes settle the answer without building the two
// folded copies.
bool SameText(const QString& a, const QString& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool AnsiSameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The search runs over s and not over the output, so inserted text is not matched again. Matches
// do not overlap: replacing all "aa" in "aaa" by "b" gives "ba".
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, int flags)
{
    if (oldPattern.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    int from = 0;
    for (;;) {
        const int at = int(s.indexOf(oldPattern, from, cs));
        if (at < 0)
            break;
        out += QStringView(s).mid(from, at - from);
        out += newPattern;
        from = at + int(oldPattern.size());
        if (!(flags & rfReplaceAll))
            break;
    }
    // Adds what follows the last match, or the whole text when there was none.
    out += QStringView(s).mid(from);
    return out;
}

namespace {

// Each character of the zero-terminated string de is replaced by por.
struct Troca {
    char16_t por;
    const char16_t* de;
};

// 93 characters, each to one plain character.
const Troca kTrocas[] = {
    {u' ', u"\u0022\u0027\u00A3\u00A4\u00A9\u00AC\u00B1\u00B6\u00BC\u00BD\u00BE\u00BF\u00DE\u00F7\u00FE\u201D\u2020\u2021"},
    {u'A', u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"},
    {u'a', u"\u00A6\u00AA\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"},
    {u'b', u"\u00DF"},
    {u'C', u"\u00C7"},
    {u'c', u"\u00A2\u00E7"},
    {u'D', u"\u00D0"},
    {u'E', u"\u00C8\u00C9\u00CA\u00CB"},
    {u'e', u"\u00E8\u00E9\u00EA\u00EB"},
    {u'f', u"\u0192"},
    {u'I', u"\u00A1\u00CC\u00CD\u00CE\u00CF"},
    {u'i', u"\u00EC\u00ED\u00EE\u00EF"},
    {u'N', u"\u00D1"},
    {u'n', u"\u00F1"},
    {u'O', u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8"},
    {u'o', u"\u00A7\u00B0\u00BA\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8"},
    {u'R', u"\u0152"},
    {u'S', u"\u0153\u0160"},
    {u'U', u"\u00D9\u00DA\u00DB"},
    {u'u', u"\u00B5\u00F9\u00FA\u00FB"},
    {u'Y', u"\u00DD\u0178"},
    {u'y', u"\u00A5\u00FD\u00FF"},
    {u'Z', u"\u017D"},
    {u'z', u"\u017E"},
    {u'2', u"\u00B2"},
    {u'3', u"\u00B3"},
};

// Turns the rows around into a map from each replaced character to its substitute. The static is
// initialised once, even when threads make the first call together.
const QHash<char16_t, char16_t>& tabela()
{
    static const QHash<char16_t, char16_t> t = [] {
        QHash<char16_t, char16_t> r;
        for (const Troca& troca : kTrocas)
            for (const char16_t* c = troca.de; *c; ++c) r.insert(*c, troca.por);
        return r;
    }();
    return t;
}

}  // namespace

// The result has the length of the input, so column positions hold: "ação" becomes "acao". Both
// quote characters become blanks.
QString SemAcentos(const QString& texto)
{
    // Plain ASCII other than the quotes stays as it is: such a text is
    // shared, not rebuilt.
    const auto trocavel = [](char16_t c) { return c >= 0x80 || c == u'"' || c == u'\''; };
    qsizetype i = 0;
    const qsizetype n = texto.size();
    const QChar* d = texto.constData();
    while (i < n && !trocavel(d[i].unicode()))
        ++i;
    if (i == n)
        return texto;
    // The first 256 characters by index, the few above them by the table.
    static const std::array<char16_t, 256> latin = [] {
        // Positions without a table entry hold their own code, so the loop below needs no test for
        // a missing one.
        std::array<char16_t, 256> a{};
        for (char16_t c = 0; c < 256; ++c) a[c] = tabela().value(c, c);
        return a;
    }();
    const auto& t = tabela();
    // The buffer starts without content, so each position must be written: the copy fills those
    // before i and the loop fills the rest.
    QString r(n, Qt::Uninitialized);
    QChar* o = r.data();
    std::copy(d, d + i, o);
    for (; i < n; ++i) {
        const char16_t c = d[i].unicode();
        // Characters from 256 up that are not in the table pass through unchanged, the halves of
        // surrogate pairs among them.
        o[i] = QChar(c < 256 ? latin[c] : t.value(c, c));
    }
    return r;
}

}  // namespace rtl
