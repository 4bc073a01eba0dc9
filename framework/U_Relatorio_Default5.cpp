#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "report/Viewer.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/ExtCtrls.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace fw {

namespace {

constexpr double kLarguraAssinatura = 250;
constexpr double kLarguraPagina = 60;

}  // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(vcl::Component* owner, const QString& name) : report::Report(owner, name)
{
    Title = QStringLiteral("Visualização");
    units = report::Units::Millimeters;
    Page.paper = QPageSize::A4;
    Page.orientation = QPageLayout::Portrait;
    FirstPageHeader = true;
    LastPageFooter = true;
    PrintIfEmpty = true;

    const double largura = bandWidth();

    QRBand2 = &PageHeader();
    QRBand2->Name = QStringLiteral("QRBand2");
    QRBand2->Height = 50;
    QRImage1 = &QRBand2->Add<report::Image>();
    QRImage1->Name = QStringLiteral("QRImage1");
    QRImage1->Left = 0;
    QRImage1->Top = 2;
    QRImage1->Width = 120;
    QRImage1->Height = 44;
    QRImage1->Stretch = true;
    QRImage1->MaintainAspectRatio = false;
    QRLabel1 = &QRBand2->Add<report::Label>();
    QRLabel1->Name = QStringLiteral("QRLabel1");
    QRLabel1->Caption = QStringLiteral("Título do Relatório");
    QRLabel1->Font.size = 14;
    QRLabel1->Alignment = report::TextAlignment::Right;
    QRLabel1->Left = 0;
    QRLabel1->Top = 12;
    QRLabel1->Width = largura;
    QRLabel1->Height = 24;
    QRShape2 = &QRBand2->Add<report::Shape>();
    QRShape2->Name = QStringLiteral("QRShape2");
    QRShape2->Type = report::ShapeType::HorizontalLine;
    QRShape2->Left = 0;
    QRShape2->Top = QRBand2->Height - 3;
    QRShape2->Height = 3;
    QRShape2->Width = largura;

    QRBand4 = &PageFooter();
    QRBand4->Name = QStringLiteral("QRBand4");
    QRBand4->Height = 24;
    ShapeRodape = &QRBand4->Add<report::Shape>();
    ShapeRodape->Name = QStringLiteral("ShapeRodape");
    ShapeRodape->Type = report::ShapeType::HorizontalLine;
    ShapeRodape->Top = 0;
    ShapeRodape->Height = 3;
    ShapeRodape->Width = largura;
    auto texto = [](report::TextPrintable& p, const QString& nome, double left, double width) {
        p.Name = nome;
        p.Left = left;
        p.Top = 5;
        p.Width = width;
        p.Height = 16;
        p.Font.size = 8;
    };
    QRLabel4 = &QRBand4->Add<report::Label>();
    texto(*QRLabel4, QStringLiteral("QRLabel4"), 0, kLarguraAssinatura);
    QRLabel4->Caption = QStringLiteral(" ZORPA - Sistemas Corporativos");
    QRLabel5 = &QRBand4->Add<report::Label>();
    texto(*QRLabel5, QStringLiteral("QRLabel5"), 300, 48);
    QRLabel5->Caption = QStringLiteral("Emissão:");
    QRSysData1 = &QRBand4->Add<report::SystemData>();
    texto(*QRSysData1, QStringLiteral("QRSysData1"), 350, 130);
    QRSysData1->Data = report::SystemDataKind::DateTime;
    QRLabel6 = &QRBand4->Add<report::Label>();
    texto(*QRLabel6, QStringLiteral("QRLabel6"), largura - kLarguraPagina - 48, 46);
    QRLabel6->Caption = QStringLiteral("Página:");
    QRSysData2 = &QRBand4->Add<report::SystemData>();
    texto(*QRSysData2, QStringLiteral("QRSysData2"), largura - kLarguraPagina, kLarguraPagina);
    QRSysData2->Data = report::SystemDataKind::PageNumber;
    QRSysData2->Alignment = report::TextAlignment::Right;

    BeforePrint = [this](report::Report& r) {
        AlinhaNaBanda();
        QuickRepBeforePrint(r);
    };
    QRBand2->BeforePrint = vcl::handler(this, &TF_Relatorio_Default5::QRBand2BeforePrint);
}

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

void TF_Relatorio_Default5::CarregaLogotipo()
{
    if (!QRImage1->Visible || QRImage1->Tag != 0) return;
    QRImage1->Tag = 1;
    try {
        if (auto logo = RetornaLogotipoEmpresa()) QRImage1->Picture = logo->toImage();
    } catch (...) {
        // The listing prints without a logo.
    }
}

void TF_Relatorio_Default5::Preview()
{
    vcl::Application* app = Aplicacao();
    auto* janela = new TQRPreview(app, this);
    janela->AfterConstruction();
    QPointer<TQRPreview> guarda(janela);
    try {
        janela->ShowModal();
    } catch (...) {
        if (guarda) guarda->Free();
        throw;
    }
    if (guarda) guarda->Free();
}

// ---- the listing preview

TQRPreview::TQRPreview(vcl::Component* owner, report::Report* relatorio) : vcl::Form(owner, QStringLiteral("QRPreview"))
{
    vcl::FormBuilder b(this);
    b.form().caption(relatorio && !relatorio->Title.isEmpty() ? relatorio->Title : QStringLiteral("Visualização"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    vcl::Panel* barra = nullptr;
    b.add(vcl::member(barra, QStringLiteral("Panel_ToolBar")), this);
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(4, 2, 4, 2);
    b.add(VCL_M(B_Primeira), barra).caption(QStringLiteral("|<")).hint(QStringLiteral("Primeira página")).in(linha);
    b.add(VCL_M(B_Anterior), barra).caption(QStringLiteral("<")).hint(QStringLiteral("Página anterior")).in(linha);
    b.add(VCL_M(B_Proxima), barra).caption(QStringLiteral(">")).hint(QStringLiteral("Próxima página")).in(linha);
    b.add(VCL_M(B_Ultima), barra).caption(QStringLiteral(">|")).hint(QStringLiteral("Última página")).in(linha);
    b.add(VCL_M(B_Imprime), barra).caption(QStringLiteral("&Imprime")).hint(QStringLiteral("Imprimir o relatório"))
        .in(linha);
    b.add(VCL_M(B_Salva), barra).caption(QStringLiteral("Sa&lva")).hint(QStringLiteral("Salvar em PDF")).in(linha);
    b.add(VCL_M(B_Fecha), barra).caption(QStringLiteral("&Fecha")).hint(QStringLiteral("Fechar a janela")).in(linha);
    linha->addStretch(1);
    layout->addWidget(barra);

    b.add(VCL_M(Viewer), this).in(layout, 1).with([relatorio](report::Viewer* v) {
        v->SetZoomSetting(report::ZoomSetting::WholePage);
        v->SetReport(relatorio);
    });

    B_Primeira->OnClick = [this](vcl::Component*) { Viewer->FirstPage(); };
    B_Anterior->OnClick = [this](vcl::Component*) { Viewer->PriorPage(); };
    B_Proxima->OnClick = [this](vcl::Component*) { Viewer->NextPage(); };
    B_Ultima->OnClick = [this](vcl::Component*) { Viewer->LastPage(); };
    B_Imprime->OnClick = [this](vcl::Component*) { Viewer->Print(); };
    B_Salva->OnClick = [this](vcl::Component*) {
        Viewer->EnsureGenerated();
        if (!Viewer->document()) return;
        const QString arquivo =
            PerguntaArquivo ? PerguntaArquivo()
                            : QFileDialog::getSaveFileName(this, QStringLiteral("Salvar"), QString(),
                                                           QStringLiteral("Arquivos PDF (*.pdf)"));
        if (!arquivo.isEmpty()) report::writePdf(*Viewer->document(), arquivo);
    };
    B_Fecha->OnClick = [this](vcl::Component*) { Close(); };
}

}  // namespace fw
