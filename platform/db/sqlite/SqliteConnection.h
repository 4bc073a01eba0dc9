#pragma once
// The SQLite session: one database file holds every schema of the host; the
// system's Oracle SQL is translated once per distinct text and the prepared
// statement reused, so a repeated statement costs a lookup, a reset and the
// binds. Stored code comes from the catalogue (Catalog.h).

#include "db/Connection.h"
#include "db/sqlite/Block.h"
#include "db/sqlite/Catalog.h"

namespace db::sqlite {

using namespace Qt::StringLiterals;

class Engine;

class SqliteConnection : public SessionConnection {
public:
    // "SERVER NAME": the database file (":memory:" for a private in-memory
    // database); "USER NAME": what USER returns; "BUSY TIMEOUT": milliseconds
    // to wait for another session's write lock before failing (default 5000).
    explicit SqliteConnection(const ConnectParams& params);
    ~SqliteConnection() override;


    // Package state of this session (the user USER returns, package variables, NLS).
    SessionState& session();
    // How many statement texts this session has translated (a repeated text is not).
    int translationCount() const;
    // The SQLite text a statement becomes (diagnostics and tests).
    QString translatedSql(const QString& sql);

protected:
    BlockHost& host() const override;

private:
    std::shared_ptr<Engine> e_;
};

}  // namespace db::sqlite
