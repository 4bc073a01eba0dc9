#pragma once
// The list window of generation 5: a grid over the main query MainTable
// (cached updates, update object UPD_MainTable) with a tool bar for new,
// change, delete, search, filter and print. It reads the user's denials when
// shown, keeps the buttons in step with the data, orders the query by a
// clicked column title, filters it through the criteria dialog (keeping the
// criteria while the window stays open) and prints the grid as a listing.
//
// A descendant is short: it writes MainTable's SQL and UPD_MainTable's
// statements, puts its grid under the tool bar (ClientLayout) and assigns
// Grid, cxGridTV or cxGridBandTV, creates its record editor in its FormCreate
// after calling this one, and links B_NovoClick (NovoRegistro), B_AlteraClick
// and B_ExcluiClick (this one first, then AlteraRegistro or ExcluiRegistro).
// Its query is written so that appending a WHERE at its end is valid, as in
// "SELECT * FROM ( ... )"; the first title click or filter adds the markers
// "/* Clausula WHERE */" (the filter's part) and "/* Clausula ORDER BY */"
// (the title click's part).

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/U_ZORPA.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"

#include <QStringList>
#include <functional>

class QVBoxLayout;

namespace fw {

class TF_FiltroGlobal2;

// The text of a title click on a list's DBGrid or grid view: the last ORDER
// BY marker line other than the first line goes with every line after it,
// the WHERE marker is appended when the whole text lacks it, then the ORDER
// BY marker and `linhaOrdem` ("ORDER BY ...").
void AplicaOrdemLista(QStringList& linhas, const QString& linhaOrdem);

// The tool bar of a list in step with its data: new unless denied; change
// and print with a current record, delete too unless denied; a hidden button
// keeps whatever state it had; each menu item follows its button.
struct BotoesLista {
    vcl::SpeedButton* novo;
    vcl::SpeedButton* altera;
    vcl::SpeedButton* exclui;
    vcl::SpeedButton* imprime;
    vcl::MenuItem* novo1;
    vcl::MenuItem* altera1;
    vcl::MenuItem* exclui1;
    vcl::MenuItem* imprime1;
};
void AtivaBotoesLista(const BotoesLista& botoes, const db::DataSet& dados, bool negaInsercao, bool negaExclusao);

// Gives the query the new lines and opens it; when they do not open, the old
// text and parameter values come back and are reopened, and the error is raised.
void ReabreComTexto(db::Query& query, const QStringList& linhas);

// The listing of a list window: the grid it prints and its title. Set by the
// listings unit; until then printing says it is not available.
using ImpressaoListagem = std::function<void(vcl::DBGrid& grade, const QString& titulo)>;
void DefineImpressaoListagem(ImpressaoListagem impressao);

class TF_EntryGrid5 : public vcl::Form {
public:
    TF_EntryGrid5(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::Panel* Template_Panel1;          // under the tool bar: where the grid goes
    vcl::SpeedButton* B_Novo;
    vcl::SpeedButton* B_Altera;
    vcl::SpeedButton* B_Exclui;
    vcl::ToolButton* Template_Separator1;
    vcl::SpeedButton* B_Localiza;
    vcl::SpeedButton* B_Pesquisa_Principal;   // hidden
    vcl::SpeedButton* B_Filtro;
    vcl::ToolButton* Template_Separator2;
    vcl::SpeedButton* B_Print;
    vcl::ToolButton* Template_Separator3;
    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Novo1;
    vcl::MenuItem* Altera1;
    vcl::MenuItem* Exclui1;
    vcl::MenuItem* N1;
    vcl::MenuItem* Filtro1;
    vcl::MenuItem* Imprime1;
    vcl::MenuItem* N2;
    vcl::MenuItem* Sair1;

    db::UpdateSQL UPD_MainTable;
    db::Query MainTable;                  // "Data_Base", cached updates, UPD_MainTable
    db::DataSource DS_MainTable;
    db::MemDataSet Q_Criterio_Filtro2;    // the kept criteria, in memory only

    // The grid to print: the first assigned of the three.
    vcl::DBGrid* Grid = nullptr;
    vcl::DBGrid* cxGridTV = nullptr;
    vcl::DBGrid* cxGridBandTV = nullptr;

    QVBoxLayout* ClientLayout() const { return client_; }
    // "Listagem " in the active language.
    QString IDS_0() const;

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(vcl::GridColumn* Column);
    void CliqueTituloCxGrid(vcl::DBGrid* pGrid, vcl::GridColumn* Column);

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void FormDestroy(vcl::Component* Sender);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void B_LocalizaClick(vcl::Component* Sender);
    void B_FiltroClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void Novo1Click(vcl::Component* Sender);
    void Altera1Click(vcl::Component* Sender);
    void Exclui1Click(vcl::Component* Sender);
    void Filtro1Click(vcl::Component* Sender);
    void Imprime1Click(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);
    void MainTableAfterOpen(db::DataSet& DataSet);
    void MainTableAfterPost(db::DataSet& DataSet);
    void MainTableAfterDelete(db::DataSet& DataSet);

private:
    void OrdenaPor(db::Query& query, const QString& linhaOrdem);

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QVBoxLayout* client_;
};

}  // namespace fw
