#pragma once
// Generic string routines with the run-time library's semantics: 1-based
// positions, trimming of every character up to the blank, ASCII-only case
// mapping for the plain names and full Unicode for the Ansi* names.

#include <QString>

namespace rtl {

QString Trim(const QString& s);        // removes characters <= ' ' at both ends
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

QString UpperCase(const QString& s);   // a-z only
QString LowerCase(const QString& s);   // A-Z only
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);

// Characters from 1-based `index`, at most `count`; an index below 1 counts
// as 1, a negative count gives "".
QString Copy(const QString& s, int index, int count);
// 1-based position of `sub` in `s` at or after `offset`, 0 when absent or `sub` is empty.
int Pos(const QString& sub, const QString& s, int offset = 1);
QString StringOfChar(QChar c, int count);
QString QuotedStr(const QString& s, QChar quote = u'\'');  // quotes doubled inside

bool SameText(const QString& a, const QString& b);      // ASCII case folded
bool AnsiSameText(const QString& a, const QString& b);  // Unicode case folded
int CompareText(const QString& a, const QString& b);    // ASCII case folded, <0 / 0 / >0

enum ReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, int flags);

// Accented and special characters to one plain character each, by the fixed
// table the bank files and fixed-width forms use.
QString SemAcentos(const QString& texto);

}  // namespace rtl
