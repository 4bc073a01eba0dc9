#pragma once
// A listing laid out at run time from the visible columns of a data grid, on
// the page frame of the older reports. A column that does not fit turns the
// page to landscape once; columns that still do not fit are left out.

#include "framework/legacy/U_Relatorio_Default.h"

namespace vcl {
class DBGrid;
}

namespace fw {

using namespace Qt::StringLiterals;

class TF_Listagem : public TF_Relatorio_Default {
public:
    explicit TF_Listagem(vcl::Component* owner, const QString& name = u"F_Listagem"_s);
    const char* ClassName() const override { return "TF_Listagem"; }

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;

    // One title and one field per visible column of the grid, in column
    // order. Prints nothing: the caller sets the title and previews.
    void CriaRelatorio(vcl::DBGrid* Grid);

private:
    void RodapeBeforePrint(report::Band& Sender);
    report::Shape* linhaRodape_;
    bool virouPaisagem_ = false;
};

// The listing the older list window builds and previews.
extern TF_Listagem* F_Listagem;

}  // namespace fw
