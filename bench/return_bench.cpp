// The Itaú return reader (CNAB 240: header, lot header, segment A details,
// trailers) on files of 10,000, 100,000 and 1,000,000 lines
// (RETURN_BENCH_LINES=n,m,... sets others), each detail looked up among
// 1,000 payment items of the embedded database (RETURN_BENCH_ITEMS=n sets
// another number: as many items as lines gives every detail an item of its
// own; with fewer, an item met again is looked up once per reading and its
// later rows are shown as repeated), the rows left in the host's return
// window (its grid and detail included), as the library runs it.
// Reported per size: the reader's lines per second, a plain line-by-line
// read of the same file (the floor), and how the time grows from size to
// size (target: linear, 1M within 12x of 100k).
//
// With the npm peer installed (bench/peer/instala.sh; CNAB_PEER_DIR names
// its folder) the same files are read by it with its layouts parsed once:
// its own time against ours (target: ours no slower at 100k and 1M), and
// end to end, `node` against `erp-host run cashpatch
// ex_processar_retorno_itau --file F`, both printing the rows (target:
// within 2x).

#include "Comum.h"
#include "contract/U_Processar_Retorno.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "finance/returns/Retorno.h"
#include "finance/returns/U_Processar_Retorno.h"
#include "hostdb/HostDb.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using bench::Relogio;
const int kItens = [] {
    const int n = qEnvironmentVariableIntValue("RETURN_BENCH_ITEMS");
    return n > 0 ? n : 1000;
}();

QByteArray linha(char tipo, char segmento = ' ')
{
    QByteArray l(240, ' ');
    l.replace(0, 8, QByteArray("3410001") + tipo);
    l[13] = segmento;
    return l;
}

// The database with the items, and one return file per size.
struct Ambiente {
    QTemporaryDir dir;
    QString banco = QDir(dir.path()).filePath(u"host.db"_s);
    std::shared_ptr<db::Connection> conn;
    std::map<int, QString> arquivos;

    Ambiente()
    {
        conn = hostdb::createDatabase(banco);
        db::BindList b;
        conn->execute(u"INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
                      "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO) VALUES (1, 1, 1, 1, 'E')"_s,
                      b);
        conn->startTransaction();
        for (int i = 1; i <= kItens; ++i)
            conn->execute(u"INSERT INTO ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
                          "SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, "
                          "VALOR_BRUTO) VALUES (%1, 1, 'D', %1, %1, 100)"_s.arg(i),
                          b);
        conn->commit();
    }

    const QString& arquivo(int linhas)
    {
        QString& a = arquivos[linhas];
        if (!a.isEmpty()) return a;
        a = QDir(dir.path()).filePath(u"retorno%1.ret"_s.arg(linhas));
        QFile out(a);
        out.open(QIODevice::WriteOnly);
        out.write(linha('0') + "\r\n");
        QByteArray lote = linha('1');
        lote.replace(11, 2, "03");
        out.write(lote + "\r\n");
        QByteArray bloco;
        for (int i = 0; i < linhas - 4; ++i) {
            QByteArray d = linha('3', 'A');
            d.replace(20, 3, "237");
            d.replace(23, 5, "01234");
            d.replace(43, 30, QByteArray("FORNECEDOR " + QByteArray::number(i)).leftJustified(30, ' '));
            d.replace(73, 20, QByteArray::number(i % kItens + 1).leftJustified(20, ' '));
            d.replace(93, 8, "10032025");
            d.replace(119, 15, QByteArray::number(12345 + i).rightJustified(15, '0'));
            d.replace(154, 8, "17032025");
            d.replace(162, 15, QByteArray::number(12345 + i).rightJustified(15, '0'));
            d.replace(230, 2, i % 10 ? "00" : "BD");
            bloco += d + "\r\n";
            if (bloco.size() > (1 << 20)) {
                out.write(bloco);
                bloco.clear();
            }
        }
        out.write(bloco);
        out.write(linha('5') + "\r\n" + linha('9') + "\r\n");
        return a;
    }
};

Ambiente* ambiente = nullptr;

// Fastest run of each measure, in ms, by size.
std::map<std::string, std::map<int, double>> melhores;
void guarda(const char* medida, int linhas, double ms)
{
    double& m = melhores[medida][linhas];
    if (m == 0 || ms < m) m = ms;
}
using bench::ms;

void BM_LeitorItau(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& arquivo = ambiente->arquivo(n);
    for (auto _ : state) {
        db::Session sessaoHost;
        db::Database hostBanco(&sessaoHost, u"HOST"_s);
        hostBanco.adopt(ambiente->conn);
        db::Session sessaoLib;
        db::Database dataBase(&sessaoLib, u"Data_Base"_s);
        dataBase.adopt(ambiente->conn);
        vcl::Application app(u"bench"_s);
        vcl::testing::installTestSeams(app);
        auto* janela = new TF_Processar_Retorno(&app, hostBanco);
        janela->Edit2->SetText(arquivo);
        TF_Processar_Retorno* variavel = janela;
        const auto inicio = Relogio::now();
        retorno::ProcessarRetorno(retorno::ProcessarRetornoItau, &variavel, dataBase, app);
        const double t = ms(Relogio::now() - inicio);
        state.SetIterationTime(t / 1000.0);
        guarda("leitor", n, t);
        if (janela->Q_Retorno.RecordCount() != n - 4) state.SkipWithError("linhas a menos no resultado");
        delete janela;
    }
    state.counters["linhas/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LeituraSimples(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& arquivo = ambiente->arquivo(n);
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        int lidas = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine();
            benchmark::DoNotOptimize(l.data());
            ++lidas;
        }
        const double t = ms(Relogio::now() - inicio);
        state.SetIterationTime(t / 1000.0);
        guarda("leitura simples", n, t);
        if (lidas != n) state.SkipWithError("o arquivo não tem as linhas esperadas");
    }
}

using bench::erpHost;
using bench::pastaPar;
using bench::roda;
using bench::scriptPar;

void BM_ErpHostPontaAPonta(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& arquivo = ambiente->arquivo(n);
    for (auto _ : state) {
        const double t = roda(erpHost(), {u"run"_s, u"cashpatch"_s, u"ex_processar_retorno_itau"_s, u"--file"_s,
                                          arquivo, u"--db"_s, ambiente->banco});
        if (t < 0) {
            state.SkipWithError("erp-host falhou");
            break;
        }
        state.SetIterationTime(t / 1000.0);
        guarda("erp-host ponta a ponta", n, t);
    }
}

void BM_ParNpm(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString& arquivo = ambiente->arquivo(n);
    for (auto _ : state) {
        QByteArray erros;
        const double t = roda(u"node"_s, {scriptPar(), u"ler"_s, arquivo}, &erros);
        if (t < 0) {
            state.SkipWithError("o par npm falhou");
            break;
        }
        state.SetIterationTime(t / 1000.0);
        guarda("par npm ponta a ponta", n, t);
        const QJsonObject o = QJsonDocument::fromJson(erros.trimmed().split('\n').last()).object();
        guarda("par npm", n, o.value(u"ms"_s).toDouble());
    }
}

double de(const char* medida, int n)
{
    const auto m = melhores.find(medida);
    if (m == melhores.end()) return 0;
    const auto v = m->second.find(n);
    return v == m->second.end() ? 0 : v->second;
}

void relatorio(const std::vector<int>& t)
{
    std::printf("\nItaú return, fastest runs\n");
    std::printf("%10s %12s %12s %10s %12s %12s %12s %10s\n", "linhas", "leitor ms", "linhas/s", "/simples",
                "par npm ms", "leitor/par", "host e2e ms", "e2e/par");
    for (int n : t) {
        const double l = de("leitor", n), s = de("leitura simples", n), p = de("par npm", n);
        const double h = de("erp-host ponta a ponta", n), pe = de("par npm ponta a ponta", n);
        std::printf("%10d %12.1f %12.0f %10.1f %12.1f %12.2f %12.1f %10.2f\n", n, l, l > 0 ? n / l * 1000 : 0,
                    s > 0 ? l / s : 0, p, p > 0 ? l / p : 0, h, pe > 0 ? h / pe : 0);
    }
    for (size_t i = 1; i < t.size(); ++i) {
        const double a = de("leitor", t[i - 1]), b = de("leitor", t[i]);
        if (a > 0 && b > 0)
            std::printf("%d -> %d linhas (%.0fx): %.2fx the time\n", t[i - 1], t[i], double(t[i]) / t[i - 1], b / a);
    }
    std::printf("targets: 1M within 12x of 100k; leitor/par <= 1 at 100k and 1M; e2e/par <= 2\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Ambiente a;
    ambiente = &a;
    const std::vector<int> t = bench::tamanhos("RETURN_BENCH_LINES", "10000,100000,1000000");
    const bool par = !pastaPar().isEmpty();
    if (!par) std::printf("CNAB_PEER_DIR not set: no comparison with the npm peer (bench/peer/instala.sh)\n");
    for (int n : t) {
        const int vezes = n >= 1000000 ? 1 : 3;
        benchmark::RegisterBenchmark("BM_LeitorItau", BM_LeitorItau)->Arg(n)->UseManualTime()
            ->Unit(benchmark::kMillisecond)->Iterations(vezes);
        benchmark::RegisterBenchmark("BM_LeituraSimples", BM_LeituraSimples)->Arg(n)->UseManualTime()
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("BM_ErpHostPontaAPonta", BM_ErpHostPontaAPonta)->Arg(n)->UseManualTime()
            ->Unit(benchmark::kMillisecond)->Iterations(vezes);
        if (par)
            benchmark::RegisterBenchmark("BM_ParNpm", BM_ParNpm)->Arg(n)->UseManualTime()
                ->Unit(benchmark::kMillisecond)->Iterations(vezes);
    }
    benchmark::RunSpecifiedBenchmarks();
    relatorio(t);
    benchmark::Shutdown();
    ambiente = nullptr;
    return 0;
}
