#pragma once
// Internal passes of the translator (not for callers outside the driver).

#include "db/sqlite/Translator.h"

namespace db::sqlite {

[[noreturn]] void unsupported(const QString& construct);

struct QueryContext {
    TranslatorHost& host;
    Translation& tr;
    bool inView = false;   // no parameters: ROWNUM must not need a row counter
};

enum class NameMode { Dml, Ddl };

// Schema-qualified names, sequences, package functions, SYSDATE, USER, ''.
Tokens rewriteNames(const Tokens& in, QueryContext& ctx, NameMode mode);
// The structural rewrites of a query or DML statement (after rewriteNames).
Tokens rewriteStatement(const Tokens& in, QueryContext& ctx);
// Replaces :name parameters by ?N and records their order.
void finishParams(Tokens& t, Translation& tr);
// Result column names of a query as Oracle makes them: unquoted aliases and
// names upper-cased, expressions as their text without blanks.
std::vector<QString> selectNames(const Tokens& t);
Translation translateDdl(const Tokens& t, TranslatorHost& host);

// Splits [from, to) at top-level commas (depth relative to `from`).
std::vector<std::pair<size_t, size_t>> splitTopLevel(const Tokens& t, size_t from, size_t to, const char* sep = ",");

}  // namespace db::sqlite
