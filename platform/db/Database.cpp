/*
 * Holds one shared connection, either adopted from outside or opened from the parameter list,
 * along with the datasets registered on it. Close, detach and adopting a different connection
 * close those datasets before the connection is let go. The transaction calls go straight to the
 * connection and raise when there is none, whereas InTransaction just answers false.
 */
#include "db/Database.h"

#include "db/DataSet.h"
#include "db/Session.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

Database::Database(db::Session* session, const QString& databaseName)
    : session_(session), databaseName_(databaseName)
{
    if (session_) session_->add(this);
}

Database::~Database()
{
    // Datasets still open on this database are closed; they forget it.
    CloseDataSets();
    if (session_) session_->remove(this);
}

void Database::checkConnected() const
{
    if (!connection_) throw EDatabaseError(u"Cannot perform this operation on a closed database"_s);
}

Connection& Database::connection() const
{
    checkConnected();
    return *connection_;
}

void Database::adopt(std::shared_ptr<Connection> connection)
{
    if (!connection) throw EDatabaseError(u"Invalid database handle"_s);
    // Adopting the connection already held leaves the datasets open; a different one closes them
    // first.
    if (connection_ && connection_ != connection) Close();
    connection_ = std::move(connection);
    adopted_ = true;
}

void Database::detach()
{
    // A connection opened by Open is left in place; Close is the call that drops it.
    if (!adopted_) return;
    CloseDataSets();
    connection_.reset();
    adopted_ = false;
}

void Database::Open()
{
    if (connection_) return;
    ConnectParams params;
    for (int i = 0; i < params_.Count(); ++i) {
        const QString line = params_[i];
        const int eq = line.indexOf(u'=');
        // Skips lines with no "=" or nothing before it. The split is at the first "=", so
        // "driver=a=b" gives DRIVER the value "a=b"; names are trimmed and upper-cased, values are
        // kept as written.
        if (eq <= 0) continue;
        params.insert(line.left(eq).trimmed().toUpper(), line.mid(eq + 1));
    }
    connection_ = openConnection(params);
    adopted_ = false;
    // The connection is stored before this point, so the handler can already work through the
    // database it receives.
    if (AfterConnect) {
        try {
            AfterConnect(*this);
        } catch (...) {
            connection_.reset();
            throw;
        }
    }
}

void Database::Close()
{
    CloseDataSets();
    // An adopted session belongs to the host: only our reference goes.
    connection_.reset();
    adopted_ = false;
}

Connection& Database::ensureConnected()
{
    if (!connection_) Open();
    return *connection_;
}

bool Database::InTransaction() const
{
    return connection_ && connection_->inTransaction();
}

void Database::StartTransaction()
{
    connection().startTransaction();
}

void Database::Commit()
{
    connection().commit();
}

void Database::Rollback()
{
    connection().rollback();
}

void Database::CloseDataSets()
{
    // Closing may unregister: work on a copy.
    const std::vector<DataSet*> sets = dataSets_;
    for (DataSet* ds : sets) ds->Close();
}

void Database::registerDataSet(DataSet* ds)
{
    // A dataset is listed once however often it registers, so CloseDataSets does not close it
    // twice.
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end()) dataSets_.push_back(ds);
}

void Database::unregisterDataSet(DataSet* ds)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

}  // namespace db
