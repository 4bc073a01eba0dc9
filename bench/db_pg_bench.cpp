// The database layer on PostgreSQL against raw libpq on the same statements,
// on a throwaway cluster (scripts/pg-cluster): 2,000 parameterised inserts in
// one transaction and 2,000 parameterised selects, one statement text
// repeated; raw libpq prepares each text once. The ratios (layer / raw) are
// printed at the end; the target is 1.3 at most. Each benchmark keeps its
// fastest run, the steadiest figure on a shared machine.

#include "db/Connection.h"
#include "rtl/DateTime.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStatements = 2000;
constexpr int kRepetitions = 5;

struct Fixture {
    QTemporaryDir dir;
    QString uri;
    std::shared_ptr<db::Connection> conn;
    PGconn* raw = nullptr;
};

Fixture* fx = nullptr;
std::map<std::string, double> fastest;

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

void BM_Insert_Raw(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearItems();
        state.ResumeTiming();
        rawOk(PQexec(fx->raw, "BEGIN"), "begin");
        for (int i = 1; i <= kStatements; ++i) {
            const std::string id = std::to_string(i), nome = "Item " + id, valor = std::to_string(i * 0.5);
            const char* values[] = {id.c_str(), nome.c_str(), valor.c_str(), "2024-03-15 00:00:00"};
            rawOk(PQexecPrepared(fx->raw, "ins", 4, values, nullptr, nullptr, 0), "insert");
        }
        rawOk(PQexec(fx->raw, "COMMIT"), "commit");
        state.PauseTiming();
        checkItems();
        state.ResumeTiming();
    }
}

void BM_Insert_Connection(benchmark::State& state)
{
    const QString sql = u"INSERT INTO BENCH_ITEM (ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)"_s;
    const double day = rtl::EncodeDate(2024, 3, 15);
    for (auto _ : state) {
        state.PauseTiming();
        clearItems();
        state.ResumeTiming();
        fx->conn->startTransaction();
        for (int i = 1; i <= kStatements; ++i) {
            db::BindList p{{u"id"_s, i}, {u"nome"_s, u"Item %1"_s.arg(i)}, {u"valor"_s, i * 0.5}, {u"data"_s, rtl::Variant::fromDate(day)}};
            fx->conn->execute(sql, p);
        }
        fx->conn->commit();
        state.PauseTiming();
        checkItems();
        state.ResumeTiming();
    }
}

void BM_Select_Raw(benchmark::State& state)
{
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kStatements; ++i) {
            const std::string id = std::to_string(i);
            const char* values[] = {id.c_str()};
            PGresult* r = PQexecPrepared(fx->raw, "sel", 1, values, nullptr, nullptr, 0);
            for (int k = 0; k < PQntuples(r); ++k) sum += atof(PQgetvalue(r, k, 1)) + double(PQgetlength(r, k, 0));
            PQclear(r);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Select_Connection(benchmark::State& state)
{
    const QString sql = u"SELECT NOME, VALOR, DATA FROM BENCH_READ WHERE ID = :id"_s;
    std::vector<rtl::Variant> row;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kStatements; ++i) {
            auto cursor = fx->conn->openCursor(sql, {{u"id"_s, i}});
            while (cursor->next(row)) sum += row[1].toDouble() + double(row[0].toString().size());
        }
        benchmark::DoNotOptimize(sum);
    }
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(false);
}

BENCHMARK(BM_Insert_Raw)->Apply(configure);
BENCHMARK(BM_Insert_Connection)->Apply(configure);
BENCHMARK(BM_Select_Raw)->Apply(configure);
BENCHMARK(BM_Select_Connection)->Apply(configure);

class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.benchmark_name().substr(0, r.benchmark_name().find('/'));
            const double t = r.GetAdjustedRealTime();
            if (!fastest.count(name) || t < fastest[name]) fastest[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setUp();
    Keeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tearDown();
    std::printf("\nlayer / raw libpq (fastest runs; target <= 1.3):\n");
    for (const char* what : {"Insert", "Select"}) {
        const double raw = fastest[std::string("BM_") + what + "_Raw"], layer = fastest[std::string("BM_") + what + "_Connection"];
        if (raw > 0) std::printf("  %-7s %.2f\n", what, layer / raw);
    }
    return 0;
}
