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
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // SAVEPOINT ora_block / ROLLBACK TO ora_block / RELEASE ora_block, in the engine's words.
    virtual void exec(const char* sql) = 0;
    // Counts commits and rollbacks (a block keeps its savepoint only within one).
    virtual int epoch() const = 0;
    // What stored code gets as its connection; null once the connection is gone.
    virtual db::Connection* storedCodeConnection() = 0;
    virtual SessionState& blockSession() = 0;
};

std::shared_ptr<Program> parseProgram(const Tokens& tokens);
void runProgram(BlockHost& host, const Program& p, BindList& params);

}  // namespace db::sqlite
