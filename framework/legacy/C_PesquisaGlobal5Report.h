#pragma once
// The multi-select lookup: the rows of a caller's query in a grid with a
// search panel (field, operator, value and case mode), an Ativos/Inativos
// filter when the rows carry an active flag, and check boxes to mark several
// rows. The caller fills parametrosPesquisa before every Open; Open returns
// the chosen values as texts, or nothing when the user cancels. Marks live in
// memory only; nothing is ever written.

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/legacy/C_Global_Form.h"
#include "rtl/StringList.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <memory>

namespace fw {

struct TParametrosPesquisa {
    QString Sql;
    int ResultField = 1;        // counted from 1 among the caller's columns
    int DefaultField = 2;       // the search field preselected, from 1
    int DefaultOperator = 3;    // the operator preselected, from 1 ("Contendo")
    QString nomeCampoAtivo;     // the active-flag column (1 active, 0 inactive); empty for none
    pgStyle Style = pgWordSearch;   // kept for callers: the search panel always shows
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public vcl::Form {
public:
    explicit TF_PesquisaGlobal5Report(vcl::Component* owner);
    ~TF_PesquisaGlobal5Report() override;

    vcl::Panel* Panel1;
    vcl::RadioButton* RadioMaiuscula;
    vcl::RadioButton* RadioMinuscula;
    vcl::RadioButton* RadioIdentico;
    vcl::ComboBox* ComboBox1;
    vcl::ComboBox* ComboBox2;
    vcl::Edit* Word_Search;
    vcl::Panel* pnlAtivo;
    vcl::CheckBox* chkAtivos;
    vcl::CheckBox* chkInativos;
    vcl::ToolBar* ToolBar2;
    vcl::SpeedButton* B_OK;
    vcl::SpeedButton* B_Cancela;
    vcl::SpeedButton* B_Localiza;
    vcl::SpeedButton* B_Tabela;
    vcl::Panel* pnlMultiplasSelecao;
    vcl::SpeedButton* b_SelecionarTodos;
    vcl::SpeedButton* b_DesmarcarTodos;
    vcl::SpeedButton* b_InverterSelecao;
    vcl::DBGrid* cxGrid1DBTableView1;
    vcl::GridColumn* grdColunSelecionado;
    vcl::GridColumn* grdAtivo;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Pesquisar1;
    vcl::MenuItem* OK1;
    vcl::MenuItem* Cancela1;
    vcl::PopupMenu* PopupMenu2;
    vcl::MenuItem* Localizar1;
    db::Query Query;
    db::UpdateSQL UPD_Query;
    db::DataSource DataSource1;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog for the current parameters; the chosen values as
    // texts (empty when none was marked), or nullptr when the user cancels
    // or anything fails.
    std::unique_ptr<rtl::StringList> Open();

    // The comparison of the WHERE line: operator and the value as one literal.
    static QString Predicado(const QString& operador, const QString& valor);

    // Grid columns 0 (grdColunSelecionado) to 9 (cxGrid1DBTableView1Column10).
    vcl::GridColumn* Coluna(int indice) const;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormCloseQuery(vcl::Component* Sender, bool& CanClose);
    void B_OKClick(vcl::Component* Sender);
    void B_CancelaClick(vcl::Component* Sender);
    void B_LocalizaClick(vcl::Component* Sender);
    void Localizar1Click(vcl::Component* Sender);
    void Pesquisar1Click(vcl::Component* Sender);
    void OK1Click(vcl::Component* Sender);
    void Cancela1Click(vcl::Component* Sender);
    void Word_SearchChange(vcl::Component* Sender);
    void Word_SearchKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void chkAtivosClick(vcl::Component* Sender);
    void chkInativosClick(vcl::Component* Sender);
    void cxGrid1DBTableView1DblClick(vcl::Component* Sender);
    void b_SelecionarTodosClick(vcl::Component* Sender);
    void b_DesmarcarTodosClick(vcl::Component* Sender);
    void b_InverterSelecaoClick(vcl::Component* Sender);
    void DBGrid1DblClick(vcl::Component* Sender);
    void DBGrid3D1DblClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void B_SairClick2(vcl::Component* Sender);

    // The colours a row is drawn with (cxGrid1DBTableView1CustomDrawCell):
    // white on dark blue when selected, red for an inactive row while the
    // active filter shows, black otherwise.
    struct CoresLinha {
        QColor texto;
        QColor fundo;
    };
    CoresLinha CorLinha(int linha, bool selecionada) const;
    // Turns the mark of one grid row (the check-box column's click).
    void AlternaMarca(int linha);

private:
    void Reinicia();
    void MontaSqlBase();
    enum class ModoMarca { Todas, Nenhuma, Inverte };
    void Marca(ModoMarca modo);
    bool carregando_ = false;
    std::vector<vcl::GridColumn*> colunas_;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace fw
