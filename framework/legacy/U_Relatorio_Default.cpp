/*
 * Builds a fixed page header and footer for the older reports and adjusts them while printing. The
 * constructor creates the bands and their contents and links three before-print handlers. The
 * report's handler loads the logo; the band handlers set widths and positions that depend on the
 * page, which a descendant can still turn after construction. Preview hands the finished report to
 * the framework's shared preview.
 */
#include "framework/legacy/U_Relatorio_Default.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Relatorio_Default5.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Form.h"

#include <QPixmap>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

// Keeps a right-justified printable against the right edge of its band,
// whatever the page's orientation.
void encostaDireita(report::Printable& p, const report::Band& banda)
{
    // A band 700 wide and a title 500 wide give a left edge of 200.
    p.Left = banda.Width() - p.Width;
}

}  // namespace

TF_Relatorio_Default::TF_Relatorio_Default(vcl::Component* owner, const QString& name) : report::Report(owner, name)
{
    Page.paper = QPageSize::A4;
    Page.orientation = QPageLayout::Portrait;
    units = report::Units::Millimeters;
    FirstPageHeader = true;
    LastPageFooter = true;
    PrintIfEmpty = false;

    QRBand2 = &PageHeader();
    QRBand2->Name = u"QRBand2"_s;
    QRBand2->Height = 56;
    QRImage1 = &QRBand2->Add<report::Image>();
    QRImage1->Name = u"QRImage1"_s;
    QRImage1->Left = 0;
    QRImage1->Top = 0;
    QRImage1->Width = 146;
    QRImage1->Height = 47;
    QRImage1->Stretch = true;
    // No Left is set for the title: QRBand2BeforePrint works it out from the band's width at print
    // time.
    QRLabel1 = &QRBand2->Add<report::Label>();
    QRLabel1->Name = u"QRLabel1"_s;
    QRLabel1->Caption = u"Título do Relatório"_s;
    QRLabel1->Font.size = 14;
    QRLabel1->Alignment = report::TextAlignment::Right;
    QRLabel1->Top = 14;
    QRLabel1->Width = 500;
    QRLabel1->Height = 24;
    QRShape1 = &LinhaHorizontal(*QRBand2, u"QRShape1"_s, 50, 4);
    QRBand2->BeforePrint = vcl::handler(this, &TF_Relatorio_Default::QRBand2BeforePrint);

    QRBand4 = &PageFooter();
    QRBand4->Name = u"QRBand4"_s;
    QRBand4->Height = 34;
    QRShape2 = &LinhaHorizontal(*QRBand4, u"QRShape2"_s, 0, 4);
    // Gives each footer text the same top of 10. The return type stays a reference to the concrete
    // class, so the address taken below is that of the printable in the band, with its own type,
    // and not that of a copy.
    const auto texto = [](auto& p, const QString& nome, double left, double width) -> decltype(p) {
        return TextoRodape(p, nome, left, 10, width);
    };
    QRLabel4 = &texto(QRBand4->Add<report::Label>(), u"QRLabel4"_s, 0, 200);
    QRLabel4->Caption = u"ZORPA - Sistemas Corporativos"_s;
    // Caption and value stand 2 units apart: 400 + 48 = 448 before the date at 450, and 610 + 48 =
    // 658 before the page number at 660.
    QRLabel5 = &texto(QRBand4->Add<report::Label>(), u"QRLabel5"_s, 400, 48);
    QRLabel5->Caption = u"Emissão:"_s;
    QRSysData1 = &texto(QRBand4->Add<report::SystemData>(), u"QRSysData1"_s, 450, 130);
    QRSysData1->Data = report::SystemDataKind::DateTime;
    QRSysData1->Text = u" "_s;   // the blank after "Emissão:", whatever the font
    QRLabel6 = &texto(QRBand4->Add<report::Label>(), u"QRLabel6"_s, 610, 48);
    QRLabel6->Caption = u"Página:"_s;
    QRSysData2 = &texto(QRBand4->Add<report::SystemData>(), u"QRSysData2"_s, 660, 58);
    QRSysData2->Data = report::SystemDataKind::PageNumber;
    QRSysData2->Alignment = report::TextAlignment::Right;
    QRBand4->BeforePrint = vcl::handler(this, &TF_Relatorio_Default::QRBand4BeforePrint);
    BeforePrint = vcl::handler(this, &TF_Relatorio_Default::QuickRepBeforePrint);
}

void TF_Relatorio_Default::QRBand2BeforePrint(report::Band& b)
{
    encostaDireita(*QRLabel1, b);
    QRShape1->Width = b.Width();
}

void TF_Relatorio_Default::QRBand4BeforePrint(report::Band& b)
{
    QRShape2->Width = b.Width();
}

// Adapts the report's one-argument event to the two-argument method. `imprime` only completes the
// call; its value is not read afterwards.
void TF_Relatorio_Default::QuickRepBeforePrint(report::Report& r)
{
    bool imprime = true;
    F_Relatorio_DefaultBeforePrint(r, imprime);
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(report::Report&, bool&)
{
    CarregaLogotipoUmaVez(*QRImage1);
}

// The application set for the framework comes first; the one reached through the report's owner is
// the fallback.
void TF_Relatorio_Default::Preview()
{
    // The listings' preview of the framework serves both generations.
    MostraPrevia(this, Aplicacao() ? Aplicacao() : application());
}

}  // namespace fw
