#pragma once
// The host's database session as the libraries receive it at DBSync: the
// driver's connection, plus a write lock the host can hold for the length of
// one job. A library's block may send its own COMMIT in the middle of the job
// (the remittance log does); while the lock is held, the session takes the
// lock again at once and runs the host's check again, so no other session can
// slip in and do the same job twice.

#include "db/Connection.h"

#include <functional>
#include <memory>

namespace erphost {

class HostSession : public db::Connection {
public:
    explicit HostSession(std::shared_ptr<db::Connection> driver);

    std::unique_ptr<db::Cursor> openCursor(const QString& sql, const db::BindList& params) override;
    int64_t execute(const QString& sql, db::BindList& params) override;
    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    QString driverName() const override;

    db::Connection& driver() const { return *driver_; }

    // The database this session is on, as the host names it (a file's whole
    // path, or a server address without its password); empty when unnamed.
    const QString& banco() const { return banco_; }
    void setBanco(const QString& nome) { banco_ = nome; }

    // Opens a transaction and runs `acquire` in it: it takes the lock (a
    // write that waits for other sessions' transactions) and checks that the
    // job may still run, raising otherwise; on a raise the transaction is
    // rolled back. From then on, a transaction ended by anyone but the host
    // is opened again and `acquire` run again; when that fails the session
    // refuses every statement until release().
    void hold(std::function<void(db::Connection&)> acquire);
    // Ends the hold; the transaction stays open for the host's commit or
    // rollback.
    void release();
    bool holding() const { return static_cast<bool>(acquire_); }

private:
    void reacquireIfEnded(bool wasInTransaction);
    void checkUsable() const;

    std::shared_ptr<db::Connection> driver_;
    std::function<void(db::Connection&)> acquire_;
    QString broken_;   // why the lock could not be taken again
    QString banco_;
};

// RAII form of hold/release: rolls back what the hold left open unless the
// host committed it.
class HeldTransaction {
public:
    HeldTransaction(HostSession& session, std::function<void(db::Connection&)> acquire);
    ~HeldTransaction();
    HeldTransaction(const HeldTransaction&) = delete;
    HeldTransaction& operator=(const HeldTransaction&) = delete;

    // Ends the hold and commits; a failure leaves the transaction rolled back
    // and travels to the caller.
    void commit();
    // Ends the hold and rolls back.
    void rollback();

private:
    HostSession& session_;
    bool done_ = false;
};

}  // namespace erphost
