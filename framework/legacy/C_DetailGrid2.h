#pragma once
// The record editor of the older generation. A list window creates its
// editors once and opens them for a record through NovoRegistro,
// AlteraRegistro, ExcluiRegistro and ConsultaRegistro, passing its query (in
// cached-update mode, with an update object). Saving runs inside a database
// transaction together with the OnCommit hook, through which a descendant
// writes its dependent rows. A user without update permission sees the record
// read-only: every speed button and menu item but Sair disabled, data grids
// read-only; the next NovoRegistro gives them back.
//
// A descendant calls FormCreate first in its own FormCreate, then sets
// FirstTabField and, when needed, OnCommit; calls FormShow in its FormShow;
// overrides Novo (defaults after the insert, base first) and Grava (checks,
// then the base to save); calls FormClose from its own FormClose.

#include "db/Query.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/legacy/C_Global_Form.h"
#include "vcl/Menus.h"

#include <functional>
#include <vector>

namespace fw {

using namespace Qt::StringLiterals;

// The translator of the editor's texts (only Portuguese texts exist).
struct TsiLang {
    QStringList Languages{u"Portuguese"_s, u"Spanish"_s, u"English"_s};
    TsiLangDispatcher* Dispatcher = nullptr;
};

class TF_DetailGrid2 : public vcl::Form {
public:
    // One saved control state of read-only mode. Nested: the generation-5
    // editor has its own TSavedObject with other members.
    struct TSavedObject {
        vcl::Component* SavedObject = nullptr;
        QString SavedClass;          // "TSpeedButton", "TMenuItem" or "TDBGrid"
        bool Enabled = false;        // buttons and menu items
        bool ReadOnly = false;       // grids
        vcl::NotifyEvent OnShow;     // entry 0 only: the window's show handler
    };
    // Entry 0 holds the window's show handler, each further entry one control.
    // It grows with the window: any number of controls can be saved.
    using TSavedObjects = std::vector<TSavedObject>;

    TF_DetailGrid2(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Novo;
    vcl::SpeedButton* B_Grava;
    vcl::SpeedButton* B_Sair;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Novo1;
    vcl::MenuItem* Grava1;
    vcl::MenuItem* N1;
    vcl::MenuItem* Sair1;
    // For a descendant's detail grids; no handlers here.
    vcl::PopupMenu* PopupMenu2;
    vcl::MenuItem* Adiciona1;
    vcl::MenuItem* Modifica1;
    vcl::MenuItem* Exclui1;
    TsiLang siLang_F_DetailGrid2;

    QVBoxLayout* ClientLayout() const { return client_; }

    db::Query* MainTable = nullptr;
    vcl::Control* FirstTabField = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the saving transaction: true when deleting, false when saving.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    int ButtonResult = 0;

    void NovoRegistro(db::Query* MTable);
    void AlteraRegistro(db::Query* MTable);
    void ExcluiRegistro(db::Query* MTable);
    void ConsultaRegistro(db::Query* MTable);

    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    void ExecutaOnExit();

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

    int SavedObjectsCount() const { return int(SavedObjects.size()); }

private:
    void LePermissoesUsuario();
    void RestauraEstados();
    void ModoSomenteLeitura();

    TSavedObjects SavedObjects;
    bool SaveObjectsNow = false;
    vcl::Control* CurrentComponent = nullptr;
    QVBoxLayout* client_;
};

}  // namespace fw
