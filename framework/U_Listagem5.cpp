/*
 * Turns a grid's columns into a printable listing. The constructor sets up the page frame and
 * names the two bands that the columns will fill. CriaRelatorio then binds the grid's dataset and
 * walks its columns, and AdicionaColuna puts a title and a data field on the bands for each column
 * it is given. ImprimeListagem runs that sequence for one grid through to the preview, and
 * InicializaListagem5 registers it as the listing print.
 */
#include "framework/U_Listagem5.h"

#include "db/DataSet.h"
#include "framework/C_EntryGrid5.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/DBGrids.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace fw {

TF_Listagem5::TF_Listagem5(vcl::Component* owner, const QString& name) : TF_Relatorio_Default5(owner, name)
{
    QRBand2->Height = 66;
    QRImage1->Height = 60;
    QRLabel1->Top = 40;
    QRShape2->Visible = false;
    ShapeRodape->Visible = false;

    ColumnHeaderBand1 = &ColumnHeader();
    ColumnHeaderBand1->Name = u"ColumnHeaderBand1"_s;
    ColumnHeaderBand1->Color = QColor(192, 192, 192);
    ColumnHeaderBand1->Height = 20;
    DetailBand1 = &Detail();
    DetailBand1->Name = u"DetailBand1"_s;
    DetailBand1->Color = Qt::white;
    DetailBand1->Height = 17;
}

// Field types outside the cases below, and a column without a field, give false and align left. A
// String column gives false for a Grid but true for a BandedView.
bool TF_Listagem5::ColunaNumerica(const vcl::DBGrid& grid, const db::Field* campo)
{
    if (!campo) return false;
    using T = db::FieldType;
    switch (campo->DataType()) {
    case T::Smallint:
    case T::Integer:
    case T::Word:
    case T::Float:
    case T::Currency:
    case T::BCD:
    case T::Largeint:
        return true;
    case T::String:
    case T::DateTime:
        return grid.Kind() != vcl::GridKind::Grid;
    default:
        return false;
    }
}

void TF_Listagem5::CriaRelatorio(vcl::DBGrid* Grid)
{
    if (!Grid) return;
    db::DataSet* dados = Grid->DataSet();
    // Bound before the null check, so a grid without a dataset also replaces whatever binding the
    // report had.
    SetDataSet(dados);
    if (!dados) return;
    const bool soVisiveis = Grid->Kind() == vcl::GridKind::BandedView;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        vcl::GridColumn& coluna = *Grid->Columns(i);
        // Hidden columns are skipped for a banded view alone; the other kinds list them too.
        if (soVisiveis && !coluna.Visible()) continue;
        AdicionaColuna(*Grid, coluna);
    }
}

void TF_Listagem5::AdicionaColuna(vcl::DBGrid& grid, vcl::GridColumn& coluna)
{
    auto& titulo = ColumnHeaderBand1->AddPrintable<report::Label>();
    titulo.Name = u"QRLabel_"_s + coluna.FieldName();
    titulo.AutoSize = false;
    titulo.Caption = coluna.Caption();
    titulo.Width = coluna.Width();
    titulo.Top = 2;
    titulo.Height = 16;
    titulo.Font.bold = true;
    titulo.Transparent = true;

    auto& dado = DetailBand1->AddPrintable<report::DBText>();
    dado.Name = u"QRDBText_"_s + coluna.FieldName();
    dado.AutoSize = false;
    dado.DataField = coluna.FieldName();
    dado.Left = titulo.Left;
    dado.Width = titulo.Width;
    dado.Top = 0;
    dado.Height = 16;

    const auto alinhamento =
        ColunaNumerica(grid, coluna.Field()) ? report::TextAlignment::Right : report::TextAlignment::Left;
    titulo.Alignment = alinhamento;
    dado.Alignment = alinhamento;

    // The pair is placed last, once its widths are known, because the fit on the page depends on
    // them.
    EncaixaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, titulo, dado,
                          {QRLabel5, QRSysData1, QRLabel6, QRSysData2}, kDeslocamentoPaisagem, true);
}

void ImprimeListagem(vcl::DBGrid& grade, const QString& titulo)
{
    auto listagem = std::make_unique<TF_Listagem5>(Aplicacao());
    listagem->CriaRelatorio(&grade);
    listagem->QRLabel1->Caption = titulo;
    listagem->Preview();
}

void InicializaListagem5()
{
    DefineImpressaoListagem(&ImprimeListagem);
}

}  // namespace fw
