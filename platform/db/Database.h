#pragma once
// A named database of one library: adopts the session the host opened, or
// opens its own from its parameter list; the transactions are the session's.

#include "db/Connection.h"
#include "rtl/StringList.h"

#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataSet;
class Session;

class Database {
public:
    // Registers with the session under its DatabaseName (when given).
    explicit Database(db::Session* session = nullptr, const QString& databaseName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& n) { databaseName_ = n; }
    db::Session* Session() const { return session_; }

    // "name=value" lines: SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY, DRIVER...
    rtl::StringList& Params() { return params_; }
    const rtl::StringList& Params() const { return params_; }

    // Takes a session another module opened. Adopting is not connecting:
    // AfterConnect does not run, and the session is never closed here.
    void adopt(std::shared_ptr<Connection> connection);
    // Forgets the adopted session (closing this database's datasets first).
    void detach();
    bool adopted() const { return adopted_; }

    // Opens its own session with Params, then runs AfterConnect; a failure there
    // closes the session again and propagates. Nothing when already connected.
    void Open();
    // Closes the datasets, then lets go of the session (an adopted one stays open).
    void Close();
    bool Connected() const { return connection_ != nullptr; }
    void setConnected(bool c) { c ? Open() : Close(); }
    std::function<void(Database&)> AfterConnect;

    // The session's transaction: one the host opened counts.
    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    void CloseDataSets();
    const std::vector<DataSet*>& DataSets() const { return dataSets_; }
    int DataSetCount() const { return int(dataSets_.size()); }

    // The session; raises when not connected.
    Connection& connection() const;
    std::shared_ptr<Connection> sharedConnection() const { return connection_; }
    // The session, connecting on its own when neither adopted nor connected.
    Connection& ensureConnected();

    // Statement log of the session (tests, diagnostics).
    int addStatementLog(StatementLog log) { return connection().addStatementLog(std::move(log)); }
    void removeStatementLog(int token) { if (connection_) connection_->removeStatementLog(token); }

    // Called by datasets.
    void registerDataSet(DataSet* ds);
    void unregisterDataSet(DataSet* ds);
    // Called by the session when it goes first.
    void sessionGone() { session_ = nullptr; }

private:
    void checkConnected() const;
    db::Session* session_;
    QString name_;
    QString databaseName_;
    rtl::StringList params_;
    std::shared_ptr<Connection> connection_;
    bool adopted_ = false;
    std::vector<DataSet*> dataSets_;
};

}  // namespace db
