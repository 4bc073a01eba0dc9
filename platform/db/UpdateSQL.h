#pragma once
// The statements a cached query writes its records with: ":FIELD" takes the
// record's new value, ":OLD_FIELD" its old one. A statement that is empty or
// only a comment writes nothing.

#include "db/DataSet.h"
#include "db/SqlLines.h"

namespace db {

class Database;

class UpdateSQL {
public:
    UpdateSQL() = default;
    UpdateSQL(const UpdateSQL&) = delete;
    UpdateSQL& operator=(const UpdateSQL&) = delete;

    QString Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    SqlLines& InsertSQL() { return insert_; }
    SqlLines& ModifySQL() { return modify_; }
    SqlLines& DeleteSQL() { return delete_; }
    SqlLines& SQL(UpdateKind kind);
    const SqlLines& SQL(UpdateKind kind) const;

    // Runs the statement of `kind` for one record on `database`.
    void apply(Database& database, UpdateKind kind, const DataSet& dataSet,
               const RecordValues& newValues, const RecordValues& oldValues) const;

private:
    QString name_;
    SqlLines insert_, modify_, delete_;
};

// True when a statement holds nothing but blanks and comments.
bool isBlankStatement(const QString& sql);

}  // namespace db
