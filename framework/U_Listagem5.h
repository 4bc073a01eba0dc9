#pragma once
// A listing built at run time from the columns of a grid: one bold title per
// column on the silver column header and one data field per column on the
// detail, each as wide as the column in the grid and placed 10 pixels right of
// the previous one. Numeric columns print right-aligned. A grid too wide for a
// portrait page turns the page landscape (the footer's date and page number
// move along); a column that still does not fit is left out.
//
// The caller creates the listing, calls CriaRelatorio with its grid, sets the
// title QRLabel1, previews it and frees it.

#include "framework/U_Relatorio_Default5.h"

namespace db {
class Field;
}
namespace vcl {
class DBGrid;
class GridColumn;
}

namespace fw {

using namespace Qt::StringLiterals;

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    explicit TF_Listagem5(vcl::Component* owner, const QString& name = u"F_Listagem5"_s);

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;

    // The footer items move this far right when the page turns landscape.
    static constexpr double kDeslocamentoPaisagem = 328;

    // Builds the columns from the grid; its kind decides which columns are
    // listed (a banded view lists only its visible ones) and which field types
    // print right-aligned. A grid without a dataset leaves the listing empty.
    void CriaRelatorio(vcl::DBGrid* Grid);

    // True when a field of this type prints right-aligned in a listing made
    // from a grid of this kind (the views also align text and dates right).
    static bool ColunaNumerica(const vcl::DBGrid& grid, const db::Field* campo);

private:
    void AdicionaColuna(vcl::DBGrid& grid, vcl::GridColumn& coluna);
};

// The listing print of a list window: a TF_Listagem5 owned by the
// application, built from the grid, titled, previewed and freed (also when an
// error escapes).
void ImprimeListagem(vcl::DBGrid& grade, const QString& titulo);
// The unit's initialization: makes ImprimeListagem the list windows' listing.
void InicializaListagem5();

}  // namespace fw
