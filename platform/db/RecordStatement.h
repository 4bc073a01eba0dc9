#pragma once
// Runs a statement that writes one record: ":FIELD" binds the record's new
// value, ":OLD_FIELD" its old one. An UPDATE or DELETE that touches no row
// raises an error (the record changed meanwhile).

#include "db/DataSet.h"

namespace db {
class Database;
}

namespace db::detail {

void execRecordStatement(Database& database, const QString& statement, const DataSet& dataSet,
                         const RecordValues& newValues, const RecordValues& oldValues);

}  // namespace db::detail
