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

// Work that must undo only itself. With no transaction open it is a
// transaction of its own (commit() commits, a scope left without commit()
// rolls back). Inside a transaction someone else opened (the host's), it
// marks a savepoint: rollback() goes back to it, leaving the earlier work
// and the transaction to their owner, and commit() leaves the work pending
// for the owner's commit. `name` is a plain identifier of the caller's.
class SavepointGuard {
public:
    SavepointGuard(Database& database, const QString& name) : SavepointGuard(database.ensureConnected(), name) {}
    SavepointGuard(Connection& connection, const QString& name)
        : connection_(connection), name_(name), joined_(connection.inTransaction())
    {
        if (joined_) {
            BindList none;
            connection_.execute(QStringLiteral("SAVEPOINT ") + name_, none);
        } else {
            connection_.startTransaction();
        }
    }
    ~SavepointGuard()
    {
        try {
            rollback();
        } catch (...) {
            // a failed rollback while an error travels: the session ends the transaction
        }
    }
    SavepointGuard(const SavepointGuard&) = delete;
    SavepointGuard& operator=(const SavepointGuard&) = delete;

    void commit()
    {
        if (!done_ && !joined_ && connection_.inTransaction()) connection_.commit();
        done_ = true;
    }
    void rollback()
    {
        if (done_) return;
        done_ = true;
        if (!connection_.inTransaction()) return;
        if (joined_) {
            BindList none;
            connection_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_, none);
        } else {
            connection_.rollback();
        }
    }
    // True when it joined a transaction that was already open.
    bool joined() const { return joined_; }

private:
    Connection& connection_;
    QString name_;
    bool joined_;
    bool done_ = false;
};

}  // namespace db
