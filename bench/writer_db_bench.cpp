// The CNAB 240 writer end to end on both databases: one payment of 10,000
// items (WRITER_BENCH_ITEMS=n sets another count) sent by `erp-host run
// cashpatch ex_gera_pagamento_eletronico_cnab240 --payment 2`, on the
// embedded database (a file) and on PostgreSQL (a throwaway cluster,
// scripts/pg-cluster). Runs alternate between the two databases so that the
// machine's load falls on both alike; printed: each run, then the median and
// fastest time of each database and their ratio (server / embedded).

#include "Comum.h"
#include "PagamentoItens.h"
#include "hostdb/HostDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Banco {
    const char* nome;
    QString endereco;
    QString pasta;
    std::shared_ptr<db::Connection> conexao;
    std::vector<double> tempos;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ready with the demo and the payment, timed by its own clock.
void prepara(Banco& b, int itens)
{
    const auto inicio = bench::Relogio::now();
    QDir().mkpath(b.pasta);
    b.conexao = hostdb::openDatabase(b.endereco, {{u"USER NAME"_s, u"DEMO"_s}});
    hostdb::loadDemoData(*b.conexao);
    bench::criaPagamento(*b.conexao, b.pasta, itens);
    std::printf("%s: database ready in %.0f ms\n", b.nome, bench::ms(bench::Relogio::now() - inicio));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<int> tamanhos = bench::tamanhos("WRITER_BENCH_ITEMS", "10000");
    const int itens = tamanhos.front();
    const int vezes = 7;
    QTemporaryDir dir(QDir::tempPath() + u"/erp-writer-bench-XXXXXX"_s);
    QTemporaryDir clusterDir;   // straight under the temp folder: the cluster's own user must reach it
    const QString cluster = clusterDir.path();
    QProcess p;
    p.start(QStringLiteral(ERP_SOURCE_DIR "/scripts/pg-cluster"), {u"start"_s, cluster, u"writer"_s});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "pg-cluster start falhou: %s\n", p.readAllStandardError().constData());
        return 1;
    }
    Banco bancos[] = {{"SQLite", dir.filePath(u"host.db"_s), dir.filePath(u"sqlite"_s), {}, {}},
                      {"PostgreSQL", QString::fromUtf8(p.readAllStandardOutput()).trimmed(), dir.filePath(u"pgout"_s), {}, {}}};
    int falhas = 0;
    try {
        for (Banco& b : bancos) prepara(b, itens);
        const QString host = bench::erpHost();
        for (int i = 0; i < vezes && !falhas; ++i) {
            for (Banco& b : bancos) {
                bench::reabrePagamento(*b.conexao, b.pasta);
                const double t = bench::roda(host, {u"run"_s, u"cashpatch"_s, u"ex_gera_pagamento_eletronico_cnab240"_s,
                                                    u"--payment"_s, u"2"_s, u"--db"_s, b.endereco});
                if (t < 0 || QDir(b.pasta).entryList({u"*.REM"_s}, QDir::Files).size() != 1) {
                    std::fprintf(stderr, "%s: the remittance was not written\n", b.nome);
                    ++falhas;
                    break;
                }
                b.tempos.push_back(t);
                std::printf("run %d, %-10s %8.1f ms\n", i + 1, b.nome, t);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ++falhas;
    }
    for (Banco& b : bancos) b.conexao.reset();
    QProcess::execute(QStringLiteral(ERP_SOURCE_DIR "/scripts/pg-cluster"), {u"stop"_s, cluster});
    if (falhas) return 1;
    std::printf("\nwriter, %d items, %d runs each (erp-host end to end):\n", itens, vezes);
    for (const Banco& b : bancos)
        std::printf("  %-10s median %8.1f ms, fastest %8.1f ms\n", b.nome, mediana(b.tempos),
                    *std::min_element(b.tempos.begin(), b.tempos.end()));
    std::printf("  PostgreSQL / SQLite: median %.2f, fastest %.2f\n", mediana(bancos[1].tempos) / mediana(bancos[0].tempos),
                *std::min_element(bancos[1].tempos.begin(), bancos[1].tempos.end())
                    / *std::min_element(bancos[0].tempos.begin(), bancos[0].tempos.end()));
    return 0;
}
