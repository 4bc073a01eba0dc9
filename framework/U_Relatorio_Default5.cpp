/*
 * Builds the standard page frame of the listings and the window that previews them. The
 * constructor creates the header and footer for a portrait page; just before printing, the
 * handlers stretch the title and lines to the current band width and load the logo. Helper
 * functions let other frames reuse the line, the one-time logo, the column fitting and the preview
 * window. Preview hands the report to a modal TQRPreview, whose buttons act on the viewer inside
 * it.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "report/Viewer.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/ExtCtrls.h"

#include "vcl/FileDialog.h"
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

constexpr double kLarguraAssinatura = 250;
// Width of the page number field; the "Página:" label is also placed from it, so changing it moves
// both.
constexpr double kLarguraPagina = 60;

}  // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(vcl::Component* owner, const QString& name) : report::Report(owner, name)
{
    Title = u"Visualização"_s;
    units = report::Units::Millimeters;
    Page.paper = QPageSize::A4;
    Page.orientation = QPageLayout::Portrait;
    FirstPageHeader = true;
    LastPageFooter = true;
    // A listing without records still prints its frame.
    PrintIfEmpty = true;

    const double largura = bandWidth();

    QRBand2 = &PageHeader();
    QRBand2->Name = u"QRBand2"_s;
    QRBand2->Height = 50;
    QRImage1 = &QRBand2->Add<report::Image>();
    QRImage1->Name = u"QRImage1"_s;
    QRImage1->Left = 0;
    QRImage1->Top = 2;
    QRImage1->Width = 120;
    QRImage1->Height = 44;
    QRImage1->Stretch = true;
    QRImage1->MaintainAspectRatio = false;
    QRLabel1 = &QRBand2->Add<report::Label>();
    QRLabel1->Name = u"QRLabel1"_s;
    QRLabel1->Caption = u"Título do Relatório"_s;
    QRLabel1->Font.size = 14;
    QRLabel1->Alignment = report::TextAlignment::Right;
    QRLabel1->Left = 0;
    QRLabel1->Top = 12;
    QRLabel1->Width = largura;
    QRLabel1->Height = 24;
    // The line is 3 high and starts 3 above the band's end, at 47 of 50, so it lies along the
    // bottom edge.
    QRShape2 = &LinhaHorizontal(*QRBand2, u"QRShape2"_s, QRBand2->Height - 3, 3);
    QRShape2->Width = largura;

    QRBand4 = &PageFooter();
    QRBand4->Name = u"QRBand4"_s;
    QRBand4->Height = 24;
    ShapeRodape = &LinhaHorizontal(*QRBand4, u"ShapeRodape"_s, 0, 3);
    ShapeRodape->Width = largura;
    // Keeps all footer texts at the same top, 5, just below the line that ends at 3.
    const auto texto = [](report::TextPrintable& p, const QString& nome, double left, double width) {
        TextoRodape(p, nome, left, 5, width);
    };
    QRLabel4 = &QRBand4->Add<report::Label>();
    texto(*QRLabel4, u"QRLabel4"_s, 0, kLarguraAssinatura);
    QRLabel4->Caption = u" ZORPA - Sistemas Corporativos"_s;
    QRLabel5 = &QRBand4->Add<report::Label>();
    texto(*QRLabel5, u"QRLabel5"_s, 300, 48);
    QRLabel5->Caption = u"Emissão:"_s;
    QRSysData1 = &QRBand4->Add<report::SystemData>();
    texto(*QRSysData1, u"QRSysData1"_s, 350, 130);
    QRSysData1->Data = report::SystemDataKind::DateTime;
    QRSysData1->Text = u" "_s;   // the blank after "Emissão:", whatever the font
    QRLabel6 = &QRBand4->Add<report::Label>();
    // Starts 48 before the page number and is 46 wide, which leaves a gap of 2 between label and
    // number.
    texto(*QRLabel6, u"QRLabel6"_s, largura - kLarguraPagina - 48, 46);
    QRLabel6->Caption = u"Página:"_s;
    QRSysData2 = &QRBand4->Add<report::SystemData>();
    texto(*QRSysData2, u"QRSysData2"_s, largura - kLarguraPagina, kLarguraPagina);
    QRSysData2->Data = report::SystemDataKind::PageNumber;
    QRSysData2->Alignment = report::TextAlignment::Right;

    // Two hooks lead to the logo, one on the report and one on the header band. Whichever runs
    // first loads it and the other finds it marked as read.
    BeforePrint = vcl::handler(this, &TF_Relatorio_Default5::AntesDeImprimir);
    QRBand2->BeforePrint = vcl::handler(this, &TF_Relatorio_Default5::QRBand2BeforePrint);
}

void TF_Relatorio_Default5::AntesDeImprimir(report::Report& r)
{
    AlinhaNaBanda();
    QuickRepBeforePrint(r);
}

// The constructor's widths are for portrait, and a column added later may have turned the page.
// The title's width is measured from its own Left, so its right edge stays on the band's edge even
// if a listing moves its start. The footer texts are not moved here; EncaixaColunaListagem shifts
// them when it turns the page.
void TF_Relatorio_Default5::AlinhaNaBanda()
{
    const double largura = bandWidth();
    QRLabel1->Width = largura - QRLabel1->Left;
    QRShape2->Width = largura;
    ShapeRodape->Width = largura;
}

void TF_Relatorio_Default5::QuickRepBeforePrint(report::Report&)
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(report::Band&)
{
    CarregaLogotipo();
}

report::Shape& LinhaHorizontal(report::Band& banda, const QString& nome, double top, double altura)
{
    auto& linha = banda.Add<report::Shape>();
    linha.Name = nome;
    linha.Type = report::ShapeType::HorizontalLine;
    linha.Left = 0;
    linha.Top = top;
    linha.Height = altura;
    return linha;
}

void CarregaLogotipoUmaVez(report::Image& imagem)
{
    // A hidden image is not marked, so one made visible later still gets its logo.
    if (!imagem.Visible || imagem.Tag != 0) return;
    // Marked before the read, so a failed or empty lookup is not repeated each time the header
    // prints.
    imagem.Tag = 1;
    try {
        if (auto logo = RetornaLogotipoEmpresa()) imagem.Picture = logo->toImage();
    } catch (...) {
    }
}

// Works in two steps, first turning the page, then dropping the column. With a detail band 700
// wide and a field ending at 800, the page turns if podeVirar allows it; the field stays if the
// wider band now holds it. A true result only tells that the page turned, since the same call may
// still have removed the column.
bool EncaixaColunaListagem(report::Report& listagem, report::Band& titulos, report::Band& detalhe,
                           report::Printable& titulo, report::Printable& dado,
                           std::initializer_list<report::Printable*> rodape, double deslocamento, bool podeVirar)
{
    bool virou = false;
    if (podeVirar && dado.Right() > detalhe.Width() && listagem.Page.orientation == QPageLayout::Portrait) {
        listagem.Page.orientation = QPageLayout::Landscape;
        // Done only in the turn from portrait, so later columns of an already landscape listing do
        // not shift the footer again.
        for (report::Printable* p : rodape) p->Left += deslocamento;
        virou = true;
    }
    // The width is asked again because the turn may have changed it. Title and field go together,
    // so no heading stands over an empty column.
    if (dado.Right() > detalhe.Width()) {
        titulos.Remove(&titulo);
        detalhe.Remove(&dado);
    }
    return virou;
}

QHBoxLayout* MontaMolduraPrevia(vcl::Form* janela, QVBoxLayout*& coluna)
{
    janela->setWindowState(Qt::WindowMaximized);
    coluna = new QVBoxLayout(janela);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    vcl::Panel* barra = nullptr;
    vcl::FormBuilder<vcl::Form> b(janela);
    // The builder fills barra here, and the row below needs it as its parent.
    b.add(vcl::member(barra, u"Panel_ToolBar"_s), janela).in(coluna);
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(4, 2, 4, 2);
    // The strip itself is not returned; a caller gets it from the row's parentWidget(), as
    // TQRPreview does.
    return linha;
}

void MostraPrevia(report::Report* relatorio, vcl::Component* dono)
{
    auto* janela = new TQRPreview(dono, relatorio);
    janela->AfterConstruction();
    // The window may be destroyed while its modal loop runs. The guarded pointer turns null in
    // that case, so the window is freed once, whether ShowModal returns or throws.
    QPointer<TQRPreview> guarda(janela);
    try {
        janela->ShowModal();
    } catch (...) {
        if (guarda) guarda->Free();
        throw;
    }
    if (guarda) guarda->Free();
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    CarregaLogotipoUmaVez(*QRImage1);
}

void TF_Relatorio_Default5::Preview()
{
    // The application owns the preview window, not the report.
    MostraPrevia(this, Aplicacao());
}

// ---- the listing preview

TQRPreview::TQRPreview(vcl::Component* owner, report::Report* relatorio) : vcl::Form(owner, u"QRPreview"_s)
{
    vcl::FormBuilder b(this);
    // A missing report or an empty title falls back to the generic caption.
    b.form().caption(relatorio && !relatorio->Title.isEmpty() ? relatorio->Title : u"Visualização"_s);
    QVBoxLayout* layout = nullptr;
    QHBoxLayout* linha = MontaMolduraPrevia(this, layout);
    QWidget* barra = linha->parentWidget();
    using T = TQRPreview;
    b.add(VCL_M(B_Primeira), barra).caption(u"|<"_s).hint(u"Primeira página"_s).in(linha)
        .onClick(&T::B_PrimeiraClick);
    b.add(VCL_M(B_Anterior), barra).caption(u"<"_s).hint(u"Página anterior"_s).in(linha)
        .onClick(&T::B_AnteriorClick);
    b.add(VCL_M(B_Proxima), barra).caption(u">"_s).hint(u"Próxima página"_s).in(linha)
        .onClick(&T::B_ProximaClick);
    b.add(VCL_M(B_Ultima), barra).caption(u">|"_s).hint(u"Última página"_s).in(linha)
        .onClick(&T::B_UltimaClick);
    b.add(VCL_M(B_Imprime), barra).caption(u"&Imprime"_s).hint(u"Imprimir o relatório"_s)
        .in(linha).onClick(&T::B_ImprimeClick);
    b.add(VCL_M(B_Salva), barra).caption(u"Sa&lva"_s).hint(u"Salvar em PDF"_s).in(linha)
        .onClick(&T::B_SalvaClick);
    b.add(VCL_M(B_Fecha), barra).caption(u"&Fecha"_s).hint(u"Fechar a janela"_s).in(linha)
        .onClick(&T::B_FechaClick);
    linha->addStretch(1);

    // The stretch of 1 gives the pages all the height the button strip leaves.
    b.add(VCL_M(Viewer), this).in(layout, 1).with([relatorio](report::Viewer* v) {
        v->SetZoomSetting(report::ZoomSetting::WholePage);
        v->SetReport(relatorio);
    });

    // The form sees keys before the focused control, so Esc works whichever button has the focus.
    KeyPreview = true;
    b.form().onKeyDown(&T::FormKeyDown);
}

void TQRPreview::B_PrimeiraClick(vcl::Component*) { Viewer->FirstPage(); }
void TQRPreview::B_AnteriorClick(vcl::Component*) { Viewer->PriorPage(); }
void TQRPreview::B_ProximaClick(vcl::Component*) { Viewer->NextPage(); }
void TQRPreview::B_UltimaClick(vcl::Component*) { Viewer->LastPage(); }
void TQRPreview::B_ImprimeClick(vcl::Component*) { Viewer->Print(); }
void TQRPreview::B_FechaClick(vcl::Component*) { Close(); }

void TQRPreview::B_SalvaClick(vcl::Component*)
{
    // Saving may come before the pages exist, so they are generated first. If there is still no
    // document, the user is not asked for a file name.
    Viewer->EnsureGenerated();
    if (!Viewer->document()) return;
    const QString arquivo = PerguntaArquivo ? PerguntaArquivo()
                                            : vcl::FileDialog::getSaveFileName(this, u"Salvar"_s, QString(),
                                                                                u"Arquivos PDF (*.pdf)"_s);
    if (!arquivo.isEmpty()) report::writePdf(*Viewer->document(), arquivo);
}

void TQRPreview::FormKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // Esc closes it, as it closes the other preview.
    if (Key != vcl::VK_ESCAPE) return;
    // Zero marks the key as handled, so it does not go on to the focused control.
    Key = 0;
    Close();
}

}  // namespace fw
