/*
 * Forwards statements to the driver; execute, commit and rollback compare the transaction state
 * before and after the call. When a held transaction has ended in between, reacquireIfEnded opens
 * a new one and reruns the stored acquire_. If that fails, broken_ keeps the reason and
 * checkUsable throws it on later calls. HeldTransaction wraps hold and release, and must release
 * before it ends the transaction.
 */
#include "HostSession.h"

#include "db/Types.h"
#include "rtl/Exception.h"

using namespace Qt::StringLiterals;

namespace erphost {

HostSession::HostSession(std::shared_ptr<db::Connection> driver) : driver_(std::move(driver)) {}

void HostSession::checkUsable() const
{
    if (!broken_.isEmpty()) throw db::EDatabaseError(broken_);
}

void HostSession::reacquireIfEnded(bool wasInTransaction)
{
    // Acts only when a hold is active, the call began inside a transaction and that transaction is
    // now gone.
    if (!acquire_ || !wasInTransaction || driver_->inTransaction()) return;
    try {
        driver_->startTransaction();
        acquire_(*driver_);
    } catch (...) {
        QString why;
        try {
            throw;
        } catch (const rtl::Exception& e) {
            why = e.message();
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
        if (driver_->inTransaction()) driver_->rollback();
        broken_ = u"A reserva do banco de dados para este envio foi perdida: %1"_s.arg(why);
        throw db::EDatabaseError(broken_);
    }
}

std::unique_ptr<db::Cursor> HostSession::openCursor(const QString& sql, const db::BindList& params)
{
    checkUsable();
    logStatement(sql, params);
    return driver_->openCursor(sql, params);
}

int64_t HostSession::execute(const QString& sql, db::BindList& params)
{
    checkUsable();
    logStatement(sql, params);
    // Sampled before the call, because the SQL itself may end the transaction.
    const bool was = driver_->inTransaction();
    int64_t n = 0;
    try {
        n = driver_->execute(sql, params);
    } catch (...) {
        // A failed statement can end the transaction too. If taking the lock again fails here,
        // that error replaces the statement's own.
        reacquireIfEnded(was);
        throw;
    }
    reacquireIfEnded(was);
    return n;
}

bool HostSession::inTransaction() const { return driver_->inTransaction(); }

void HostSession::startTransaction()
{
    checkUsable();
    driver_->startTransaction();
}

void HostSession::commit()
{
    checkUsable();
    const bool was = driver_->inTransaction();
    driver_->commit();
    reacquireIfEnded(was);
}

void HostSession::rollback()
{
    // Skips checkUsable, so a broken session can still be rolled back.
    const bool was = driver_->inTransaction();
    driver_->rollback();
    if (broken_.isEmpty()) reacquireIfEnded(was);
}

QString HostSession::driverName() const { return driver_->driverName(); }

void HostSession::hold(std::function<void(db::Connection&)> acquire)
{
    if (acquire_) throw db::EDatabaseError(u"Esta sessão já está reservada para outro trabalho."_s);
    if (driver_->inTransaction())
        throw db::EDatabaseError(u"Há uma transação pendente nesta sessão; conclua-a antes."_s);
    broken_.clear();
    driver_->startTransaction();
    try {
        acquire(*driver_);
    } catch (...) {
        if (driver_->inTransaction()) driver_->rollback();
        throw;
    }
    // Stored only once acquire has succeeded, so a refused job leaves no hold behind.
    acquire_ = std::move(acquire);
}

void HostSession::release()
{
    acquire_ = nullptr;
    broken_.clear();
}

HeldTransaction::HeldTransaction(HostSession& session, std::function<void(db::Connection&)> acquire)
    : session_(session)
{
    session_.hold(std::move(acquire));
}

HeldTransaction::~HeldTransaction()
{
    if (done_) return;
    // Released first: with the hold still active, the rollback would open a new transaction and
    // run acquire again.
    session_.release();
    try {
        session_.rollback();
    } catch (...) {
    }
}

void HeldTransaction::commit()
{
    done_ = true;
    session_.release();
    try {
        session_.commit();
    } catch (...) {
        try {
            session_.rollback();
        } catch (...) {
        }
        throw;
    }
}

void HeldTransaction::rollback()
{
    done_ = true;
    session_.release();
    session_.rollback();
}

}  // namespace erphost
