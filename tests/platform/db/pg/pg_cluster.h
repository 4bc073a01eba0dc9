#pragma once
// The PostgreSQL cluster the server tests run on. Under ctest a fixture
// starts one cluster for the whole run (ERP_PG_DIR names its folder); a test
// binary run by hand starts its own in a temporary folder and stops it when
// the process ends. Each test gets a database of its own, copied from a
// template that already holds orafce and the driver's support schema, and
// dropped when the test lets go of it.

#include "db/Connection.h"

#include <QString>
#include <memory>

namespace pgtest {

// Folder of the cluster's socket (started on first use).
QString clusterDir();
// URI of a database of the cluster.
QString uri(const QString& database);

// A fresh database for one test; dropped when the last holder lets go.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const QString& name() const { return name_; }
    QString uri() const { return pgtest::uri(name_); }
    // Runs SQL as is (PostgreSQL's own dialect), outside the driver.
    void execRaw(const QString& sql) const;

private:
    QString name_;
};

// A driver session on a fresh database; the database goes when the session does.
std::shared_ptr<db::Connection> openDatabase(const db::ConnectParams& extra = {},
                                             std::shared_ptr<TestDatabase>* keep = nullptr);

}  // namespace pgtest
