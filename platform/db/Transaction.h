#pragma once
// A transaction for a unit of work, by scope:
//
//     db::TransactionGuard t(base);
//     ... statements ...
//     t.commit();
//
// It starts a transaction only when none is open on the session. When it
// started one, commit() commits it, and leaving the scope without commit()
// (an exception) rolls it back. When a transaction was already open (the
// host's, or a caller's save), the work joins it: commit() and the rollback
// at scope exit leave it to whoever opened it; commitSession() and
// rollbackSession() end it all the same, as a COMMIT or ROLLBACK statement would.

#include "db/Connection.h"
#include "db/Database.h"

namespace db {

class TransactionGuard {
public:
    explicit TransactionGuard(Database& database) : TransactionGuard(database.ensureConnected()) {}
    explicit TransactionGuard(Connection& connection) : connection_(connection), started_(!connection.inTransaction())
    {
        if (started_) connection_.startTransaction();
    }
    ~TransactionGuard()
    {
        try {
            rollback();
        } catch (...) {
            // a failed rollback while an error travels: the session ends the transaction
        }
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits what this guard started; nothing when it joined an open transaction.
    void commit()
    {
        if (started_ && !done_ && connection_.inTransaction()) connection_.commit();
        done_ = true;
    }
    // Rolls back what this guard started (before the scope ends, when the
    // caller must tidy up after the rollback); nothing when it joined.
    void rollback()
    {
        if (started_ && !done_ && connection_.inTransaction()) {
            done_ = true;
            connection_.rollback();
        }
        done_ = true;
    }
    // A save whose COMMIT or ROLLBACK ends the session's transaction,
    // whoever opened it (the record editors' saves send them as statements).
    void commitSession()
    {
        done_ = true;
        if (connection_.inTransaction()) connection_.commit();
    }
    void rollbackSession()
    {
        done_ = true;
        if (connection_.inTransaction()) connection_.rollback();
    }
    bool started() const { return started_; }

private:
    Connection& connection_;
    bool started_;
    bool done_ = false;
};

}  // namespace db
