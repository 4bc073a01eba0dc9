// Reading a bank return of 100,000 lines (a generic CNAB 240 file: header,
// lot header, segment A details, trailers) with the generic reader on the
// embedded database, each detail looked up among 1,000 payment items, the
// rows left in the result's cache. Reported in one run: lines per second of
// the reader, and of a plain line-by-line read of the same file, and their
// ratio.

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/UpdateSQL.h"
#include "finance/returns/Retorno.h"
#include "hostdb/HostDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLinhas = 100000;
constexpr int kItens = 1000;

QByteArray linha(char tipo, char segmento = ' ')
{
    QByteArray l(240, ' ');
    l.replace(0, 8, QByteArray("0010001") + tipo);
    l[13] = segmento;
    return l;
}

struct Ambiente {
    QTemporaryDir dir;
    QString arquivo = QDir(dir.path()).filePath(u"retorno.ret"_s);
    std::shared_ptr<db::Connection> conn;
    db::Session sessao;
    db::Database dataBase{&sessao, u"Data_Base"_s};

    Ambiente()
    {
        conn = hostdb::createDatabase(QDir(dir.path()).filePath(u"host.db"_s));
        dataBase.adopt(conn);
        db::BindList b;
        conn->execute(u"INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, "
                                     "CODIGO_EMPRESA, SEQUENCIAL_CONTA_CORRENTE, SITUACAO) VALUES (1, 1, 1, 1, 'E')"_s,
                      b);
        conn->startTransaction();
        for (int i = 1; i <= kItens; ++i)
            conn->execute(u"INSERT INTO ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
                                         "SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, VALOR_BRUTO) "
                                         "VALUES (%1, 1, 'D', %1, 100)"_s.arg(i),
                          b);
        conn->commit();

        QByteArray f;
        f += linha('0') + "\r\n";
        QByteArray lote = linha('1');
        lote.replace(11, 2, "03");
        f += lote + "\r\n";
        for (int i = 0; i < kLinhas - 4; ++i) {
            QByteArray a = linha('3', 'A');
            a.replace(20, 3, "237");
            a.replace(43, 30, QByteArray("FORNECEDOR").leftJustified(30, ' '));
            a.replace(73, 20, QByteArray("D" + QByteArray::number(i % kItens + 1)).leftJustified(20, ' '));
            a.replace(93, 8, "10032025");
            a.replace(154, 8, "17032025");
            a.replace(162, 15, QByteArray::number(12345 + i).rightJustified(15, '0'));
            a.replace(230, 2, "00");
            f += a + "\r\n";
        }
        f += linha('5') + "\r\n" + linha('9') + "\r\n";
        QFile out(arquivo);
        out.open(QIODevice::WriteOnly);
        out.write(f);
    }
};

Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

// The window's members the reader reaches, without a window.
class Tela : public retorno::TelaRetorno {
public:
    Tela(db::Database& d, const QString& arquivo) : q(d), localiza(d), arquivo_(arquivo)
    {
        q.SQL().setLines({"SELECT TO_NUMBER(NULL) ID, '                          ' SITUACAO,",
                          "       '                          ' NUMERO_TITULO, '                          ' CGC,",
                          "       '                          ' FORNECEDOR, TO_NUMBER(NULL) BANCO,",
                          "       '                          ' AGENCIA, '                          ' DIGITO_AGENCIA,",
                          "       TO_NUMBER(NULL) CONTA_CORRENTE, '                          ' DIGITO_CONTA_CORRENTE,",
                          "       '                                                   ' CAMPO_TOTAL,",
                          "       '                          ' NUMERO_PAGAMENTO, TO_NUMBER(NULL) VALOR_DOCUMENTO,",
                          "       TO_NUMBER(NULL) VALOR_PAGAMENTO, TO_NUMBER(NULL) TIPO_DOCUMENTO,",
                          "       TO_NUMBER(NULL) FORMA_PAGAMENTO, TO_DATE(NULL) DATA_VENCIMENTO, TO_DATE(NULL) DATA_PAGAMENTO,",
                          "       '                          ' IR1, '                          ' IR2,",
                          "       '                          ' IR3, '                          ' IR4,",
                          "       '                          ' IR5, ' ' TIPO, TO_NUMBER(NULL) CODIGO_BANCO,",
                          "       TO_NUMBER(NULL) ID_TITULO_PAGAR_MODALIDADE, 0 PROCESSAR, 0 AGENDAMENTO",
                          "  FROM DUAL"});
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
    }
    QString arquivo() override { return arquivo_; }
    db::Query& retorno() override { return q; }
    void legenda(const QString&) override {}
    void processa(bool) override {}
    int tipoRetorno() override { return tipo; }
    void defineTipoRetorno(int t) override { tipo = t; }
    db::Query& localizaPagamento() override { return localiza; }
    void aviso(const QString&) override {}

    db::Query q;
    db::UpdateSQL upd;
    db::Query localiza;
    int tipo = 0;

private:
    QString arquivo_;
};

void BM_LeitorCnab240(benchmark::State& state)
{
    Ambiente& a = ambiente();
    int linhas = 0;
    for (auto _ : state) {
        Tela tela(a.dataBase, a.arquivo);
        retorno::ProcessarRetornoCNAB(tela, a.dataBase);
        linhas = kLinhas;
        if (tela.q.RecordCount() != kLinhas - 4) state.SkipWithError("linhas a menos no resultado");
    }
    state.counters["linhas/s"] = benchmark::Counter(double(linhas) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_LeituraSimplesLinhaALinha(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        QFile f(a.arquivo);
        f.open(QIODevice::ReadOnly);
        int n = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine();
            benchmark::DoNotOptimize(l.data());
            ++n;
        }
        if (n != kLinhas) state.SkipWithError("o arquivo não tem as linhas esperadas");
    }
    state.counters["linhas/s"] = benchmark::Counter(double(kLinhas) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LeitorCnab240)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LeituraSimplesLinhaALinha)->Unit(benchmark::kMillisecond);

// Prints the ratio of the two rates after the run.
class Relatorio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto it = r.counters.find("linhas/s");
            if (it == r.counters.end()) continue;
            if (r.benchmark_name().find("Leitor") != std::string::npos) leitor_ = it->second.value;
            else simples_ = it->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (leitor_ > 0 && simples_ > 0)
            std::printf("leitor: %.0f linhas/s; leitura simples: %.0f linhas/s; leitor / simples = %.4f\n", leitor_,
                        simples_, leitor_ / simples_);
    }

private:
    double leitor_ = 0;
    double simples_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
