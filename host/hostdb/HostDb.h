#pragma once
// The host's database: its schema (embedded DDL, Oracle dialect), its stored
// code (C++ entries of the SQLite catalogue) and the demo data set.

#include "db/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace hostdb {

using namespace Qt::StringLiterals;

// The role whose password SET ROLE checks.
inline const QString kDefaultRole = u"ZORPA_USER"_s;

// Fills the SQLite catalogue with the host's packages, functions and the role
// check. Idempotent; every function below calls it first.
void registerPackages();

// A new database at `path` (":memory:" or a file that is new or empty) with
// every schema file run in order.
std::shared_ptr<db::Connection> createDatabase(const QString& path);
// The same, opening with further connection parameters ("USER NAME", ...).
std::shared_ptr<db::Connection> createDatabase(const QString& path, const db::ConnectParams& extra);

// Opens `path`; a file that does not exist yet or is empty gets the schema,
// and so does a server database ("postgresql://...") without the host's
// tables. `extra` adds connection parameters ("USER NAME", ...). `created`
// tells whether the schema was made now.
std::shared_ptr<db::Connection> openDatabase(const QString& path, const db::ConnectParams& extra = {}, bool* created = nullptr);

// Whether `path` names a server database rather than a database file.
bool isServerDatabase(const QString& path);
// The "SERVER NAME" a session hands over: a file's absolute path, a server's name as given.
QString serverName(const QString& path);

// Runs the demo data set (companies, branch, entities, settings row, users).
void loadDemoData(db::Connection& conn);

// Writes the hand-over rows of ZORPA.ZORPA_SESSION as the host leaves them
// for DBSync: one "*BDE*<name>" row per parameter, C_VALUE the value, N_VALUE
// the order (the usual connection parameters first). An existing row of the
// same name is overwritten; nothing is deleted. Values are never logged.
void writeSessionHandOver(db::Connection& conn, const QMap<QString, QString>& params);

// Stores the role's password as a salted digest (replacing an earlier one); on
// a server database, as the password of the server's role (its verifier only).
void setRoleSecret(db::Connection& conn, const QString& secret, const QString& role = kDefaultRole);

// The embedded scripts, in the order they run (resource paths).
QStringList schemaFiles();
QStringList demoFiles();

// Splits a script into statements: ';' ends a statement outside quotes and
// comments; a block (BEGIN/DECLARE) runs up to a line holding only "/".
QStringList splitScript(const QString& text);
// Runs every statement of a script on `conn`.
void runScript(db::Connection& conn, const QString& text);

}  // namespace hostdb
