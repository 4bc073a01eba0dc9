/*
 * Cuts SQL text into tokens and joins tokens back into text. tokenize() makes one pass from left
 * to right: the first character of each token chooses a branch, and the branch moves the position
 * past what it consumed, so the token texts laid end to end give the input back. joinTokens() is
 * the reverse step, except that a comment leaves at most a blank. An unterminated string, quoted
 * name or comment raises an error with the position where it began.
 */
#include "db/sqlite/Tokenizer.h"

#include "db/Connection.h"
#include "db/Types.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace db::sqlite {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// Digits, $ and # can continue a word but not begin one. Parameters test their first character
// with this function, which is how :1 is accepted.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

}  // namespace

// The text doubles each quote while the key keeps the plain value: it's gets the text 'it''s'.
Token Token::string(const QString& value)
{
    QString t = value;
    t.replace(u'\'', u"''"_s);
    return Token{String, u'\'' + t + u'\'', value, -1};
}

bool isSchemaName(const QString& upperName)
{
    return db::isRegisteredSchema(upperName);
}

Tokens tokenize(const QString& sql)
{
    Tokens out;
    out.reserve(sql.size() / 3 + 4);
    const int n = sql.size();
    int i = 0;
    auto fail = [&](const char* what, int at) {
        throw EDatabaseError(u"%1 na posição %2 do comando SQL"_s.arg(QLatin1String(what)).arg(at + 1));
    };
    while (i < n) {
        const int start = i;
        const QChar c = sql[i];
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            out.push_back({Token::Space, sql.mid(start, i - start), {}, start});
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            out.push_back({Token::Comment, sql.mid(start, i - start), {}, start});
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) fail("Comentário não terminado", start);
            i = end + 2;
            out.push_back({Token::Comment, sql.mid(start, i - start), {}, start});
        } else if (c == u'\'') {
            QString value;
            ++i;
            for (;;) {
                if (i >= n) fail("Texto entre aspas não terminado", start);
                if (sql[i] == u'\'') {
                    // The doubled quote is tested before the closing one, so 'a''b' is one token
                    // with the key a'b.
                    if (i + 1 < n && sql[i + 1] == u'\'') { value += u'\''; i += 2; continue; }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            out.push_back({Token::String, sql.mid(start, i - start), value, start});
        } else if (c == u'"') {
            const int end = sql.indexOf(u'"', i + 1);
            if (end < 0) fail("Nome entre aspas não terminado", start);
            i = end + 1;
            out.push_back({Token::QIdent, sql.mid(start, i - start), sql.mid(start + 1, end - start - 1), start});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && sql[i].isDigit()) ++i;
            // A dot followed by another dot belongs to the range operator: 1..10 gives 1, then ..,
            // then 10.
            if (i < n && sql[i] == u'.' && !(i + 1 < n && sql[i + 1] == u'.')) {
                ++i;
                while (i < n && sql[i].isDigit()) ++i;
            }
            // The e counts as an exponent only when a digit follows, with or without a sign: 2e-3
            // is one number, but 2em is the number 2 and the word em.
            if (i + 1 < n && (sql[i] == u'e' || sql[i] == u'E')
                && (sql[i + 1].isDigit()
                    || ((sql[i + 1] == u'+' || sql[i + 1] == u'-') && i + 2 < n && sql[i + 2].isDigit()))) {
                i += 2;
                while (i < n && sql[i].isDigit()) ++i;
            }
            const QString t = sql.mid(start, i - start);
            out.push_back({Token::Number, t, t, start});
        } else if (isIdentStart(c)) {
            while (i < n && isIdentChar(sql[i])) ++i;
            const QString t = sql.mid(start, i - start);
            out.push_back({Token::Ident, t, t.toUpper(), start});
        } else if (c == u':' && i + 1 < n && (isIdentChar(sql[i + 1]))) {
            ++i;
            while (i < n && isIdentChar(sql[i])) ++i;
            out.push_back({Token::Param, sql.mid(start, i - start), sql.mid(start + 1, i - start - 1).toUpper(), start});
        } else {
            // Pairs are tried before the single character, so <= is not split. A character that no
            // branch knows becomes an operator of its own.
            static const char* const twoChar[] = {"||", ":=", "<>", "!=", "^=", "<=", ">=", "=>", ".."};
            QString t(c);
            if (i + 1 < n) {
                const QString two = sql.mid(i, 2);
                for (const char* op : twoChar)
                    if (two == QLatin1String(op)) { t = two; break; }
            }
            i += t.size();
            out.push_back({Token::Op, t, t, start});
        }
    }
    return out;
}

QString joinTokens(const Tokens& tokens, size_t from, size_t to)
{
    QString out;
    to = std::min(to, tokens.size());
    // Quotes count as word characters because 'a' directly followed by 'b' would read as one
    // string with an escaped quote.
    auto wordy = [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch == u'#' || ch == u'"' || ch == u'\''; };
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Comment) {
            // Comments never reach the engine: a line comment would swallow
            // whatever the translator appends after it.
            if (!out.isEmpty() && !out.back().isSpace()) out += u' ';
            continue;
        }
        // An empty text has no front() to test below.
        if (t.text.isEmpty()) continue;
        if (!out.isEmpty() && wordy(out.back()) && wordy(t.text.front())) out += u' ';
        out += t.text;
    }
    return out;
}

}  // namespace db::sqlite
