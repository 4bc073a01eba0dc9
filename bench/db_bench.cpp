// The database layer against raw SQLite on the same file:
//  (a) 10,000 parameterised inserts and 10,000 parameterised selects, one
//      statement text repeated, through db::Connection, through one
//      db::Query reused with new param values, and through sqlite3;
//  (b) a 100,000-row query opened and walked to the end: time and peak
//      memory per row.
// The ratios (layer / raw) are printed at the end; the target for repeated
// statements is 1.3 at most. Each benchmark runs several times and the
// ratios take each one's fastest run: on a shared machine other work only
// ever adds time, so the minimum is the steadiest figure.

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "rtl/DateTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The selects look up IDs 1 to kStatements in the walk table, so this must not exceed kWalkRows.
constexpr int kStatements = 10000;
// Must stay at 20000 or more: the mask and field-name benchmarks read IDs up to 20000 and report
// that many items.
constexpr int kWalkRows = 100000;
constexpr int kRepetitions = 5;

// Two connections to one file: conn for the layer, raw for SQLite itself. Members are destroyed in
// reverse order, so dir, declared first, goes last and removes the folder only after the database
// object is gone.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<db::Connection> conn;
    db::Database database;   // adopts conn, as a library adopts the host's session
    sqlite3* raw = nullptr;
    std::string itemTable;   // SQLite names of the tables the layer created
    std::string walkTable;
};

// Global because the benchmark functions and walks are given no context of their own; setUp must
// fill it before any of them runs.
Fixture* fx = nullptr;

// SQLITE_ROW and SQLITE_DONE count as success, since sqlite3_step answers with them. The message
// is read from fx->raw, so only results of calls on that connection belong here.
void check(int rc, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(fx->raw));
}

void rawExec(const std::string& sql) { check(sqlite3_exec(fx->raw, sql.c_str(), nullptr, nullptr, nullptr), sql.c_str()); }

// The engine's name of a table the layer created (the layer may map schemas).
std::string physicalName(const char* like)
{
    // In LIKE the % takes any prefix, so "%BENCH_ITEM" finds the table with or without something
    // put before its name. If several match, the first row wins.
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(fx->raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) LIKE ?1",
                             -1, &st, nullptr), "lookup");
    sqlite3_bind_text(st, 1, like, -1, SQLITE_STATIC);
    std::string name;
    if (sqlite3_step(st) == SQLITE_ROW)
        name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (name.empty())
        throw std::runtime_error(std::string("table not found: ") + like);
    // Quoted, so callers can join it into SQL text as it stands, even if the mapped name holds a
    // dot.
    return "\"" + name + "\"";
}

const double kDay = rtl::EncodeDate(2024, 3, 15);

// The layer goes first: it creates both tables, and only then does the raw side open the file,
// look up their names and fill the walk table. BENCH_ITEM stays empty, as each insert benchmark
// clears and fills it.
void setUp()
{
    fx = new Fixture;
    fx->path = QDir(fx->dir.path()).filePath(u"bench.db"_s);
    fx->conn = db::openConnection({{u"SERVER NAME"_s, fx->path}});
    fx->database.adopt(fx->conn);
    db::BindList none;
    fx->conn->execute(u"CREATE TABLE BENCH_ITEM (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                                     "VALOR NUMBER(15,2), DATA DATE, CONSTRAINT PK_BENCH_ITEM PRIMARY KEY (ID))"_s,
                      none);
    fx->conn->execute(u"CREATE TABLE BENCH_WALK (ID NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                                     "VALOR NUMBER(15,2), DATA DATE, CONSTRAINT PK_BENCH_WALK PRIMARY KEY (ID))"_s,
                      none);
    // Without SQLITE_OPEN_CREATE this fails if the file is not there yet, instead of making an
    // empty database.
    check(sqlite3_open_v2(fx->path.toUtf8().constData(), &fx->raw, SQLITE_OPEN_READWRITE, nullptr), "open");
    // Both connections write to the same file, so a lock held by the other is waited for, up to 5
    // seconds, before SQLITE_BUSY comes back.
    sqlite3_busy_timeout(fx->raw, 5000);
    fx->itemTable = physicalName("%BENCH_ITEM");
    fx->walkTable = physicalName("%BENCH_WALK");

    // The walk table and the rows the selects read, filled once.
    rawExec("BEGIN");
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(fx->raw, ("INSERT INTO " + fx->walkTable + " (ID, NOME, VALOR, DATA) VALUES (?1, ?2, ?3, ?4)").c_str(),
                             -1, &st, nullptr), "prepare walk");
    // Row 4 becomes "Produto 4", 5.0 and kDay + 4.
    for (int i = 1; i <= kWalkRows; ++i) {
        const std::string nome = "Produto " + std::to_string(i);
        sqlite3_bind_int64(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, as the binding outlives nome, which ends
        // with each turn of the loop.
        sqlite3_bind_text(st, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, i * 1.25);
        sqlite3_bind_double(st, 4, kDay + i % 365);
        check(sqlite3_step(st), "insert walk");
        // A stepped statement must be reset before it is bound again, or the next bind is refused
        // with SQLITE_MISUSE.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec("COMMIT");
}

// ---- (a) repeated parameterised statements -------------------------------

void clearItems() { rawExec("DELETE FROM " + fx->itemTable); }

// The baseline for both insert benchmarks of the layer. The prepare, BEGIN and COMMIT are timed
// along with the rows, but happen once per 10,000 of them.
void BM_Insert_Raw(benchmark::State& state)
{
    for (auto _ : state) {
        // IDs start at 1 in every iteration, so rows left from the last one would break the
        // primary key. Clearing them is kept out of the time.
        state.PauseTiming();
        clearItems();
        state.ResumeTiming();
        // One transaction for all rows; otherwise each insert would commit on its own and the
        // commits would swamp the cost of the statements.
        rawExec("BEGIN");
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(fx->raw, ("INSERT INTO " + fx->itemTable + " (ID, NOME, VALOR, DATA) VALUES (?1, ?2, ?3, ?4)").c_str(),
                                 -1, &st, nullptr), "prepare");
        for (int i = 1; i <= kStatements; ++i) {
            const std::string nome = "Item " + std::to_string(i);
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_text(st, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, i * 0.5);
            sqlite3_bind_double(st, 4, kDay);
            check(sqlite3_step(st), "insert");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        rawExec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// Hands over the full statement text and a fresh bind list for every row, so building the list is
// part of the measured time.
void BM_Insert_Connection(benchmark::State& state)
{
    const QString sql = u"INSERT INTO BENCH_ITEM (ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)"_s;
    for (auto _ : state) {
        state.PauseTiming();
        clearItems();
        state.ResumeTiming();
        fx->conn->startTransaction();
        for (int i = 1; i <= kStatements; ++i) {
            db::BindList p{{u"id"_s, i},
                           {u"nome"_s, u"Item %1"_s.arg(i)},
                           {u"valor"_s, i * 0.5},
                           {u"data"_s, rtl::Variant::fromDate(kDay)}};
            fx->conn->execute(sql, p);
        }
        fx->conn->commit();
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// Reads one row per ID by primary key. Summing the columns makes sure that each value is really
// fetched and converted.
void BM_Select_Raw(benchmark::State& state)
{
    const std::string sql = "SELECT NOME, VALOR, DATA FROM " + fx->walkTable + " WHERE ID = ?1";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(fx->raw, sql.c_str(), -1, &st, nullptr), "prepare");
        double sum = 0;
        for (int i = 1; i <= kStatements; ++i) {
            sqlite3_bind_int64(st, 1, i);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Copied so that the raw side also builds a string per row. NOME is filled in
                // every row of this table, so the pointer is not null.
                std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sum += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2) + double(nome.size());
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

void BM_Select_Connection(benchmark::State& state)
{
    const QString sql = u"SELECT NOME, VALOR, DATA FROM BENCH_WALK WHERE ID = :id"_s;
    std::vector<rtl::Variant> row;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kStatements; ++i) {
            auto cursor = fx->conn->openCursor(sql, {{u"id"_s, i}});
            while (cursor->next(row))
                sum += row[1].toDouble() + row[2].toDateTime() + double(row[0].toString().size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// The parameters are looked up by name once, after the text is set, and the references are kept
// over all executions. The loop therefore measures setting values and ExecSQL, not the lookup.
void BM_Insert_Query(benchmark::State& state)
{
    db::Query q(fx->database);
    q.SQL().setText(u"INSERT INTO BENCH_ITEM (ID, NOME, VALOR, DATA) VALUES (:id, :nome, :valor, :data)"_s);
    db::Param& id = q.ParamByName(u"id"_s);
    db::Param& nome = q.ParamByName(u"nome"_s);
    db::Param& valor = q.ParamByName(u"valor"_s);
    db::Param& data = q.ParamByName(u"data"_s);
    for (auto _ : state) {
        state.PauseTiming();
        clearItems();
        state.ResumeTiming();
        fx->database.StartTransaction();
        for (int i = 1; i <= kStatements; ++i) {
            id.setAsInteger(i);
            nome.setAsString(u"Item %1"_s.arg(i));
            valor.setAsFloat(i * 0.5);
            data.setAsDateTime(kDay);
            q.ExecSQL();
        }
        fx->database.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// Each ID means a full Open, walk and Close on the same Query; fields are read by position, so
// name lookup stays out of the figure.
void BM_Select_Query(benchmark::State& state)
{
    db::Query q(fx->database);
    q.SQL().setText(u"SELECT NOME, VALOR, DATA FROM BENCH_WALK WHERE ID = :id"_s);
    db::Param& id = q.ParamByName(u"id"_s);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= kStatements; ++i) {
            id.setAsInteger(i);
            q.Open();
            for (; !q.Eof(); q.Next())
                sum += q.Fields(1).AsFloat() + q.Fields(2).AsFloat() + double(q.Fields(0).AsString().size());
            q.Close();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kStatements);
}

// ---- (b) opening and walking a large result ------------------------------

const char* kWalkSql = "SELECT ID, NOME, VALOR, DATA FROM ";

// Called every 1024 rows while walking (the memory probe); nothing when timing.
using Probe = void (*)();
// Timed walks call this at the same points where the memory walks call heapProbe, so both run the
// same loop.
void noProbe() {}

// The probe runs after rows 1024, 2048 and so on, 97 times for 100,000 rows, and once more at the
// end. Returning the sum gives the caller a value to keep, so the reads cannot be optimised away.
double walkRaw(Probe probe)
{
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(fx->raw, (kWalkSql + fx->walkTable + " ORDER BY ID").c_str(), -1, &st, nullptr), "prepare");
    double sum = 0;
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sum += double(sqlite3_column_int64(st, 0)) + sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3) +
               double(nome.size());
        if ((++n & 1023) == 0)
            probe();
    }
    // Sampled before the statement is finalized, so what it still holds is counted.
    probe();
    sqlite3_finalize(st);
    return sum;
}

double walkConnection(Probe probe)
{
    auto cursor = fx->conn->openCursor(QString::fromLatin1(kWalkSql) + u"BENCH_WALK ORDER BY ID"_s, {});
    std::vector<rtl::Variant> row;
    double sum = 0;
    int n = 0;
    while (cursor->next(row)) {
        sum += double(row[0].toInt64()) + row[2].toDouble() + row[3].toDateTime() + double(row[1].toString().size());
        if ((++n & 1023) == 0)
            probe();
    }
    probe();
    return sum;
}

// The four fields are looked up once, before the loop; each reference then gives the value of
// whatever row Next has reached.
double walkQuery(Probe probe)
{
    db::Query q(fx->database);
    q.SQL().setText(QString::fromLatin1(kWalkSql) + u"BENCH_WALK ORDER BY ID"_s);
    q.Open();
    // A sample straight after Open catches memory taken before the walk starts, which might be
    // gone by row 1024.
    probe();
    db::Field& id = q.FieldByName(u"ID"_s);
    db::Field& nome = q.FieldByName(u"NOME"_s);
    db::Field& valor = q.FieldByName(u"VALOR"_s);
    db::Field& data = q.FieldByName(u"DATA"_s);
    double sum = 0;
    int n = 0;
    for (; !q.Eof(); q.Next()) {
        sum += id.AsFloat() + valor.AsFloat() + data.AsFloat() + double(nome.AsString().size());
        if ((++n & 1023) == 0)
            probe();
    }
    probe();
    q.Close();
    return sum;
}

void BM_Walk_Raw(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkRaw(noProbe));
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}

void BM_Walk_Connection(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkConnection(noProbe));
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}

void BM_Walk_Query(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkQuery(noProbe));
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}

// ---- (c) what the payment writers do per item ---------------------------
// Every row formats an amount and a date through TO_CHAR masks, and reads its
// fields by name (the writers look fields up by name on every item).

void BM_Masks_ToChar(benchmark::State& state)
{
    // The last mask turns ID 7 into 000000007. Summing the lengths forces every formatted text to
    // be read as a string.
    const QString sql = u"SELECT TO_CHAR(VALOR, 'FM999999990D00'), TO_CHAR(DATA, 'DD/MM/YYYY'), "
                                       "TO_CHAR(ID, 'FM000000000') FROM BENCH_WALK WHERE ID <= 20000 ORDER BY ID"_s;
    for (auto _ : state) {
        auto cursor = fx->conn->openCursor(sql, {});
        std::vector<rtl::Variant> row;
        qsizetype n = 0;
        while (cursor->next(row)) n += row[0].toString().size() + row[1].toString().size() + row[2].toString().size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}

// Each row makes four lookups among sixteen columns: three go to the later copies, and one asks
// for "id" where the column is ID, so the match has to ignore case.
void BM_FieldByName_Walk(benchmark::State& state)
{
    db::Query q(fx->database);
    q.SQL().setText(u"SELECT ID, NOME, VALOR, DATA, ID ID2, NOME NOME2, VALOR VALOR2, DATA DATA2, ID ID3, "
                                   "NOME NOME3, VALOR VALOR3, DATA DATA3, ID ID4, NOME NOME4, VALOR VALOR4, DATA DATA4 "
                                   "FROM BENCH_WALK WHERE ID <= 20000 ORDER BY ID"_s);
    // Opened once, outside the timed loop; every iteration goes back with First, so the query must
    // allow repeated walks.
    q.Open();
    for (auto _ : state) {
        double sum = 0;
        for (q.First(); !q.Eof(); q.Next())
            sum += q.FieldByName(u"VALOR4"_s).AsFloat() + q.FieldByName(u"DATA3"_s).AsFloat()
                   + double(q.FieldByName(u"NOME4"_s).AsString().size()) + q.FieldByName(u"id"_s).AsFloat();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}

// Receives the times of the repetitions; an empty list gives 0, as there would be no element to
// dereference.
double fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// RatioReporter looks for the name "min", so the two must change together. The unit matters as
// well: main converts the times to nanoseconds taking them to be in ms.
void configure(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ComputeStatistics("min", fastest)->DisplayAggregatesOnly();
}

// The function names double as keys: main asks for them as strings, so a benchmark renamed only
// here loses its ratio line.
BENCHMARK(BM_Insert_Raw)->Apply(configure);
BENCHMARK(BM_Insert_Connection)->Apply(configure);
BENCHMARK(BM_Select_Raw)->Apply(configure);
BENCHMARK(BM_Select_Connection)->Apply(configure);
BENCHMARK(BM_Insert_Query)->Apply(configure);
BENCHMARK(BM_Select_Query)->Apply(configure);
BENCHMARK(BM_Walk_Raw)->Apply(configure);
BENCHMARK(BM_Walk_Connection)->Apply(configure);
BENCHMARK(BM_Walk_Query)->Apply(configure);
BENCHMARK(BM_Masks_ToChar)->Apply(configure);
BENCHMARK(BM_FieldByName_Walk)->Apply(configure);

// ---- peak memory of a walk ------------------------------------------------

// Heap in use (small blocks and mmapped ones), sampled while walking.
size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Global because a Probe is a bare function pointer and cannot carry state; peakPerRow sets it
// back before each walk.
size_t heapPeak = 0;
void heapProbe() { heapPeak = std::max(heapPeak, heapInUse()); }

// The field is given without its colon. From "VmRSS:   5120 kB" stol skips the blanks and stops at
// the unit, giving 5120; -1 means there was no such line.
long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

struct Peak {
    double heapPerRow = 0;   // bytes of heap above the start, at the peak, per row
    double rssPerRow = 0;    // resident set high-water mark above the start, per row
};

// The resident high-water mark is reset first (Linux: "5" into clear_refs);
// it only sees memory the process had to take anew, the heap probe sees all.
Peak peakPerRow(double (*walk)(Probe))
{
    // Hands free heap back to the system, so that the walk has to take pages anew and the resident
    // mark can show them.
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const long rssBefore = statusKb("VmRSS");
    const size_t heapBefore = heapInUse();
    // Starting from heapBefore keeps the unsigned subtraction below from going under zero, as the
    // probe only ever raises the peak.
    heapPeak = heapBefore;
    benchmark::DoNotOptimize(walk(heapProbe));
    const long hwm = statusKb("VmHWM");
    Peak p;
    // A peak 8,000,000 bytes above the start gives 80 bytes per row.
    p.heapPerRow = double(heapPeak - heapBefore) / kWalkRows;
    // rssPerRow stays 0 when /proc gave no figure. Both readings are in KiB: a rise of 1,000 gives
    // 10.24 bytes per row.
    if (rssBefore >= 0 && hwm >= 0)
        p.rssPerRow = double(hwm - rssBefore) * 1024.0 / kWalkRows;
    return p;
}

// Keeps each benchmark's fastest run for the ratios (its first run until the
// minimum over the repetitions arrives).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // function_name is the bare name, without suffixes such as the repetition count, so it matches
    // the strings main looks up. A single run is stored only while the name has no entry, whereas
    // the "min" aggregate replaces what is there.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                times[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !times.count(name))
                times[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Prints nothing when either side has no time, as when a command-line filter left it out. With a
// target of 1.3, 24 ms against 20 ms prints 1.20x and "met"; a target of 0 prints the ratio alone.
void printRatio(const RatioReporter& rep, const char* label, const char* layer, const char* raw, double target)
{
    const auto l = rep.times.find(layer);
    const auto r = rep.times.find(raw);
    if (l == rep.times.end() || r == rep.times.end() || r->second <= 0)
        return;
    const double ratio = l->second / r->second;
    std::printf("%-34s %6.2fx", label, ratio);
    if (target > 0)
        std::printf("   (target <= %.2fx: %s)", target, ratio <= target ? "met" : "NOT met");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // Initialize takes its own flags out of argv, so whatever remains is unknown and ends the
    // program before the costly set-up.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        setUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 1;
    }

    RatioReporter reporter;
    // Timing comes first and without heap sampling; the memory walks below are separate runs, so
    // they do not disturb these figures.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nLayer / raw SQLite (same file, same statements; fastest of each benchmark's runs)\n");
    printRatio(reporter, "10,000 inserts, db::Connection", "BM_Insert_Connection", "BM_Insert_Raw", 1.3);
    printRatio(reporter, "10,000 inserts, db::Query", "BM_Insert_Query", "BM_Insert_Raw", 1.3);
    printRatio(reporter, "10,000 selects, db::Connection", "BM_Select_Connection", "BM_Select_Raw", 1.3);
    printRatio(reporter, "10,000 selects, db::Query", "BM_Select_Query", "BM_Select_Raw", 1.3);
    printRatio(reporter, "100,000-row walk, db::Connection", "BM_Walk_Connection", "BM_Walk_Raw", 0);
    printRatio(reporter, "100,000-row walk, db::Query", "BM_Walk_Query", "BM_Walk_Raw", 0);

    std::printf("\nA 100,000-row walk, per row       time      peak heap   peak RSS\n");
    const struct { const char* label; const char* bench; double (*walk)(Probe); } walks[] = {
        {"raw sqlite3_step", "BM_Walk_Raw", walkRaw},
        {"db::Connection cursor", "BM_Walk_Connection", walkConnection},
        {"db::Query Open + Next", "BM_Walk_Query", walkQuery},
    };
    for (const auto& w : walks) {
        const auto t = reporter.times.find(w.bench);
        // 20 ms for the walk is 20 * 1e6 / 100000 = 200 ns per row; -1 marks a walk that was not
        // timed.
        const double nsPerRow = t == reporter.times.end() ? -1 : t->second * 1e6 / kWalkRows;   // times are in ms
        const Peak p = peakPerRow(w.walk);
        std::printf("%-30s %7.0f ns %8.1f B %8.1f B\n", w.label, nsPerRow, p.heapPerRow, p.rssPerRow);
    }

    // The fixture holds this connection as a plain pointer and does not close it, so it is closed
    // here, before delete removes the folder with the file.
    sqlite3_close(fx->raw);
    fx->conn.reset();
    delete fx;
    benchmark::Shutdown();
    return 0;
}
