/*
 * Turns the visible columns of a grid into pairs of title and field on a report page. The
 * constructor adapts the inherited page frame and creates the two bands; CriaRelatorio then binds
 * the grid's dataset and adds one pair per column. EncaixaColunaListagem fits each pair on the
 * page, and virouPaisagem_ carries from one column to the next whether the page has been turned.
 */
#include "framework/legacy/U_Listagem.h"

#include "framework/U_Listagem5.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"

using namespace Qt::StringLiterals;

namespace fw {

TF_Listagem* F_Listagem = nullptr;

namespace {

// Right is tested before centre, and whatever is neither becomes left.
report::TextAlignment alinhamento(Qt::Alignment a)
{
    if (a & Qt::AlignRight) return report::TextAlignment::Right;
    if (a & Qt::AlignHCenter) return report::TextAlignment::Center;
    return report::TextAlignment::Left;
}

}  // namespace

TF_Listagem::TF_Listagem(vcl::Component* owner, const QString& name) : TF_Relatorio_Default(owner, name)
{
    QRBand2->Height = 49;
    QRImage1->Height = 41;
    QRShape1->Visible = false;
    QRShape2->Visible = false;
    // The footer's line is drawn along the top of its band instead.
    linhaRodape_ = &LinhaHorizontal(*QRBand4, u"QRBand4Frame"_s, 0, 1);
    // Takes the place of the base class's footer handler, whose line, QRShape2, is hidden here.
    QRBand4->BeforePrint = vcl::handler(this, &TF_Listagem::RodapeBeforePrint);

    ColumnHeaderBand1 = &ColumnHeader();
    ColumnHeaderBand1->Name = u"ColumnHeaderBand1"_s;
    ColumnHeaderBand1->Height = 18;
    ColumnHeaderBand1->Color = QColor(192, 192, 192);
    DetailBand1 = &Detail();
    DetailBand1->Name = u"DetailBand1"_s;
    DetailBand1->Height = 14;
    DetailBand1->Color = Qt::white;
}

void TF_Listagem::RodapeBeforePrint(report::Band& b)
{
    linhaRodape_->Width = b.Width();
}

// A missing grid, source or dataset leaves the report with a null dataset and no columns.
// Printables are only added, so a second call on the same report appends to the columns of the
// first.
void TF_Listagem::CriaRelatorio(vcl::DBGrid* Grid)
{
    db::DataSet* dados = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    SetDataSet(dados);
    if (!dados) return;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        vcl::GridColumn* coluna = Grid->Columns(i);
        if (!coluna->Visible()) continue;

        auto& titulo = ColumnHeaderBand1->AddPrintable<report::Label>();
        titulo.AutoSize = false;
        titulo.Caption = coluna->Caption();
        titulo.Width = coluna->Width();
        titulo.Height = 16;
        titulo.Top = 1;
        titulo.Font.bold = true;
        titulo.Alignment = report::TextAlignment::Left;
        titulo.Transparent = true;

        auto& campo = DetailBand1->Add<report::DBText>();
        campo.AutoSize = false;
        campo.DataField = coluna->FieldName();
        campo.Width = titulo.Width;
        campo.Left = titulo.Left;
        campo.Height = 13;
        campo.Alignment = alinhamento(coluna->Alignment());
        campo.Font.name = u"Arial"_s;
        campo.Font.size = 9;

        // The last argument tells whether a turn to landscape is still available. A true answer
        // uses it up, so later columns are fitted with false.
        if (EncaixaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, titulo, campo,
                                  {QRLabel5, QRSysData1, QRLabel6, QRSysData2}, TF_Listagem5::kDeslocamentoPaisagem,
                                  !virouPaisagem_))
            virouPaisagem_ = true;
    }
}

}  // namespace fw
