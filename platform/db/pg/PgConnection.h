#pragma once
// The PostgreSQL session (libpq): the server database many workstations
// share. The system's Oracle SQL is translated once per distinct text
// (PgTranslator.h); a cursor reads its rows as they are used. Outside an
// explicit transaction every statement commits on its own; inside one, a
// failed statement undoes only itself, as on Oracle. Server errors come back
// with the ORA codes the system tests for.

#include "db/Connection.h"
#include "db/sqlite/Block.h"
#include "db/sqlite/Catalog.h"

#include <memory>

namespace db::pg {

using namespace Qt::StringLiterals;

class PgSession;
class PgCursor;

class PgConnection : public sqlite::SessionConnection {
public:
    // "SERVER NAME": a libpq URI ("postgresql://user@host/db") or key=value
    // string; "PASSWORD": the login's password (never logged); "USER NAME":
    // what USER returns (default: the login, upper-cased).
    explicit PgConnection(const ConnectParams& params);
    ~PgConnection() override;


    // Runs PostgreSQL's own text as is (the stored code a program keeps on the
    // server: functions in PL/pgSQL or SQL). Several statements may follow each other.
    void executeNative(const QString& sql);
    // Package state and NLS of this session; changes reach the server before the next statement.
    sqlite::SessionState& session();
    // An Oracle role of this database is the server's role "<role>@<database>"
    // (roles are the cluster's, shared by its databases); SET ROLE ...
    // IDENTIFIED BY checks the password against its verifier.
    QString serverRole(const QString& role) const;
    // Sets the role's password: only its verifier, made here, reaches the server.
    void setRolePassword(const QString& role, const QString& secret);
    // The PostgreSQL text a statement becomes (diagnostics and tests).
    QString translatedSql(const QString& sql);
    int translationCount() const;

protected:
    sqlite::BlockHost& host() const override;

private:
    std::unique_ptr<PgSession> s_;
};

// Whether a "SERVER NAME" names a PostgreSQL server rather than a database file.
bool isServerName(const QString& serverName);

}  // namespace db::pg
