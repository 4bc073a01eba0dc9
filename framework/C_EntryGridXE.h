#pragma once
// The list window of the XE generation: the frame with the list buttons, the
// main query MainTable on the library's second connection and the companies
// the user may see. The base keeps only the buttons in step with the data:
// it reads no permissions (its denials stay false), and has no filter, no
// title-click ordering and no listing print. Descendants add the grid and
// link the buttons and menu items.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Global_FormXE.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace fw {

class TCF_EntryGridXE : public TCF_Global_FormXE {
public:
    TCF_EntryGridXE(vcl::Component* owner, const QString& name);

    vcl::SpeedButton* btnNovo;
    vcl::SpeedButton* btnAltera;
    vcl::SpeedButton* btnExclui;
    vcl::SpeedButton* btnLocaliza;
    vcl::SpeedButton* btnPesquisa;   // hidden
    vcl::SpeedButton* btnFiltro;
    vcl::SpeedButton* btnImprime;
    vcl::SpeedButton* btnSair;
    vcl::Button* cxButton1;          // hidden

    // On Global_Library.DBXConnection (when it exists as the window is made).
    db::Query MainTable;
    db::DataSource dsMainTable;
    db::Query qryEmpresa;
    db::DataSource dsEmpresa;

    vcl::PopupMenu* Main_PopupMenu;
    vcl::MenuItem* Novo1;
    vcl::MenuItem* Altera1;
    vcl::MenuItem* Exclui1;
    vcl::MenuItem* N1;
    vcl::MenuItem* Localizar;
    vcl::MenuItem* LimparFiltro;
    vcl::MenuItem* N2;
    vcl::MenuItem* Imprime1;
    vcl::MenuItem* N3;
    vcl::MenuItem* Sair1;

    void AtivaDesativaBotoesXE();
    // The menu decision of the single XE window, for the list.
    bool LocalizaFiltroGrid();

    void FormCreate(vcl::Component* Sender);
    void btnSairClick(vcl::Component* Sender);
    void MainTableAfterOpen(db::DataSet& DataSet);
    void MainTableAfterPost(db::DataSet& DataSet);
    void MainTableAfterDelete(db::DataSet& DataSet);

private:
    // Never read from the database.
    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;
};

}  // namespace fw
