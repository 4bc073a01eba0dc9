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

class PgHost : public sqlite::TranslatorHost {
public:
    // Whether SCHEMA.TABLE (upper-cased) is a session-scoped table.
    virtual bool isTemporaryTable(const QString& upperName) = 0;
    bool keepsRowLocks() const override { return true; }
};

struct PgTranslation {
    Translation tr;              // tr.sql: the PostgreSQL text ($1, $2 ... in the order of tr.params)
    QStringList ddl;             // Ddl: statements to run in order
    int lockWaitSeconds = -1;    // SELECT ... FOR UPDATE WAIT n
};

PgTranslation translate(const QString& sql, PgHost& host);

// Name of the session's own copy of a session-scoped table ("ZORPA.T" -> "zorpa__t").
QString temporaryTableName(const QString& upperName);

}  // namespace db::pg
