#pragma once
// The first-generation lookup dialog: the caller writes the whole SELECT into
// the dialog's query, with the parameter :WordSearch where the typed text
// goes, sets ResultField and WordSearch and calls Open; after a pick every
// column of the row is read back with GetResults. One instance,
// F_PesquisaGlobal, created at load.
//
// The unit also holds OrdenaColunaGrid, the column-title sort of any grid on
// a query, which toggles between ascending and descending.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_PesquisaGlobal5.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <vector>

namespace fw {

class TF_PesquisaGlobal : public vcl::Form, public TEscolhaPesquisa {
public:
    explicit TF_PesquisaGlobal(vcl::Component* owner);

    db::Query Query;                    // on "Data_Base"; SQL and params set by the caller
    db::DataSource DataSource1;
    int ResultField = 1;                // 1-based column Open returns
    bool WordSearch = false;            // shows the search panel and feeds :WordSearch
    std::vector<rtl::Variant> Results;  // every column of the row last picked

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Tabela;         // never visible
    vcl::Panel* Panel1;                 // the search panel
    vcl::SpeedButton* B_Pesquisa;
    vcl::Label* Label1;
    vcl::Edit* Word_Search;
    vcl::RadioButton* RadioButton1;     // "Conteúdo"
    vcl::RadioButton* RadioButton2;     // "Iniciado por"
    vcl::RadioButton* RadioButton3;     // "Finalizado por"
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Pesquisar1;
    vcl::MenuItem* N1;
    vcl::PopupMenu* PopupMenu2;
    vcl::MenuItem* Pesquisar2;

    // The value of column ResultField of the row picked, or null.
    rtl::Variant Open();
    // Column `index` (1-based) of the row picked by the last successful Open.
    rtl::Variant GetResults(int index) const;

    void FormShow(vcl::Component* Sender);
    void B_PesquisaClick(vcl::Component* Sender);
    void Pesquisar2Click(vcl::Component* Sender);
    void DBGrid1TitleClick(vcl::GridColumn* Column);

private:
    vcl::SpeedButton* BotaoBusca() const override { return B_Pesquisa; }
    // :WordSearch from the typed text, trimmed and in upper case, with % by the mode.
    void DefineWordSearch();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

// The text OrdenaColunaGrid gives a query whose text is `texto` when the
// column `campo` is clicked: split at the first "where" and the first
// "order by" (any case, anywhere in the text), the condition kept, and
// ' order by "<campo>" ASC /* ORDER ASC */' or, when the text already orders
// ascending by that column, ' DESC /* ORDER DESC */'. A text ordered by
// exactly the quoted column and nothing else loses its ordering.
QString TextoOrdenaColunaGrid(const QString& texto, const QString& campo);
// Sorts the grid's query by the clicked column (nothing for a dataset that is
// no query), keeping its parameters. When the new text cannot be opened:
// "Erro no filtro!", the old text back and reopened, and a silent abort.
void OrdenaColunaGrid(vcl::DBGrid* Grid, vcl::GridColumn* Column);

}  // namespace fw
