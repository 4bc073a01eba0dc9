#pragma once
// The driver-neutral session: what a Database adopts or opens. Everything
// above platform/db talks to this interface only, never to a driver.
//
// SQL given here is the system's own dialect (Oracle's) exactly as the caller
// wrote it; a driver translates it for its engine. Parameters are named
// (":name", case-insensitive, ":1" allowed); one name used twice takes one value.

#include "db/Types.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class RecordWriter;

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<Column>& columns() const = 0;
    // Fills `row` with the next row's values (one per column); false at the end.
    virtual bool next(std::vector<rtl::Variant>& row) = 0;
    // The same into row[0 .. columns().size()), which holds Empty values on
    // entry (a driver may build each value in place).
    virtual bool nextInto(rtl::Variant* row);
    // The next row's values into `out`, started for a record of at least
    // columns().size() values; false at the end. A driver writes each value
    // in the record's own form, without making a variant of it.
    virtual bool nextRecord(RecordWriter& out);

private:
    std::vector<rtl::Variant> row_;   // nextRecord's values when a driver gives variants only
};

// What the statement log receives: the text as the caller sent it, secrets
// already redacted, and the bound values.
struct StatementLogEntry {
    QString sql;
    BindList params;
};
using StatementLog = std::function<void(const StatementLogEntry&)>;

class Connection {
public:
    virtual ~Connection() = default;

    // Runs a query and returns a cursor over its rows.
    virtual std::unique_ptr<Cursor> openCursor(const QString& sql, const BindList& params) = 0;
    // Runs DML, DDL or an anonymous block. Output parameters (RETURNING ... INTO,
    // ":x := ..." in blocks, OUT arguments) are written back into `params`.
    // Returns the number of rows the last DML statement changed.
    virtual int64_t execute(const QString& sql, BindList& params) = 0;

    // Session-wide transaction: true while any transaction is open on the
    // session, whoever opened it (host or library).
    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual QString driverName() const = 0;

    // Observers of every statement sent on this session (tests, diagnostics).
    // Returns a token for removeStatementLog.
    int addStatementLog(StatementLog log);
    void removeStatementLog(int token);

protected:
    // Costs one test while no log is attached (the usual case).
    void logStatement(const QString& sql, const BindList& params) const
    {
        if (!logs_.isEmpty()) writeLog(sql, params);
    }

private:
    void writeLog(const QString& sql, const BindList& params) const;

    QMap<int, StatementLog> logs_;
    int nextToken_ = 1;
};

// Connection parameters as the host's session hands them over: "SERVER NAME"
// (for SQLite, the database file), "USER NAME", "PASSWORD", "DEFAULT COMPANY",
// plus "DRIVER": "SQLITE" or "POSTGRESQL" (default: POSTGRESQL for a
// "postgresql://" server name, else SQLITE).
using ConnectParams = QMap<QString, QString>;

// Opens a new session with the named driver. Raises EDatabaseError when the
// driver is unknown or the database cannot be opened.
std::shared_ptr<Connection> openConnection(const ConnectParams& params);

// The schemas of the database the program owns: a driver that keeps every
// schema in one file maps SCHEMA.TABLE names by them. The owner (the host)
// registers them when it opens the database, before its statements run;
// names are matched without regard to case.
void registerSchemas(const QStringList& names);
bool isRegisteredSchema(const QString& upperName);

// Replaces a secret in a statement text for logs ("SET ROLE x IDENTIFIED BY ***").
QString redactSecrets(const QString& sql);

}  // namespace db
