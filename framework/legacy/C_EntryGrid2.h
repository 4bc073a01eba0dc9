#pragma once
// The list window of the older generation: the rows of one query in a grid,
// a strip to create, change, delete, filter and print rows, the user's
// permissions read when shown, filtering and sorting through the criteria
// dialog by wrapping the window's initial SQL, sorting by a column title,
// printing the grid as a listing, and refreshing the current row after a
// record editor saved it.
//
// A descendant calls FormCreate first in its own FormCreate and sets
// MainTable (owner: the window) and the grid field that matches its grid;
// calls FormShow after any change to its SQL the filter must keep; calls
// FormDestroy; links B_Novo to its own handler; calls AtualizaValueFields
// after a record editor returns.

#include "db/Query.h"
#include "framework/legacy/C_Global_Form.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"

namespace fw {

class TF_EntryGrid2 : public vcl::Form {
public:
    TF_EntryGrid2(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Novo;
    vcl::SpeedButton* B_Altera;
    vcl::SpeedButton* B_Exclui;
    vcl::SpeedButton* B_Filtro;
    vcl::SpeedButton* B_Print;
    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Novo1;
    vcl::MenuItem* Altera1;
    vcl::MenuItem* Exclui1;
    vcl::MenuItem* Filtro1;
    vcl::MenuItem* Imprime1;
    vcl::MenuItem* Sair1;
    vcl::MenuItem* Permisses1;

    QVBoxLayout* ClientLayout() const { return client_; }

    db::Query* MainTable = nullptr;
    vcl::DBGrid* Grid = nullptr;           // a plain data grid
    vcl::DBGrid* cxGridTV = nullptr;       // a table view
    vcl::DBGrid* cxGridBandTV = nullptr;   // a banded view
    db::Query* MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void B_FiltroClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void Novo1Click(vcl::Component* Sender);
    void Altera1Click(vcl::Component* Sender);
    void Exclui1Click(vcl::Component* Sender);
    void Filtro1Click(vcl::Component* Sender);
    void Imprime1Click(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);
    // Column-title sorting; a descendant links its grid's title click to it.
    void OnCliqueTitulo(vcl::GridColumn* Column);

    void SetMaintableFiltro(db::Query* Query) { MainTableFiltro = Query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // The remembered criteria plus an extra condition, without the dialog.
    void AplicaFiltro(const QString& Condicao);
    // Shows the database's values of the current row of MainTable, found by
    // its unique key column. Nothing is written anywhere.
    void AtualizaValueFields(const QString& pChaveUnica);

private:
    // The criteria dialog shown to the user, or run hidden with a caller's condition.
    enum class ModoFiltro { Dialogo, Oculto };
    void Filtra(ModoFiltro modo, const QString* condicao);
    QVBoxLayout* client_;
};

}  // namespace fw
