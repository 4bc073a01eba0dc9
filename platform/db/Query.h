#pragma once
// A query on a named database: SQL as lines, params parsed from the text,
// Open reads every row into memory; ExecSQL runs anything else.

#include "db/DataSet.h"
#include "db/Param.h"
#include "db/SqlLines.h"

namespace db {

class Database;
class DataSource;
class Session;
class UpdateSQL;

class Query : public DataSet {
public:
    // The database is found by DatabaseName in the library's session at each
    // Open and ExecSQL.
    explicit Query(Session& session, const QString& databaseName = {});
    explicit Query(Database& database);
    ~Query() override;

    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& n) { databaseName_ = n; }
    void setDatabase(Database* db) { database_ = db; }
    // The database the query runs on (resolved through the session when named).
    Database& database() const;

    // Changing the text closes the query and derives its params again, keeping
    // the values of params whose names remain.
    SqlLines& SQL() { return sql_; }
    const SqlLines& SQL() const { return sql_; }
    ParamList& Params() { return params_; }
    const ParamList& Params() const { return params_; }
    int ParamCount() const { return params_.Count(); }
    Param& ParamByName(QAnyStringView name) const { return params_.ParamByName(name); }
    bool ParamCheck() const { return paramCheck_; }
    void setParamCheck(bool c) { paramCheck_ = c; }

    // Runs a statement that returns no rows; output params get their values.
    void ExecSQL();
    int64_t RowsAffected() const { return rowsAffected_; }
    void Prepare() {}
    void UnPrepare() {}
    bool Prepared() const { return true; }

    // Records are written through the update object: at once on Post and Delete,
    // or by ApplyUpdates with cached updates. Without either the query is read-only.
    UpdateSQL* UpdateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSQL* u) { updateObject_ = u; }
    // Without an update object: the table the statements are generated for, from
    // the fields' ProviderFlags (key fields by InKey, or KeyFields "A;B").
    QString UpdateTableName() const { return updateTable_; }
    void setUpdateTableName(const QString& t) { updateTable_ = t; }
    QString KeyFields() const { return keyFields_; }
    void setKeyFields(const QString& k) { keyFields_ = k; }

    // Master: params that were not set are filled from the master's current
    // record by name, and the query reopens whenever the master moves or posts.
    db::DataSource* DataSource() const { return master_; }
    void setDataSource(db::DataSource* master);

protected:
    void internalOpen() override;
    void internalClose() override;
    bool canModify() const override;
    void applyRecord(UpdateKind kind, const RecordValues& newValues, const RecordValues& oldValues) override;

private:
    void sqlChanged();
    void fillFromMaster();
    void masterEvent(DataEvent e, Field* f);
    void generatedApply(UpdateKind kind, const RecordValues& newValues, const RecordValues& oldValues);
    // The text sent to the engine; derived again only when the SQL changed.
    const QString& statementText() const;

    Session* session_ = nullptr;
    Database* database_ = nullptr;
    Database* openedOn_ = nullptr;     // where the open query is registered
    QString databaseName_;
    SqlLines sql_;
    mutable QString text_;
    mutable bool textBlank_ = true;
    mutable quint64 textRevision_ = ~quint64(0);
    ParamList params_;
    BindList binds_;   // its storage serves the next execution
    bool paramCheck_ = true;
    int64_t rowsAffected_ = 0;
    UpdateSQL* updateObject_ = nullptr;
    QString updateTable_;
    QString keyFields_;
    db::DataSource* master_ = nullptr;
    int masterToken_ = 0;
    bool refreshing_ = false;
};

}  // namespace db
