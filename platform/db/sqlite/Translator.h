#pragma once
// Oracle dialect -> SQLite text. The system's statements run unchanged from
// the caller's side; this turns each into one SQLite statement (or says what
// else the session must do: a block, a role, a sequence...). Rewrites work on
// tokens, and anything the adapter cannot carry faithfully is refused with an
// error that names the construct.

#include "db/Types.h"
#include "db/sqlite/Tokenizer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db::sqlite {

// What the translator needs to know about the session's database.
class TranslatorHost {
public:
    virtual ~TranslatorHost() = default;
    // SQLite name of a catalogued function (registering it on the session),
    // or empty when the catalogue has no such function.
    virtual QString catalogFunction(const QString& qualifiedName) = 0;
    // Called for every table a statement names (schema-qualified names upper-cased),
    // so session-scoped tables can be made visible before the statement is prepared.
    virtual void touchTable(const QString& name) = 0;
    // Declared type of a column ("NUMBER(10,2)", "DATE"...), empty when unknown.
    virtual QString columnType(const QString& table, const QString& column) = 0;
    virtual QStringList columnNames(const QString& table) = 0;
    // A server engine locks the rows of SELECT ... FOR UPDATE itself: the
    // clause stays. SQLite's single writer needs no row locks.
    virtual bool keepsRowLocks() const { return false; }
    // The engine numbers a plain query's rows with the adapter's per-run
    // counter (ORA_RN_NEXT); otherwise ROWNUM is a window function.
    virtual bool countsRowsItself() const { return true; }
};

// A column as its table declares it: upper-cased name, Oracle's type words.
struct ColumnInfo {
    QString name;
    QString type;
};

// A session's translator host that reads each table's columns from its
// database once, until the schema changes (the drivers share this).
class ColumnCatalogHost : public TranslatorHost {
public:
    QString columnType(const QString& table, const QString& column) override;
    QStringList columnNames(const QString& table) override;

protected:
    // The table's columns, in order; none for an unknown table.
    virtual std::vector<ColumnInfo> readColumns(const QString& table) = 0;
    void forgetColumns() { tables_.clear(); }
    void forgetColumns(const QString& table) { tables_.remove(table); }

private:
    const std::vector<ColumnInfo>& tableColumns(const QString& table);
    QHash<QString, std::vector<ColumnInfo>> tables_;
};

enum class StatementKind {
    Query,       // returns rows
    Dml,         // INSERT / UPDATE / DELETE
    Ddl,         // already turned into SQLite DDL (possibly several statements)
    Block,       // anonymous block: run by the interpreter
    SetRole,
    Commit,
    Rollback,
    Savepoint,   // SAVEPOINT name (objectName)
    RollbackTo,  // ROLLBACK [WORK] TO [SAVEPOINT] name (objectName)
    Empty,
};

// What the translator knows of a result column whose engine type is missing
// (an expression): the kind it stands for.
struct ColumnHint {
    FieldType type = FieldType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
};

struct Translation {
    StatementKind kind = StatementKind::Query;
    QString sql;                          // SQLite text (Query, Dml; Ddl: the last statement)
    QStringList before;                   // statements to run first (Ddl)
    std::vector<QString> params;          // parameter of ?1, ?2 ... : upper-cased name
    std::vector<QString> returningInto;   // DML ... RETURNING ... INTO :a, :b
    int rownumGates = 0;                  // parameters __RN0.. carry per-execution row counters
    std::vector<ColumnHint> hints;        // per select-list item, when known
    std::vector<QString> names;           // result column names as Oracle gives them (empty: the engine's)
    // Parameters bound into a DATE or NUMBER column: text converts as Oracle's
    // implicit conversion would.
    QHash<QString, FieldType> paramTargets;
    // SET ROLE
    QString role, rolePassword;
    // DDL the session carries out itself
    enum class Ddl { Plain, CreateTemporary, DropTable, CreateSequence, DropSequence } ddl = Ddl::Plain;
    QString objectName;                   // upper-cased
    QString objectDdl;                    // CreateTemporary: the table's SQLite definition
    qint64 seqStart = 1, seqIncrement = 1;
};

// Translates one statement. `tokens` must come from tokenize(). Raises
// EDatabaseError naming the construct it cannot carry.
Translation translate(const Tokens& tokens, TranslatorHost& host);
Translation translate(const QString& sql, TranslatorHost& host);

// Parses a declared column type ("NUMBER(10,2)", "VARCHAR2(30)") into a column kind.
Column columnFromDeclType(const QString& declType);

// Name of the SQLite function a catalogued name is registered under.
QString mangledFunctionName(const QString& qualifiedName);

// The first significant token at or after `i` (tokens.size() when none).
size_t nextSig(const Tokens& t, size_t i);
size_t prevSig(const Tokens& t, size_t i);   // before i; size_t(-1) when none
// Index of the token closing the parenthesis opened at `open`; raises when unbalanced.
size_t matchParen(const Tokens& t, size_t open);

}  // namespace db::sqlite
