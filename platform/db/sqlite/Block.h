#pragma once
// The anonymous-block interpreter (BEGIN ... END;) over what a session
// offers it: the SQLite engine and the server driver both run blocks here.

#include "db/Connection.h"
#include "db/sqlite/Catalog.h"
#include "db/sqlite/Tokenizer.h"

#include <memory>

namespace db::sqlite {

struct Program;

class BlockHost {
public:
    virtual ~BlockHost() = default;
    // The session's statements, in the caller's dialect, without the statement log.
    virtual std::unique_ptr<Cursor> openCursor(const QString& sql, const BindList& params) = 0;
    virtual int64_t execute(const QString& sql, BindList& params) = 0;
    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual QString driverName() const = 0;
    // SAVEPOINT ora_block / ROLLBACK TO ora_block / RELEASE ora_block, in the engine's words.
    virtual void exec(const char* sql) = 0;
    // Counts commits and rollbacks (a block keeps its savepoint only within one).
    virtual int epoch() const = 0;
    // What stored code gets as its connection; null once the connection is gone.
    virtual db::Connection* storedCodeConnection() = 0;
    virtual SessionState& blockSession() = 0;
};

// A session as the program sees it: a driver's connection (with the
// statement log) or what stored code gets (the same session, without it: the
// client's log shows what the client sent).
class SessionConnection : public db::Connection {
public:
    std::unique_ptr<Cursor> openCursor(const QString& sql, const BindList& params) override
    {
        if (logged_) logStatement(sql, params);
        return host().openCursor(sql, params);
    }
    int64_t execute(const QString& sql, BindList& params) override
    {
        if (logged_) logStatement(sql, params);
        return host().execute(sql, params);
    }
    bool inTransaction() const override { return host().inTransaction(); }
    void startTransaction() override { host().startTransaction(); }
    void commit() override { host().commit(); }
    void rollback() override { host().rollback(); }
    QString driverName() const override { return host().driverName(); }

protected:
    explicit SessionConnection(bool logged) : logged_(logged) {}
    virtual BlockHost& host() const = 0;

private:
    bool logged_;
};

// Stored code's connection to a session.
class StoredCodeConnection : public SessionConnection {
public:
    explicit StoredCodeConnection(BlockHost& h) : SessionConnection(false), h_(h) {}

protected:
    BlockHost& host() const override { return h_; }

private:
    BlockHost& h_;
};

std::shared_ptr<Program> parseProgram(const Tokens& tokens);
void runProgram(BlockHost& host, const Program& p, BindList& params);

}  // namespace db::sqlite
