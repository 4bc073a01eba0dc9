/*
 * Gives each test a PostgreSQL database of its own by copying a template, and drops the copy when
 * its object is destroyed. The cluster's folder is settled once per process, from the environment
 * or by starting a cluster with a script, and the URIs are built on it. Creating and dropping go
 * through short libpq sessions on the postgres database, while openDatabase gives the test a
 * driver session that keeps its database alive.
 */
#include "pg_cluster.h"

#include "db/Types.h"
#include "db/pg/PgSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <libpq-fe.h>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pgtest {

namespace {

const char* const kTemplate = "erp_template";

QString script() { return QStringLiteral(ERP_SOURCE_DIR "/scripts/pg-cluster"); }

void runScript(const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(script(), args);
    // waitForFinished is false after two minutes and also when the script could not be started, so
    // both end in the exception, as a crash or a nonzero exit does.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("pg-cluster " + args.join(' ') + " falhou: " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A cluster this process started; stopped when the process ends.
struct OwnCluster {
    // As a member, the folder is created before the constructor's body starts the cluster and
    // removed after the destructor's body has stopped it.
    QTemporaryDir dir{QDir::tempPath() + u"/erp-pg-XXXXXX"_s};
    OwnCluster() { runScript({u"start"_s, dir.path(), QString::fromLatin1(kTemplate)}); }
    ~OwnCluster()
    {
        try {
            runScript({u"stop"_s, dir.path()});
        } catch (...) {
        }
    }
};

struct Conn {
    PGconn* c;
    explicit Conn(const QString& uri) : c(PQconnectdb(uri.toUtf8().constData()))
    {
        if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error("conexão ao cluster de teste: " + std::string(PQerrorMessage(c)));
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    }
    ~Conn() { PQfinish(c); }
    QString exec(const QString& sql) const
    {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const ExecStatusType st = PQresultStatus(r);
        QString first;
        if (st == PGRES_TUPLES_OK && PQntuples(r) > 0) first = QString::fromUtf8(PQgetvalue(r, 0, 0));
        // The message belongs to the result, so it is copied before PQclear frees it.
        const std::string err = PQresultErrorMessage(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw std::runtime_error(err + " em: " + sql.toStdString());
        return first;
    }
};

}  // namespace

QString clusterDir()
{
    static const QString dir = [] {
        const QByteArray env = qgetenv("ERP_PG_DIR");
        if (!env.isEmpty()) return QString::fromLocal8Bit(env);   // started by ctest's fixture
        // Reached only when the variable is unset or empty, so no second cluster starts under
        // ctest.
        static OwnCluster own;
        return own.dir.path();
    }();
    return dir;
}

QString uri(const QString& database)
{
    // No host stands before the slash; the host parameter is a folder, which makes libpq connect
    // through the Unix socket in it.
    return u"postgresql://erp@/%1?host=%2&port=5432"_s.arg(database, clusterDir());
}

TestDatabase::TestDatabase()
{
    static std::atomic<int> counter{0};
    // The process id keeps test programs sharing a cluster apart, and the counter the databases
    // within one: t_812_0, then t_812_1.
    name_ = u"t_%1_%2"_s.arg(getpid()).arg(counter++);
    Conn admin(pgtest::uri(u"postgres"_s));
    // The template holds the driver's current support schema: one process
    // readies it (no other session may be on a template while it is copied).
    const QString ready = QString::fromLatin1(db::pg::kSupportVersion);
    const QString marker = u"SELECT coalesce(shobj_description(oid, 'pg_database'), '') FROM pg_database WHERE datname = '%1'"_s.arg(kTemplate);
    if (admin.exec(marker) != ready) {
        admin.exec(u"SELECT pg_advisory_lock(4405)"_s);
        try {
            // Another process may have readied the template while this one waited for the lock, so
            // the marker is read again.
            if (admin.exec(marker) != ready) {
                // The returned session is not kept, so it is closed before the copy. The marker is
                // written only after this succeeds; a failed install is tried again by the next
                // caller.
                db::openConnection({{u"SERVER NAME"_s, pgtest::uri(QString::fromLatin1(kTemplate))}});   // installs it
                admin.exec(u"COMMENT ON DATABASE %1 IS '%2'"_s.arg(kTemplate, ready));
            }
        } catch (...) {
            admin.exec(u"SELECT pg_advisory_unlock(4405)"_s);
            throw;
        }
        admin.exec(u"SELECT pg_advisory_unlock(4405)"_s);
    }
    admin.exec(u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(name_, kTemplate));
}

TestDatabase::~TestDatabase()
{
    try {
        Conn admin(pgtest::uri(u"postgres"_s));
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        admin.exec(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(name_));
    } catch (...) {
    }
}

void TestDatabase::execRaw(const QString& sql) const
{
    Conn c(uri());
    c.exec(sql);
}

std::shared_ptr<db::Connection> openDatabase(const db::ConnectParams& extra, std::shared_ptr<TestDatabase>* keep)
{
    struct Holder {
        std::shared_ptr<TestDatabase> database;   // dropped after the session closes
        std::shared_ptr<db::Connection> connection;
    };
    auto h = std::make_shared<Holder>();
    h->database = std::make_shared<TestDatabase>();
    db::ConnectParams p{{u"SERVER NAME"_s, h->database->uri()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) p.insert(it.key(), it.value());
    h->connection = db::openConnection(p);
    if (keep) *keep = h->database;
    // The returned pointer leads to the connection but owns the Holder. Its members are destroyed
    // last to first, so the connection goes before the database; a caller that took keep holds the
    // database longer.
    return std::shared_ptr<db::Connection>(h, h->connection.get());
}

}  // namespace pgtest
