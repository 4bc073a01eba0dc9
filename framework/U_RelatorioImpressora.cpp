/*
 * Turns a plain description of a report into bands and sends it to the current printer object.
 * Callers reach that object through ImpressoraRelatoriosAtual, which creates an ImpressoraReport
 * on first use unless another was set. Its Imprime builds a temporary report, has
 * MontaRelatorioDireto lay it out, and prints it without a dialog. The layout runs from top to
 * bottom, and each width derives from the band width read after the page is set up.
 */
#include "framework/U_RelatorioImpressora.h"

#include "report/Printer.h"
#include "report/Report.h"
#include "rtl/Exception.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

// Shared by the whole program and empty until the first request or an explicit setting.
std::shared_ptr<ImpressoraRelatorios> g_impressora;

// Ignores case and outer blanks, so " letter " gives Letter; an empty or unknown name falls back
// to A4.
QPageSize::PageSizeId papelDe(const QString& nome)
{
    const QString n = nome.trimmed().toUpper();
    if (n == QLatin1String("LETTER")) return QPageSize::Letter;
    if (n == QLatin1String("LEGAL")) return QPageSize::Legal;
    if (n == QLatin1String("A3")) return QPageSize::A3;
    return QPageSize::A4;
}

}  // namespace

void MontaRelatorioDireto(const RelatorioDireto& d, report::Report& r)
{
    using namespace report;
    r.clear();
    r.Title = d.titulo;
    r.Page.paper = papelDe(d.papel);
    r.Page.orientation = QPageLayout::Portrait;
    r.SetDataSet(d.dados);
    // Read only after paper and orientation are set, because the header, columns and footer are
    // all measured against it.
    const double largura = r.bandWidth();

    Band& cabecalho = r.PageHeader();
    cabecalho.Name = u"Cabecalho"_s;
    auto& titulo = cabecalho.Add<Label>();
    titulo.Name = u"Titulo"_s;
    titulo.Caption = d.titulo;
    titulo.Font.size = 12;
    titulo.Font.bold = true;
    titulo.Alignment = TextAlignment::Center;
    titulo.Width = largura;
    titulo.Height = 22;
    // Header pairs start at 28 and take 18 each. Two pairs sit at 28 and 46, y ends at 64, the
    // line goes to 65 and the band becomes 68 high.
    double y = 28;
    for (const auto& [rotulo, valor] : d.cabecalho) {
        auto& l = cabecalho.Add<Label>();
        l.Caption = rotulo;
        l.Font.bold = true;
        l.Top = y;
        l.Width = 70;
        auto& v = cabecalho.Add<Label>();
        v.Caption = valor;
        v.Left = 75;
        v.Top = y;
        v.Width = largura - 75;
        y += 18;
    }
    auto& linha = cabecalho.Add<Shape>();
    linha.Type = ShapeType::HorizontalLine;
    linha.Top = y + 1;
    linha.Height = 3;
    linha.Width = largura;
    cabecalho.Height = y + 4;

    // Columns without a width share what the others leave.
    double fixa = 0;
    int livres = 0;
    for (const ColunaRelatorio& c : d.colunas) {
        if (c.largura > 0) fixa += c.largura;
        else ++livres;
    }
    const double espaco = 6;
    // The gaps between columns come off before sharing. On a 700 wide band with three columns, one
    // fixed at 200, 700 - 200 - 12 leaves 488, or 244 for each free column.
    const double resto = largura - fixa - espaco * std::max<int>(0, int(d.colunas.size()) - 1);
    // A free column never gets less than 40, even when the fixed ones use up the room, so the
    // columns together can then be wider than the band.
    const double partilha = livres > 0 ? std::max(40.0, resto / livres) : 0;

    Band& titulos = r.ColumnHeader();
    titulos.Height = 20;
    titulos.Color = QColor(192, 192, 192);
    Band& detalhe = r.Detail();
    detalhe.Height = 17;
    double x = 0;
    for (const ColunaRelatorio& c : d.colunas) {
        const double w = c.largura > 0 ? c.largura : partilha;
        auto& t = titulos.Add<Label>();
        t.Caption = c.titulo;
        t.Font.bold = true;
        t.Left = x;
        t.Top = 2;
        t.Width = w;
        if (c.memo) {
            auto& m = detalhe.Add<DBMemo>();
            m.DataField = c.campo;
            m.Left = x;
            m.Width = w;
            m.Height = 16;
            m.Stretch = true;
        } else {
            auto& f = detalhe.Add<DBText>();
            f.DataField = c.campo;
            f.Left = x;
            f.Width = w;
            f.Height = 16;
        }
        x += w + espaco;
    }

    Band& rodape = r.PageFooter();
    rodape.Height = 22;
    auto& traco = rodape.Add<Shape>();
    traco.Type = ShapeType::HorizontalLine;
    traco.Height = 3;
    traco.Width = largura;
    const int n = int(d.rodape.size());
    for (int i = 0; i < n; ++i) {
        const RodapeRelatorio& item = d.rodape[size_t(i)];
        // Lets both kinds of footer item share the placement code below the branch.
        TextPrintable* p = nullptr;
        if (item.valor == RodapeRelatorio::Valor::Nenhum) {
            auto& l = rodape.Add<Label>();
            l.Caption = item.texto;
            p = &l;
        } else {
            auto& s = rodape.Add<SystemData>();
            s.Text = item.texto + u' ';
            s.Data = item.valor == RodapeRelatorio::Valor::DataEmissao ? SystemDataKind::Date : SystemDataKind::PageNumber;
            p = &s;
        }
        p->Font.size = 8;
        p->Top = 5;
        p->Height = 15;
        // Equal slices of the foot: three items on 720 are 240 wide and start at 0, 240 and 480.
        // The last is right-aligned to end at the margin, but a single item stays on the left.
        p->Width = largura / std::max(n, 1);
        p->Left = i * p->Width;
        if (n > 1 && i == n - 1) p->Alignment = TextAlignment::Right;
    }
}

ImpressoraReport::ImpressoraReport(std::shared_ptr<report::PrinterService> impressora)
    : impressora_(std::move(impressora))
{
}

void ImpressoraReport::Imprime(const RelatorioDireto& relatorio)
{
    report::Report r(nullptr, relatorio.nome);
    MontaRelatorioDireto(relatorio, r);
    r.Device = report::DeviceType::Printer;
    r.ShowPrintDialog = false;
    if (impressora_) r.setPrinter(impressora_);
    r.Print();
}

ImpressoraRelatorios& ImpressoraRelatoriosAtual()
{
    // Also runs after a null printer was set, so passing null to DefineImpressoraRelatorios brings
    // the default back. The reference returned should not be kept across such a change, as the
    // object may be gone.
    if (!g_impressora) g_impressora = std::make_shared<ImpressoraReport>();
    return *g_impressora;
}

void DefineImpressoraRelatorios(std::shared_ptr<ImpressoraRelatorios> impressora)
{
    g_impressora = std::move(impressora);
}

}  // namespace fw
