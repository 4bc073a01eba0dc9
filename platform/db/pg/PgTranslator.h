#pragma once
// Oracle dialect -> PostgreSQL text. Queries and DML go through the SQLite
// adapter's passes (names, (+) joins, ROWNUM, ||, NUMBER arithmetic, NULL
// ordering, implicit conversions), whose helper calls the erp_ora schema
// provides on the server; a last pass turns the result into PostgreSQL's
// words (schemas, $n parameters, sequences, row locks). DDL is translated
// here: Oracle types, sequences, session-scoped tables, views, indexes.

#include "db/sqlite/Translator.h"

namespace db::pg {

using sqlite::StatementKind;
using sqlite::Translation;

class PgHost : public sqlite::ColumnCatalogHost {
public:
    // Whether SCHEMA.TABLE (upper-cased) is a session-scoped table.
    virtual bool isTemporaryTable(const QString& upperName) = 0;
    bool keepsRowLocks() const override { return true; }
    bool countsRowsItself() const override { return false; }
};

// A call of the program's own stored code (the catalogue) whose arguments are
// values: the session runs it before the statement and binds its result to
// the parameter "__CALL<n>", n its place in PgTranslation::calls.
struct ClientCall {
    struct Arg {
        QString param;        // a caller's parameter (upper-cased), or empty for `literal`
        rtl::Variant literal;
    };
    QString function;         // qualified, upper-cased
    std::vector<Arg> args;
};

struct PgTranslation {
    Translation tr;              // tr.sql: the PostgreSQL text ($1, $2 ... in the order of tr.params)
    QStringList ddl;             // Ddl: statements to run in order
    int lockWaitSeconds = -1;    // SELECT ... FOR UPDATE WAIT n
    std::vector<ClientCall> calls;
};

// What PgHost::catalogFunction returns for a function the server lacks and the
// program's catalogue holds: this prefix and the function's qualified name,
// dots as "__" (the translation then runs it on the client).
inline const QString kClientCallPrefix = QStringLiteral("ERP_CLIENT_CALL__");

PgTranslation translate(const QString& sql, PgHost& host);

// Name of the session's own copy of a session-scoped table ("ZORPA.T" -> "zorpa__t").
QString temporaryTableName(const QString& upperName);

}  // namespace db::pg
