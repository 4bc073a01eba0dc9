#pragma once
// Tokens of the Oracle dialect as the system writes it. The translator and
// the block interpreter work on these, never on raw text, so quotes,
// comments and parameters inside strings are never mistaken for syntax.

#include <QString>
#include <vector>

namespace db::sqlite {

using namespace Qt::StringLiterals;

struct Token {
    enum Kind : unsigned char {
        Space,     // blanks and line breaks
        Comment,   // /* ... */ and -- ...
        Ident,     // bare word: key is upper-cased
        QIdent,    // "quoted identifier": key is the inner text
        String,    // 'text' with '' escapes: key is the value
        Number,
        Param,     // :name or :1 : key is the upper-cased name
        Op,        // punctuation, including || := <> != <= >= and the like
    };
    Kind kind = Space;
    QString text;   // as written (or as emitted, for tokens the translator makes)
    QString key;
    int pos = -1;   // offset in the caller's text; -1 for emitted tokens

    bool isSig() const { return kind != Space && kind != Comment; }
    bool is(const char* upperWord) const { return kind == Ident && key == QLatin1String(upperWord); }
    bool isOp(const char* op) const { return kind == Op && text == QLatin1String(op); }

    static Token ident(const QString& t) { return Token{Ident, t, t.toUpper(), -1}; }
    static Token op(const QString& t) { return Token{Op, t, t, -1}; }
    static Token space() { return Token{Space, u" "_s, {}, -1}; }
    static Token raw(const QString& t) { return Token{Op, t, t, -1}; }   // emitted text taken as is
    static Token string(const QString& value);
    static Token number(const QString& t) { return Token{Number, t, t, -1}; }
    static Token param(const QString& name) { return Token{Param, ":" + name, name.toUpper(), -1}; }
};
using Tokens = std::vector<Token>;

// Raises EDatabaseError on an unterminated string, quoted name or comment.
Tokens tokenize(const QString& sql);
// Joins tokens back into text (comments kept, a blank between words that would merge).
QString joinTokens(const Tokens& tokens, size_t from = 0, size_t to = size_t(-1));
// Whether a word is one of the schemas the database's owner registered.
bool isSchemaName(const QString& upperName);

}  // namespace db::sqlite
