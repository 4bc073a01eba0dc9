#pragma once
// The consult window of generation 5: the single window with a search button,
// detail and print buttons for its descendants, and a grid title click that
// orders the grid's query by the clicked column.

#include "framework/C_Form5.h"
#include "framework/C_Print_Form5.h"

namespace vcl {
class GridColumn;
}

namespace fw {

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    TF_Consult_Form5(vcl::Component* owner, const QString& name);

    vcl::ToolButton* ToolButton1;
    vcl::SpeedButton* B_Localiza;
    vcl::SpeedButton* b_detalhe;
    vcl::SpeedButton* b_imprime;
    vcl::SpeedButton* b_grafico;
    TPrintDialog PrintDialog1;

    // Clears the active control so that a pending edit is written;
    // descendants add their search.
    void B_LocalizaClick(vcl::Component* Sender);
    // Link as a grid's title click: the grid's query is ordered by the column's
    // field, always ascending, with the rewrite of a record editor's title
    // click (AplicaOrdemEditor); a text that does not open gives way to the
    // old one and the error is raised.
    void CliqueTitulo(vcl::GridColumn* Column);
};

}  // namespace fw
