// One electronic payment of 10,000 and one of 100,000 items
// (PAYMENT_BENCH_ITEMS=n,m sets others) through the generic CNAB 240
// writer on the embedded database (a file), as the host would run it:
// validation, batches, writing, re-read check, registration. Reported:
//  - items per second;
//  - the share of the run spent in the database (statements and row
//    fetching, timed on the session the host hands over) against
//    formatting and writing;
//  - the peak memory the run adds to the process, per item;
//  - the items statement alone, opened once and walked (the floor for a
//    writer that reads through SQL);
//  - the same records' bytes written with a plain buffered write, in the
//    same run, and the ratios writer / plain write and writer / (statement
//    + plain write), of the means and of the fastest runs (target 1.5 or
//    less at every size; under 1 KB per item);
//  - end to end, `erp-host run cashpatch ex_gera_pagamento_eletronico_cnab240
//    --payment 2` against the npm peer writing the same number of detail
//    segments (bench/peer/instala.sh; CNAB_PEER_DIR names its folder):
//    target at least 2x faster at 100,000 items.
// Under callgrind, count the writer (pagfor::GeraPagamentoEletronicoCNAB),
// percorreItens and escreveSimples per call, e.g.
//   PAYMENT_BENCH_ITEMS=2000 valgrind --tool=callgrind build/bin/payment_bench

#include "Comum.h"
#include "PagamentoItens.h"
#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "vcl/Application.h"
#include "vcl/Testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The items of the payment being measured (PAYMENT_BENCH_ITEMS sets the
// counts; a small one under callgrind).
int kItens = 10000;
using Relogio = std::chrono::steady_clock;

// The fastest run of each side, in ms: on a loaded machine the ratio of the
// means swings with the load, the ratio of the best runs much less.
double melhorEscritor = 0, melhorConsulta = 0, melhorSimples = 0;
void guardaMelhor(double& melhor, Relogio::duration d)
{
    const double ms = std::chrono::duration<double, std::milli>(d).count();
    if (melhor == 0 || ms < melhor) melhor = ms;
}

// The host's session with a stopwatch around every call into the engine.
class SessaoCronometrada : public db::Connection {
public:
    explicit SessaoCronometrada(std::shared_ptr<db::Connection> c) : c_(std::move(c)) {}

    struct Medida {
        explicit Medida(int64_t& total) : total_(total), inicio_(Relogio::now()) {}
        ~Medida() { total_ += (Relogio::now() - inicio_).count(); }
        int64_t& total_;
        Relogio::time_point inicio_;
    };

    class Cursor : public db::Cursor {
    public:
        Cursor(std::unique_ptr<db::Cursor> c, int64_t& total) : c_(std::move(c)), total_(total) {}
        const std::vector<db::Column>& columns() const override { return c_->columns(); }
        bool next(std::vector<rtl::Variant>& row) override
        {
            Medida m(total_);
            return c_->next(row);
        }
        bool nextRecord(db::RecordWriter& out) override
        {
            Medida m(total_);
            return c_->nextRecord(out);
        }

    private:
        std::unique_ptr<db::Cursor> c_;
        int64_t& total_;
    };

    std::unique_ptr<db::Cursor> openCursor(const QString& sql, const db::BindList& params) override
    {
        Medida m(ns);
        return std::make_unique<Cursor>(c_->openCursor(sql, params), ns);
    }
    int64_t execute(const QString& sql, db::BindList& params) override
    {
        Medida m(ns);
        return c_->execute(sql, params);
    }
    bool inTransaction() const override { return c_->inTransaction(); }
    void startTransaction() override { c_->startTransaction(); }
    void commit() override { Medida m(ns); c_->commit(); }
    void rollback() override { Medida m(ns); c_->rollback(); }
    QString driverName() const override { return c_->driverName(); }

    int64_t ns = 0;

private:
    std::shared_ptr<db::Connection> c_;
};

struct Cenario {
    QTemporaryDir dir;
    QString pasta;
    std::shared_ptr<db::Connection> bruta;
    std::shared_ptr<SessaoCronometrada> sessao;
    db::Session hostSessao;
    db::Database hostBanco{&hostSessao, u"HOST"_s};
    db::Session libSessao;
    db::Database dataBase{&libSessao, u"Data_Base"_s};
    vcl::Application app{u"bench"_s};
    TF_Enviar_Pagamento_Banco* janela = nullptr;
    TF_Enviar_Pagamento_Banco_Senha* senha = nullptr;
    std::unique_ptr<pagfor::ContextoRemessa> ctx;

    Cenario()
    {
        pasta = QDir(dir.path()).filePath(u"remessa"_s);
        QDir().mkpath(pasta);
        bruta = hostdb::createDatabase(QDir(dir.path()).filePath(u"host.db"_s));
        hostdb::loadDemoData(*bruta);
        bench::criaPagamento(*bruta, pasta, kItens);

        sessao = std::make_shared<SessaoCronometrada>(bruta);
        hostBanco.adopt(sessao);
        dataBase.adopt(sessao);
        vcl::testing::installTestSeams(app);
        janela = new TF_Enviar_Pagamento_Banco(&app, hostBanco);
        senha = new TF_Enviar_Pagamento_Banco_Senha(&app, hostBanco);
        ctx = std::make_unique<pagfor::ContextoRemessa>(libSessao, app);
        ctx->relogio = [] { return rtl::EncodeDateTime(2025, 3, 17, 8, 0, 0, 0); };
    }

    // Back to an approved payment and an empty folder.
    void reinicia() { bench::reabrePagamento(*bruta, pasta); }

    QString arquivo() const
    {
        const QStringList f = QDir(pasta).entryList({u"*.REM"_s}, QDir::Files);
        return f.size() == 1 ? QDir(pasta).filePath(f.front()) : QString();
    }
};

Cenario* cenario = nullptr;
QByteArray bytesGerados;

void BM_GeneratePayment(benchmark::State& state)
{
    int64_t nsTotal = 0;
    int64_t nsBanco = 0;
    int64_t picoKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cenario->reinicia();
        cenario->janela->AbrePagamento(2);
        cenario->sessao->ns = 0;
        bench::zeraPicoMemoria();
        const int64_t antes = bench::memoriaKiB("VmRSS:");
        state.ResumeTiming();

        const auto inicio = Relogio::now();
        TF_Enviar_Pagamento_Banco* referencia = cenario->janela;
        pagfor::GeraPagamentoEletronicoCNAB(*cenario->ctx, &referencia, cenario->senha);
        nsTotal += (Relogio::now() - inicio).count();
        guardaMelhor(melhorEscritor, Relogio::now() - inicio);
        nsBanco += cenario->sessao->ns;
        picoKiB = std::max(picoKiB, bench::memoriaKiB("VmHWM:") - antes);

        state.PauseTiming();
        if (pagfor::Estado().ErroRemessa != 0 || cenario->arquivo().isEmpty()) {
            state.SkipWithError("the remittance was not written");
            break;
        }
        QFile f(cenario->arquivo());
        f.open(QIODevice::ReadOnly);
        bytesGerados = f.readAll();
        state.ResumeTiming();
    }
    state.counters["items_per_s"] = benchmark::Counter(double(kItens) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["db_share_pct"] = nsTotal ? 100.0 * double(nsBanco) / double(nsTotal) : 0;
    state.counters["lines"] = double(bytesGerados.count('\n'));
    // The peak the run adds to the process, per item.
    state.counters["peak_B_per_item"] = double(picoKiB) * 1024.0 / kItens;
}

// The floor of a writer that reads through SQL: the items statement alone,
// with the payment's parameters, opened once on the same session and
// walked row by row, reading every field of every row.
// One walk (its own function, so a profile counts it by call).
[[gnu::noinline]] int64_t percorreItens()
{
    int64_t campos = 0;
    db::Query q(cenario->libSessao, u"Data_Base"_s);
    q.SQL().setText(cenario->janela->SQL_Arquivo);
    q.ParamByName(u"SEQUENCIAL_PAGAMENTO"_s).setValue(2);
    q.ParamByName(u"DATA_PAGAMENTO"_s).setAsDate(rtl::EncodeDate(2025, 3, 18));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i) campos += q.Fields(i).IsNull() ? 0 : 1;
    q.Close();
    return campos;
}

void BM_ItemsStatementOnce(benchmark::State& state)
{
    int64_t campos = 0;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        campos += percorreItens();
        guardaMelhor(melhorConsulta, Relogio::now() - inicio);
    }
    benchmark::DoNotOptimize(campos);
    state.counters["items_per_s"] = benchmark::Counter(double(kItens) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

// The floor of the writing: the same bytes, line by line, through a buffered stream.
[[gnu::noinline]] bool escreveSimples(const QList<QByteArray>& linhas, const std::string& caminho)
{
    std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
    for (const QByteArray& l : linhas) {
        out.write(l.constData(), l.size());
        out.put('\n');
    }
    out.close();
    return out.good();
}

void BM_PlainBufferedWrite(benchmark::State& state)
{
    if (bytesGerados.isEmpty()) {
        state.SkipWithError("no remittance to copy");
        return;
    }
    QList<QByteArray> linhas = bytesGerados.split('\n');
    linhas.removeLast();
    const std::string caminho = QDir(cenario->dir.path()).filePath(u"plain.txt"_s).toStdString();
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        benchmark::DoNotOptimize(escreveSimples(linhas, caminho));
        guardaMelhor(melhorSimples, Relogio::now() - inicio);
    }
    state.counters["items_per_s"] = benchmark::Counter(double(kItens) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}


// Prints the ratio writer / plain write from the two runs above.
class Relatorio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.benchmark_name().find("GeneratePayment") != std::string::npos) escritor_ = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("PlainBuffered") != std::string::npos) simples_ = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("ItemsStatement") != std::string::npos) consulta_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (escritor_ > 0 && simples_ > 0)
            std::printf("\nwriter / plain buffered write: %.1f (%.1f ms against %.2f ms per %d items)\n",
                        escritor_ / simples_, escritor_, simples_, kItens);
        if (escritor_ > 0 && simples_ > 0 && consulta_ > 0)
            std::printf("writer / (items statement once + plain write), means: %.2f (%.1f ms against %.1f + %.2f ms)\n",
                        escritor_ / (consulta_ + simples_), escritor_, consulta_, simples_);
        if (melhorEscritor > 0 && melhorSimples > 0 && melhorConsulta > 0)
            std::printf("writer / (items statement once + plain write), fastest runs: %.2f (%.1f ms against %.1f + "
                        "%.2f ms; target 1.5 or less)\n",
                        melhorEscritor / (melhorConsulta + melhorSimples), melhorEscritor, melhorConsulta,
                        melhorSimples);
    }

private:
    double escritor_ = 0;
    double simples_ = 0;
    double consulta_ = 0;
};

}  // namespace

namespace {

// The host program against the npm peer, fastest of three runs each.
void pontaAPonta()
{
    int segmentos = 0;
    for (const QByteArray& l : bytesGerados.split('\n'))
        if (l.size() > 7 && l[7] == '3') ++segmentos;
    const QString host = bench::erpHost();
    const QString banco = QDir(cenario->dir.path()).filePath(u"host.db"_s);
    double nosso = 0, par = 0, parProprio = 0;
    for (int i = 0; i < 3; ++i) {
        cenario->reinicia();
        const double t = bench::roda(host, {u"run"_s, u"cashpatch"_s, u"ex_gera_pagamento_eletronico_cnab240"_s,
                                     u"--payment"_s, u"2"_s, u"--db"_s, banco});
        if (t < 0) return;
        if (nosso == 0 || t < nosso) nosso = t;
    }
    if (bench::pastaPar().isEmpty()) {
        std::printf("end to end: erp-host %.1f ms for %d items (CNAB_PEER_DIR not set: no npm peer)\n", nosso, kItens);
        return;
    }
    const QString saida = QDir(cenario->dir.path()).filePath(u"par.rem"_s);
    for (int i = 0; i < 3; ++i) {
        QByteArray erros;
        const double t = bench::roda(u"node"_s, {bench::scriptPar(), u"escrever"_s,
                                         QString::number(segmentos), saida}, &erros);
        if (t < 0) return;
        if (par == 0 || t < par) par = t;
        const double proprio = QJsonDocument::fromJson(erros.trimmed().split('\n').last()).object()
                                   .value(u"ms"_s).toDouble();
        if (parProprio == 0 || proprio < parProprio) parProprio = proprio;
    }
    std::printf("end to end, %d items (%d detail segments): erp-host %.1f ms, npm peer %.1f ms (its own writing "
                "%.1f ms); erp-host / peer = %.2f (target 0.5 or less at 100,000 items)\n",
                kItens, segmentos, nosso, par, parProprio, nosso / par);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int n : bench::tamanhos("PAYMENT_BENCH_ITEMS", "10000,100000")) {
        kItens = n;
        melhorEscritor = melhorConsulta = melhorSimples = 0;
        bytesGerados.clear();
        std::printf("\n==== %d items\n", n);
        Cenario c;
        cenario = &c;
        benchmark::ClearRegisteredBenchmarks();
        const int vezes = n >= 100000 ? 3 : 5;
        benchmark::RegisterBenchmark("BM_GeneratePayment", BM_GeneratePayment)->Arg(n)
            ->Unit(benchmark::kMillisecond)->Iterations(vezes);
        benchmark::RegisterBenchmark("BM_ItemsStatementOnce", BM_ItemsStatementOnce)->Arg(n)
            ->Unit(benchmark::kMillisecond)->Iterations(vezes);
        benchmark::RegisterBenchmark("BM_PlainBufferedWrite", BM_PlainBufferedWrite)->Arg(n)
            ->Unit(benchmark::kMillisecond);
        Relatorio relatorio;
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        pontaAPonta();
        cenario = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
