#pragma once
// The record editor of generation 5: shown modally on the current record of
// a list window's query (MainTable), it inserts, changes, shows or deletes
// that record, saving with cached updates inside a transaction of the shared
// session. It reads the user's denials at every operation, turns itself
// read-only when the user may not change records, asks before closing with
// unsaved changes, and runs the focused edit's exit handler once before
// saving.
//
// A descendant puts its data-aware controls on the list's data source
// (under the tool bar, ClientLayout), its checks in the BeforePost of the
// list's query (a message, then rtl::Abort()), and may set FirstTabField
// and OnCommit. The list creates one editor with itself and reuses it.
//
// Grava commits on the session the library shares with the host: when the
// host holds an open transaction, its work is committed with the record.

#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace fw {

// The text of a title click on a DBGrid inside an editor: the last ORDER BY
// marker line other than the first goes with every line after it; when there
// was none, the WHERE marker is appended (whether or not the text holds one);
// then the ORDER BY marker and ORDER BY "<field>".
void AplicaOrdemEditor(QStringList& linhas, const QString& campo);

// One save or delete of a record editor, in its own transaction of the shared
// session: the delete, or the post of a record in edit; the cached updates
// applied; `onCommit` (when set) told whether it was a delete; the session
// committed and the cache cleared. On a failure the session rolls back, a
// deleted record comes back and a saved one is in edit again; the error goes on.
void AplicaRegistro(db::Query& tabela, bool exclusao, const std::function<void(bool)>& onCommit);

// One control parked by read-only mode (entry 0 keeps the window's show handler).
struct TSavedObject {
    QPointer<QObject> SavedObject;
    vcl::Component* Componente = nullptr;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    vcl::NotifyEvent OnShow;
};
using TSavedObjects = std::vector<TSavedObject>;

// The record operations, read-only mode and handlers both editor generations
// share; the window supplies its permissions, its texts, its change test and
// whether OnCommit runs.
class TEditorRegistro {
public:
    vcl::SpeedButton* B_Novo = nullptr;
    vcl::SpeedButton* B_Grava = nullptr;
    vcl::SpeedButton* B_Sair = nullptr;
    vcl::MenuItem* Novo1 = nullptr;
    vcl::MenuItem* Grava1 = nullptr;
    vcl::MenuItem* Sair1 = nullptr;
    // For child grids; no handlers here.
    vcl::MenuItem* Adiciona1 = nullptr;
    vcl::MenuItem* Modifica1 = nullptr;
    vcl::MenuItem* Exclui1 = nullptr;

    // The list's query being edited (set by each record operation).
    db::Query* MainTable = nullptr;
    // Focused when the window shows.
    vcl::Control* FirstTabField = nullptr;
    // Runs inside the transaction just before the commit: true after a delete,
    // false after a save.
    std::function<void(bool)> OnCommit;
    // The denials read by the last record operation.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    // Deletes the current record without showing the window; with Pergunta the
    // user's answer replaces Retorno, and only Yes (6) deletes.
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

protected:
    // Whether a save or delete runs the window's OnCommit before committing.
    enum class OnCommitNaGravacao { Dispara, NaoDispara };
    TEditorRegistro(vcl::Form& janela, OnCommitNaGravacao onCommit)
        : janela_(janela), rodaOnCommit_(onCommit == OnCommitNaGravacao::Dispara) {}
    virtual ~TEditorRegistro() = default;

private:
    virtual void LePermissoes() = 0;
    virtual QString TextoExcluir() const = 0;
    virtual QString TextoGravar() const = 0;
    virtual bool RegistroMudou(const db::DataSet* d) const = 0;

    // Read-only mode: parks the controls that write and marks the datasets
    // bound to the window read-only; Restaura gives every parked state back.
    void Estaciona();
    void Restaura();
    void LiberaDados();
    // Cancels a record the modal run left in insert or edit.
    void CancelaPendente();
    // Deletes (or posts) and applies the cache inside a transaction of the
    // query's own connection; a failure rolls back and is raised.
    enum class Operacao { Gravacao, Exclusao };
    void Aplica(Operacao operacao);

    vcl::Form& janela_;
    const bool rodaOnCommit_;
    // A save asked for while this editor is already saving (a child's handler
    // saving its parent first) is the running save's work: it does nothing.
    int aplicando_ = 0;
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    // The datasets read-only mode locked, with their own flag, and the data
    // sources through which the window's controls show them.
    std::vector<std::pair<db::DataSet*, bool>> dadosTravados_;
    std::vector<db::DataSource*> fontesTravadas_;
};

class TF_DetailGrid5 : public vcl::Form, public TEditorRegistro {
public:
    TF_DetailGrid5(vcl::Component* owner, const QString& name);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::ToolButton* Template_Separator1;
    vcl::ToolButton* Template_Separator2;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* N1;
    // For child grids; no handlers here.
    vcl::PopupMenu* PopupMenu2;

    QVBoxLayout* ClientLayout() const { return client_; }
    // "Deseja excluir registro?" and "Dados alterados. Deseja gravar o registro?" in the active language.
    QString IDS_0() const;
    QString IDS_1() const;

private:
    void LePermissoes() override;
    QString TextoExcluir() const override { return IDS_0(); }
    QString TextoGravar() const override { return IDS_1(); }
    bool RegistroMudou(const db::DataSet* d) const override;

    QVBoxLayout* client_;
};

}  // namespace fw
