// The database layer on PostgreSQL against raw libpq on the same statements,
// on a throwaway cluster (scripts/pg-cluster): 2,000 parameterised inserts in
// one transaction and 2,000 parameterised selects, one statement text
// repeated; raw libpq prepares each text once. Many rounds (PG_BENCH_ROUNDS,
// default 31), each timing raw and layer back to back, in turns which goes
// first, so that a load on the machine falls on both sides of a round alike.
// Printed: the median time of each side and the median of the rounds' ratios
// (layer / raw; the target is 1.3 at most), with its quartiles.

#include "db/Connection.h"
#include "rtl/DateTime.h"

#include <QProcess>
#include <QTemporaryDir>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStatements = 2000;

struct Fixture {
    QTemporaryDir dir;
    QString uri;
    std::shared_ptr<db::Connection> conn;
    PGconn* raw = nullptr;
};

Fixture* fx = nullptr;

void rawOk(PGresult* r, const char* what)
{
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(std::string(what) + ": " + msg);
    }
    PQclear(r);
}

void setUp()
{
    fx = new Fixture;
    QProcess p;
    p.start(QStringLiteral(ERP_SOURCE_DIR "/scripts/pg-cluster"), {u"start"_s, fx->dir.path(), u"bench"_s});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) throw std::runtime_error("pg-cluster start failed");
    fx->uri = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    fx->conn = db::openConnection({{u"SERVER NAME"_s, fx->uri}});
    db::BindList none;
    fx->conn->execute(u"CREATE TABLE BENCH_ITEM (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, "
                      "CONSTRAINT PK_BENCH_ITEM PRIMARY KEY (ID))"_s, none);
    fx->conn->execute(u"CREATE TABLE BENCH_READ (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE, "
                      "CONSTRAINT PK_BENCH_READ PRIMARY KEY (ID))"_s, none);
    fx->raw = PQconnectdb(fx->uri.toUtf8().constData());
    if (PQstatus(fx->raw) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(fx->raw));
    rawOk(PQexec(fx->raw, "INSERT INTO bench_read SELECT g, 'Produto ' || g, g * 1.25, localtimestamp(0) FROM generate_series(1, 2000) g"), "fill");
    rawOk(PQprepare(fx->raw, "ins", "INSERT INTO bench_item (id, nome, valor, data) VALUES ($1, $2, $3, $4)", 4, nullptr), "prepare");
    rawOk(PQprepare(fx->raw, "sel", "SELECT nome, valor, data FROM bench_read WHERE id = $1", 1, nullptr), "prepare");
}

void tearDown()
{
    PQfinish(fx->raw);
    fx->conn.reset();
    QProcess::execute(QStringLiteral(ERP_SOURCE_DIR "/scripts/pg-cluster"), {u"stop"_s, fx->dir.path()});
    delete fx;
}

void clearItems() { rawOk(PQexec(fx->raw, "DELETE FROM bench_item"), "clear"); }

// Every insert of a run is there: a faster figure from lost rows is no figure.
void checkItems()
{
    PGresult* r = PQexec(fx->raw, "SELECT count(*) FROM bench_item");
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    if (n != kStatements) throw std::runtime_error("inserted rows: " + std::to_string(n));
}

// One pass of each side, timed in ms.
using Clock = std::chrono::steady_clock;
double timed(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The raw inserts of one pass in one transaction, each row's values given to
// `send`; timed, then checked.
double rawInserts(void (*send)(const char* const* values))
{
    clearItems();
    const double t = timed([send] {
        rawOk(PQexec(fx->raw, "BEGIN"), "begin");
        for (int i = 1; i <= kStatements; ++i) {
            const std::string id = std::to_string(i), nome = "Item " + id, valor = std::to_string(i * 0.5);
            const char* values[] = {id.c_str(), nome.c_str(), valor.c_str(), "2024-03-15 00:00:00"};
            send(values);
        }
        rawOk(PQexec(fx->raw, "COMMIT"), "commit");
    });
    checkItems();
    return t;
}

double insertRaw()
{
    return rawInserts([](const char* const* values) { rawOk(PQexecPrepared(fx->raw, "ins", 4, values, nullptr, nullptr, 0), "insert"); });
}

// Raw libpq with what the layer adds inside a transaction for Oracle's
// statement-level undo: each insert between a savepoint and its release,
// the three in one round trip.
double insertRawWithSavepoints()
{
    return rawInserts([](const char* const* values) {
        PQenterPipelineMode(fx->raw);
        PQsendQueryParams(fx->raw, "SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryPrepared(fx->raw, "ins", 4, values, nullptr, nullptr, 0);
        PQsendQueryParams(fx->raw, "RELEASE SAVEPOINT s", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(fx->raw);
        for (int k = 0; k < 4; ++k) {
            while (PGresult* r = PQgetResult(fx->raw)) {
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                if (!sync) rawOk(r, "insert");
                else PQclear(r);
                if (sync) break;
            }
        }
        PQexitPipelineMode(fx->raw);
    });
}

double insertLayer()
{
    const QString sql = u"INSERT INTO BENCH_ITEM (ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)"_s;
    const double day = rtl::EncodeDate(2024, 3, 15);
    clearItems();
    const double t = timed([&] {
        fx->conn->startTransaction();
        for (int i = 1; i <= kStatements; ++i) {
            db::BindList p{{u"id"_s, i}, {u"nome"_s, u"Item %1"_s.arg(i)}, {u"valor"_s, i * 0.5}, {u"data"_s, rtl::Variant::fromDate(day)}};
            fx->conn->execute(sql, p);
        }
        fx->conn->commit();
    });
    checkItems();
    return t;
}

double sum = 0;   // read values, kept so the reads are not optimised away

double selectRaw()
{
    return timed([] {
        for (int i = 1; i <= kStatements; ++i) {
            const std::string id = std::to_string(i);
            const char* values[] = {id.c_str()};
            PGresult* r = PQexecPrepared(fx->raw, "sel", 1, values, nullptr, nullptr, 0);
            for (int k = 0; k < PQntuples(r); ++k) sum += atof(PQgetvalue(r, k, 1)) + double(PQgetlength(r, k, 0));
            PQclear(r);
        }
    });
}

double selectLayer()
{
    const QString sql = u"SELECT NOME, VALOR, DATA FROM BENCH_READ WHERE ID = :id"_s;
    std::vector<rtl::Variant> row;
    return timed([&] {
        for (int i = 1; i <= kStatements; ++i) {
            auto cursor = fx->conn->openCursor(sql, {{u"id"_s, i}});
            while (cursor->next(row)) sum += row[1].toDouble() + double(row[0].toString().size());
        }
    });
}

// The value at fraction q of the sorted values (0.5: the median).
double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t lo = size_t(at);
    return lo + 1 < v.size() ? v[lo] + (at - double(lo)) * (v[lo + 1] - v[lo]) : v[lo];
}

struct Side {
    std::vector<double> raw, layer, ratio;
    void round(int k, double (*rawPass)(), double (*layerPass)())
    {
        double r, l;
        if (k % 2) {
            l = layerPass();
            r = rawPass();
        } else {
            r = rawPass();
            l = layerPass();
        }
        raw.push_back(r);
        layer.push_back(l);
        ratio.push_back(l / r);
    }
    void print(const char* what) const
    {
        std::printf("  %-7s raw %7.1f ms, layer %7.1f ms (medians); layer / raw: median %.2f, quartiles %.2f-%.2f\n", what,
                    quantile(raw, 0.5), quantile(layer, 0.5), quantile(ratio, 0.5), quantile(ratio, 0.25), quantile(ratio, 0.75));
    }
};

}  // namespace

int main()
{
    const int rounds = qEnvironmentVariableIsSet("PG_BENCH_ROUNDS") ? qMax(1, qEnvironmentVariableIntValue("PG_BENCH_ROUNDS")) : 31;
    setUp();
    Side inserts, savepointed, selects;
    // a first round unmeasured: statements prepared, caches warm
    insertRaw(), insertRawWithSavepoints(), insertLayer(), selectRaw(), selectLayer();
    for (int k = 0; k < rounds; ++k) {
        inserts.round(k, insertRaw, insertLayer);
        savepointed.round(k, insertRawWithSavepoints, insertLayer);
        selects.round(k, selectRaw, selectLayer);
    }
    tearDown();
    std::printf("%d statements a pass, %d rounds (checksum %.0f)\n", kStatements, rounds, sum);
    inserts.print("Insert");
    std::printf("  (inserts against raw libpq with a savepoint around each statement, as the layer keeps Oracle's statement-level undo:)\n");
    savepointed.print("Insert");
    selects.print("Select");
    std::printf("target: layer / raw <= 1.3\n");
    return 0;
}
