// The list windows over large tables, as a user opens them: the export
// order list (TF_OrdemVendaExportacao), the credit identification list
// (TF_Identificacao_Credito) and a plain list on the older base
// (TF_EntryGrid2, its grid over every pending credit) on the host's demo database with 100,000 and
// 1,000,000 rows added (LIST_BENCH_ROWS=n,m sets other sizes). Reported per
// size: the time from creating the window to its first page painted, the
// records the list read to show it, and the resident memory the opening
// added. Target: the first page in under 0.5 s at every size, memory that
// follows the rows read, not the table.

#include "Comum.h"
#include "db/Connection.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/legacy/C_EntryGrid2.h"
#include "hostdb/HostDb.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "vcl/Builder.h"
#include "vcl/Testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using bench::Relogio;
// The same constant is stored in the database by Base and exported as ERP_ROLE_PASSWORD by
// Biblioteca, so the two sides cannot drift apart.
const char* const kSenhaRole = "BENCH7ROLE9SENHA";

using bench::memoriaKiB;
using bench::zeraPicoMemoria;

// The demo database with `n` export orders of company 1 (one in ten with an
// invoice, a container and a product line) and `n` pending credits of 2025.
struct Base {
    // Declared before the connection, so it is destroyed after it: the directory and the database
    // file in it go only once this object has let go of host.
    QTemporaryDir dir;
    QString arquivo;
    std::shared_ptr<db::Connection> host;
    // The size this base was built for; baseDe compares it to decide whether the base can be
    // reused.
    int linhas = 0;

    explicit Base(int n) : linhas(n)
    {
        arquivo = dir.filePath(u"host.db"_s);
        host = hostdb::createDatabase(arquivo, {{u"USER NAME"_s, u"BENCH"_s}});
        hostdb::loadDemoData(*host);
        hostdb::setRoleSecret(*host, QString::fromLatin1(kSenhaRole));
        // Read once from the demo data, so that each item row inserted below points to an existing
        // product.
        const double produto = valor(u"SELECT MIN(SEQUENCIAL_PRODUTO) FROM ZORPA_VEN.PRODUTO"_s).toDouble();
        // One transaction spans all the inserts. Each row takes three and every tenth row three
        // more, so 100,000 rows make 330,000 statements, too many to commit one by one.
        host->startTransaction();
        for (int i = 1; i <= n; ++i) {
            const int ordem = 1000000 + i;
            executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO, CATEGORIA, "
                    "CODIGO_CLIENTE) VALUES (:o, 1, :d, 'C', NULL)"_s,
                    {{u"o"_s, ordem}, {u"d"_s, u"Ordem %1"_s.arg(i)}});
            // With 100,000 rows this gives 10,000 orders an invoice. The order number is reused as
            // the key of the invoice, container and item, and the invoice goes in before the
            // container that refers to it.
            if (i % 10 == 0) {
                executa(u"INSERT INTO ZORPA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (:i, :o)"_s,
                        {{u"i"_s, ordem}, {u"o"_s, ordem}});
                executa(u"INSERT INTO ZORPA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE) VALUES (:c, :i)"_s,
                        {{u"c"_s, ordem}, {u"i"_s, ordem}});
                executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                        "SEQUENCIAL_PRODUTO) VALUES (:t, :o, :p)"_s,
                        {{u"t"_s, ordem}, {u"o"_s, ordem}, {u"p"_s, produto}});
            }
            // This number is the key of both the bank movement and its credit; the movement is
            // inserted first because the credit refers to it.
            const int movimento = 5000000 + i;
            // The day offset runs from 0 to 364, so the dates cover 1 January to 31 December 2025
            // and wrap: row 364 falls on 31 December, row 365 on 1 January again. BM_ListaCreditos
            // filters on exactly that year, so it matches every row added here.
            executa(u"INSERT INTO ZORPA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, "
                    "SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, VALOR, "
                    "ORIGEM, CODIGO_EMPRESA) VALUES (:m, 900, TO_DATE('01/01/2025', 'DD/MM/YYYY') + :dia, 501, 'CR', "
                    ":doc, 100, 'C', 1)"_s,
                    {{u"m"_s, movimento}, {u"dia"_s, i % 365}, {u"doc"_s, u"DOC %1"_s.arg(i)}});
            executa(u"INSERT INTO ZORPA_FIN.CREDITO_INDEFINIDO (ID_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, "
                    "CODIGO_TIPO_BAIXA, VALOR, ORIGEM, TIPO, TIPO_CRIACAO) VALUES (:c, :m, 7, 100, 'R', 'I', 'I')"_s,
                    {{u"c"_s, movimento}, {u"m"_s, movimento}});
        }
        host->commit();
        executa(u"BEGIN ZORPA.SET_NLS_PARAMETERS; END;"_s);
        // Company 1 is the one the inserted orders and movements carry.
        executa(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s, {{u"empresa"_s, 1.0}});
    }

    // The binds are taken by value because execute wants a modifiable list, while the callers pass
    // braced temporaries.
    void executa(const QString& sql, db::BindList b = {}) { host->execute(sql, b); }
    // Gives the first column of the first row, or a null Variant when the query returns no row.
    rtl::Variant valor(const QString& sql)
    {
        auto c = host->openCursor(sql, {});
        std::vector<rtl::Variant> r;
        return c->next(r) ? r[0] : rtl::Variant::null();
    }
};

// The library loaded and synchronised on the base, as the host does it.
struct Biblioteca {
    // The order matters: the role password is in the environment before the library loads, the
    // singletons are created inside the library's main block, and the hand-over is written to the
    // base before DBSync receives its connection. DBSync gets a raw pointer, so the Base must
    // outlive this object.
    explicit Biblioteca(Base& b)
    {
        qputenv("ERP_ROLE_PASSWORD", kSenhaRole);
        fw::CarregaBiblioteca(u"bench"_s);
        fw::ExecutaBlocoPrincipal([] {
            fw::dxInicializaCarregador();
            fw::CriaSingleton(fw::F_Erro);
            fw::CriaSingleton(fw::DataModule_Library);
            fw::Formato().shortDateFormat = u"dd/mm/yyyy"_s;
        });
        seams = vcl::testing::installTestSeams(*fw::Aplicacao());
        hostdb::writeSessionHandOver(*b.host, {{u"SERVER NAME"_s, b.arquivo},
                                               {u"USER NAME"_s, u"BENCH"_s},
                                               {u"PASSWORD"_s, QString()},
                                               {u"DEFAULT COMPANY"_s, u"1"_s},
                                               {u"LANGUAGE"_s, u"1"_s}});
        fw::DBSync(b.host.get());
    }
    // Events still queued after the unload are delivered here, while the base and the test seams
    // still exist; seams is a member and is released only after this body.
    ~Biblioteca()
    {
        fw::DescarregaBiblioteca();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    vcl::testing::Seams seams;
};

std::unique_ptr<Base> base;
std::unique_ptr<Biblioteca> biblioteca;

// Keeps one base at a time and rebuilds it only when the size changes. main registers the three
// benchmarks of a size one after the other, so they share one costly build. The reference is valid
// until a call with another size.
Base& baseDe(int n)
{
    if (!base || base->linhas != n) {
        // The library goes first because it was given the base's connection. The old base is then
        // dropped before the new one is built, so two large databases never exist together.
        biblioteca.reset();
        base.reset();
        base = std::make_unique<Base>(n);
        biblioteca = std::make_unique<Biblioteca>(*base);
    }
    return *base;
}

// The fixed size gives every run the same area to fill with rows. Pending events are handled first
// so that layout is settled, repaint then draws at once instead of queuing, and the last pass
// handles whatever the painting posted.
void pinta(QWidget* w)
{
    w->resize(1200, 800);
    QCoreApplication::processEvents();
    w->repaint();
    QCoreApplication::processEvents();
}

// A list window created and shown with its first page painted; the
// memory resident before, and when it started.
template <class Janela>
Janela* abre(int64_t& antes, Relogio::time_point& inicio)
{
    // Clears the peak left by building the base, which would otherwise hide the window's own
    // growth. This and the memory reading come before the clock starts, so neither is timed.
    zeraPicoMemoria();
    antes = memoriaKiB("VmRSS:");
    inicio = Relogio::now();
    auto* l = vcl::createForm<Janela>(fw::Aplicacao());
    l->Show();
    pinta(l);
    return l;
}

// One measured opening; ms at 0 means that nothing has been recorded yet.
struct Medida {
    double ms = 0;
    int lidas = 0;
    double memoriaMiB = 0;
};
// Keyed by list label, then by row count. The inner map is sorted, so main can take its first and
// last entries as the smallest and largest size.
std::map<std::string, std::map<int, Medida>> melhores;

void guarda(const char* lista, int n, const Medida& m)
{
    // A first access creates a zeroed entry, which any run replaces. The whole record is swapped,
    // so rows and memory belong to the fastest run too: of 120, 95 and 110 ms, the 95 ms run stays
    // with its own figures.
    Medida& g = melhores[lista][n];
    if (g.ms == 0 || m.ms < g.ms) g = m;
}

// A list that opens on its rows: the time to its first page, the rows its
// query read and the memory it took.
template <class Janela>
void medeAbertura(benchmark::State& state, const char* lista, db::Query& (*consulta)(Janela&))
{
    const int n = int(state.range(0));
    baseDe(n);
    for (auto _ : state) {
        int64_t antes = 0;
        Relogio::time_point inicio;
        auto* l = abre<Janela>(antes, inicio);
        Medida m;
        // The clock is read before the record count and the memory, so those calls add nothing to
        // the time.
        m.ms = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
        m.lidas = consulta(*l).RecordCount();
        // Peak during the opening minus resident size before it, in KiB: 225,280 against 204,800
        // gives 20 MiB.
        m.memoriaMiB = double(memoriaKiB("VmHWM:") - antes) / 1024.0;
        // The benchmarks use manual time, in seconds, so freeing the window below is not counted.
        state.SetIterationTime(m.ms / 1000.0);
        // An empty list would look fast for the wrong reason. SkipWithError does not leave the
        // loop body, so the window is still freed below.
        if (consulta(*l).IsEmpty()) state.SkipWithError("a lista abriu vazia");
        l->Free();
        // No event loop runs between iterations, so deferred deletions are forced here; otherwise
        // old windows could pile up and distort the next memory reading.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        guarda(lista, n, m);
        state.counters["linhas_lidas"] = m.lidas;
        state.counters["memoria_MiB"] = m.memoriaMiB;
    }
}

void BM_ListaOrdensExportacao(benchmark::State& state)
{
    medeAbertura<ov::TF_OrdemVendaExportacao>(state, "ordens de exportação",
                                              [](ov::TF_OrdemVendaExportacao& l) -> db::Query& { return l.MainTable; });
}

// The older list base as a descendant writes it: the query, its grid, and
// nothing of its own about reading.
struct ListaAntiga : fw::TF_EntryGrid2 {
    explicit ListaAntiga(vcl::Component* owner)
        : fw::TF_EntryGrid2(owner, u"F_ListaAntiga"_s), Q_Creditos(fw::Sessao(), u"Data_Base"_s)
    {
        using T = ListaAntiga;
        vcl::FormBuilder b(this);
        b.form().caption(u"Créditos"_s).onCreate(&T::FormCreate);
        b.query(VCL_M(Q_Creditos))
            .sql({u"SELECT ID_CREDITO_INDEFINIDO, SEQUENCIAL_MOVIMENTO_BANCARIO, VALOR, ORIGEM, TIPO"_s,
                  u"  FROM ZORPA_FIN.CREDITO_INDEFINIDO"_s});
        b.source(VCL_M(DS_Creditos), Q_Creditos);
        b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DS_Creditos).in(ClientLayout());
    }
    void FormCreate(vcl::Component* Sender)
    {
        // The base handler runs first; the two pointers then tell the base which query and grid of
        // this window to work with.
        fw::TF_EntryGrid2::FormCreate(Sender);
        MainTable = &Q_Creditos;
        Grid = DBGrid1;
    }
    db::Query Q_Creditos;
    db::DataSource DS_Creditos;
    vcl::DBGrid* DBGrid1;
};

void BM_ListaBaseAntiga(benchmark::State& state)
{
    medeAbertura<ListaAntiga>(state, "base antiga (créditos)", [](ListaAntiga& l) -> db::Query& { return l.Q_Creditos; });
}

// Opened (empty, as the window opens) and then run on the year of 2025.
void BM_ListaCreditos(benchmark::State& state)
{
    const int n = int(state.range(0));
    baseDe(n);
    for (auto _ : state) {
        int64_t antes = 0;
        Relogio::time_point inicio;
        auto* l = abre<TF_Identificacao_Credito>(antes, inicio);
        // Splits the run in two: up to here is the empty window, from here the query and its first
        // page.
        const auto aberta = Relogio::now();
        l->cxDateEdit1->SetDate(rtl::EncodeDate(2025, 1, 1));
        l->cxDateEdit2->SetDate(rtl::EncodeDate(2025, 12, 31));
        l->b_executaClick(l->b_executa);
        pinta(l);
        Medida m;
        m.ms = std::chrono::duration<double, std::milli>(Relogio::now() - aberta).count();
        m.lidas = l->Q_Identificao_Credito.RecordCount();
        // Measured from before the window was created, so it covers the opening as well as the
        // query, unlike the time above.
        m.memoriaMiB = double(memoriaKiB("VmHWM:") - antes) / 1024.0;
        // Only the time is filled in, so the summary shows 0 rows and 0 MiB for the empty opening.
        Medida vazia;
        vazia.ms = std::chrono::duration<double, std::milli>(aberta - inicio).count();
        state.SetIterationTime(m.ms / 1000.0);
        if (l->Q_Identificao_Credito.IsEmpty()) state.SkipWithError("a lista ficou vazia");
        l->Free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        guarda("créditos (aberta vazia)", n, vazia);
        guarda("créditos (2025)", n, m);
        state.counters["linhas_lidas"] = m.lidas;
        state.counters["memoria_MiB"] = m.memoriaMiB;
        state.counters["aberta_vazia_ms"] = vazia.ms;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed; a value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int n : bench::tamanhos("LIST_BENCH_ROWS", "100000,1000000")) {
        benchmark::RegisterBenchmark("BM_ListaOrdensExportacao", BM_ListaOrdensExportacao)
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("BM_ListaCreditos", BM_ListaCreditos)
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("BM_ListaBaseAntiga", BM_ListaBaseAntiga)
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    // Both are released while the QApplication still exists, the library before the base it works
    // on.
    biblioteca.reset();
    base.reset();

    std::printf("\nFirst page of a list (fastest run; target under 500 ms at every size)\n");
    for (const auto& [lista, porTamanho] : melhores) {
        for (const auto& [n, m] : porTamanho)
            std::printf("%-26s %8d linhas: %8.1f ms  %s  %6d lidas  %7.1f MiB\n", lista.c_str(), n, m.ms,
                        m.ms < 500 ? "(met)    " : "(NOT met)", m.lidas, m.memoriaMiB);
        // Compares the extremes only when at least two sizes ran. With 60 ms at 100,000 rows and
        // 75 ms at 1,000,000 it prints 10x the rows and 1.25x the time.
        if (porTamanho.size() >= 2) {
            const Medida& menor = porTamanho.begin()->second;
            const Medida& maior = porTamanho.rbegin()->second;
            std::printf("%-26s %dx the rows: %.2fx the time\n", lista.c_str(),
                        porTamanho.rbegin()->first / std::max(1, porTamanho.begin()->first),
                        menor.ms > 0 ? maior.ms / menor.ms : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
