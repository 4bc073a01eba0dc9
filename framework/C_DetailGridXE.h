#pragma once
// The record editor of the XE generation: the operations of the generation-5
// editor on a query of the library's second connection, whose transactions
// are its own (the host's open transaction is left alone). Its confirmations
// are fixed Portuguese texts, it never runs OnCommit, and a save or delete
// whose updates fail to apply is a failure: rolled back, the changes kept
// and the record back in edit, with the first failing row's error raised.
//
// The base links only its three buttons: a descendant links the window's
// create, show, close and activate handlers and the menu items to the
// handlers below, calling them first from its own.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_Global_FormXE.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"

#include <functional>
#include <vector>

namespace fw {

class TCF_DetailGridXE : public TCF_Global_FormXE {
public:
    TCF_DetailGridXE(vcl::Component* owner, const QString& name);

    vcl::SpeedButton* B_Novo;
    vcl::SpeedButton* B_Grava;
    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* Detail_PopupMenu;
    vcl::MenuItem* Novo1;
    vcl::MenuItem* Grava1;
    vcl::MenuItem* Sair1;
    // For child grids; no handlers here.
    vcl::PopupMenu* Child_PopupMenu;
    vcl::MenuItem* Adiciona1;
    vcl::MenuItem* Modifica1;
    vcl::MenuItem* Exclui1;

    db::Query* MainTable = nullptr;
    vcl::Control* FirstTabField = nullptr;
    // Set to an empty procedure at creation and never run.
    std::function<void(bool)> OnCommit;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::Query& MTable);
    void Novo();
    void Altera();
    void Cancela();
    void Grava();
    void ExecutaOnExit();
    void CliqueTitulo(vcl::GridColumn* Column);

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormActivate(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void FormKeyPress(vcl::Component* Sender, QChar& Key);
    void B_NovoClick(vcl::Component* Sender);
    void B_GravaClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void Novo1Click(vcl::Component* Sender);
    void Grava1Click(vcl::Component* Sender);
    void Sair1Click(vcl::Component* Sender);

private:
    void LePermissoes();
    void Estaciona();
    void Restaura();
    void LiberaDados();
    void CancelaPendente();

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    std::vector<std::pair<db::DataSet*, bool>> dadosTravados_;
    std::vector<db::DataSource*> fontesTravadas_;
};

}  // namespace fw
