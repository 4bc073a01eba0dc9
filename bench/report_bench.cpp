// A 2,000-row, 8-column listing printed to a PDF file: time per report and
// pages per second, with the machine's pdftotext run on the same file as the
// yardstick (reading a PDF back is a task of the same size as writing it).

#include "db/MemDataSet.h"
#include "report/Report.h"
#include "rtl/DateTime.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 2000;

// Builds the data and the report layout once for all the benchmarks. The report keeps a pointer to
// data, which is declared before it and so outlives it.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    db::MemDataSet data;
    report::Report report;

    Fixture()
    {
        file = dir.filePath(u"listagem.pdf"_s);
        using db::FieldType;
        const struct { const char* name; FieldType type; int size; } fields[] = {
            {"ID", FieldType::Integer, 0},  {"NOME", FieldType::String, 40}, {"CIDADE", FieldType::String, 30},
            {"UF", FieldType::String, 2},   {"DATA", FieldType::Date, 0},    {"QTDE", FieldType::Integer, 0},
            {"VALOR", FieldType::Float, 0}, {"TOTAL", FieldType::Float, 0},
        };
        // The fields are defined before CreateDataSet, which builds the dataset from them; size
        // matters only for the strings and is 0 elsewhere.
        for (const auto& f : fields) data.FieldDefs().Add(QLatin1String(f.name), f.type, f.size);
        data.CreateDataSet();
        const rtl::TDateTime day0 = rtl::EncodeDate(2024, 1, 1);
        for (int i = 1; i <= kRows; ++i) {
            data.Append();
            data.FieldByName(u"ID"_s).setAsInteger(i);
            data.FieldByName(u"NOME"_s).setAsString(u"Cliente número %1"_s.arg(i));
            data.FieldByName(u"CIDADE"_s).setAsString(u"Chapecó"_s);
            data.FieldByName(u"UF"_s).setAsString(u"SC"_s);
            // Offsets 0 to 364 from 1 January; 2024 is a leap year, so the last date is 30
            // December.
            data.FieldByName(u"DATA"_s).setAsDateTime(day0 + i % 365);
            data.FieldByName(u"QTDE"_s).setAsInteger(i % 97);
            data.FieldByName(u"VALOR"_s).setAsFloat(i * 1.25);
            // Value times quantity: row 100 has quantity 3 and value 125.00, so its total is
            // 375.00. Every 97th row has quantity 0 and total 0.
            data.FieldByName(u"TOTAL"_s).setAsFloat(i * 1.25 * (i % 97));
            data.Post();
        }

        using namespace report;
        report.Title = u"Listagem de Clientes"_s;
        report.SetDataSet(&data);
        Band& header = report.PageHeader();
        header.Height = 40;
        auto& title = header.Add<Label>();
        title.Caption = u"Listagem de Clientes"_s;
        title.Font.size = 14;
        title.Alignment = TextAlignment::Right;
        title.Width = header.Width();
        title.Height = 24;
        Band& columns = report.ColumnHeader();
        columns.Height = 20;
        columns.Color = QColor(192, 192, 192);
        Band& detail = report.Detail();
        detail.Height = 17;
        // One entry drives both the caption and the data cell of a column, so their widths match
        // and the captions stay above their values. The widths add up to 635, and an empty mask
        // means no number format.
        const struct { const char* caption; const char* field; double width; bool right; const char* mask; } cols[] = {
            {"Código", "ID", 40, true, ""},      {"Nome", "NOME", 140, false, ""},
            {"Cidade", "CIDADE", 110, false, ""}, {"UF", "UF", 30, false, ""},
            {"Data", "DATA", 75, false, ""},     {"Qtde", "QTDE", 60, true, ""},
            {"Valor", "VALOR", 90, true, "#,0.00"}, {"Total", "TOTAL", 90, true, "#,0.00"},
        };
        for (const auto& c : cols) {
            auto& l = columns.AddPrintable<Label>();
            // The captions hold accented letters in UTF-8, which a Latin-1 conversion would
            // garble; the field names and masks are plain ASCII.
            l.Caption = QString::fromUtf8(c.caption);
            l.Width = c.width;
            l.Font.bold = true;
            auto& t = detail.AddPrintable<DBText>();
            t.DataField = QLatin1String(c.field);
            t.Width = c.width;
            t.Alignment = c.right ? TextAlignment::Right : TextAlignment::Left;
            t.DisplayFormat = QLatin1String(c.mask);
        }
        Band& footer = report.PageFooter();
        footer.Height = 30;
        auto& issued = footer.Add<SystemData>();
        issued.Data = SystemDataKind::DateTime;
        issued.Text = u"Emissão: "_s;
        issued.Width = 250;
        auto& page = footer.Add<SystemData>();
        page.Text = u"Página: "_s;
        // Left is the band width less the label's own 120, which puts the page number flush with
        // the right edge.
        page.Left = footer.Width() - 120;
        page.Width = 120;
        page.Alignment = TextAlignment::Right;

        // Print writes to this one file on each call, and the pdftotext benchmark reads the same
        // file.
        report.Device = DeviceType::PDFFile;
        report.TextFileName = file;
    }
};

Fixture& fixture()
{
    // Built on first use, which is inside a running benchmark and therefore after main has created
    // the QApplication that fonts and painting need.
    static Fixture f;
    return f;
}

void BM_ListingToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) f.report.Print();
    const int pages = f.report.PageCount();
    state.counters["pages"] = pages;
    // A rate counter is divided by the elapsed time: 50 pages over 10 iterations in 2 seconds give
    // 250 pages per second.
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_kb"] = double(QFile(f.file).size()) / 1024.0;
}
BENCHMARK(BM_ListingToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Generation alone: the pages as drawing commands, nothing painted.
void BM_ListingGenerateOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    // DoNotOptimize keeps the compiler from discarding the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(f.report.Generate());
    state.counters["pages_per_s"] =
        benchmark::Counter(double(f.report.PageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListingGenerateOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftotextYardstick(benchmark::State& state)
{
    Fixture& f = fixture();
    // When a filter leaves out the PDF benchmark, the file is made here, outside the timed loop;
    // Print also sets the page count used for the rate.
    if (!QFile::exists(f.file)) f.report.Print();
    for (auto _ : state) {
        // A new process for every iteration, so the program's start-up is part of the yardstick.
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, f.file, u"/dev/null"_s});
        // Fails when the program cannot start, takes over 120 seconds or returns a nonzero code.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("pdftotext failed");
            break;
        }
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(f.report.PageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time is essential here: the work happens in a child process, and this process's CPU time
// would miss nearly all of it.
BENCHMARK(BM_PdftotextYardstick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own argument list, so the benchmark flags reach Initialize untouched.
    // QApplication keeps references to these variables, so they must outlive it.
    int qtArgc = 1;
    char name[] = "report_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program with code 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
