#pragma once
// The lookup dialogs every code field opens: the caller hands over a SELECT,
// the dialog lists its rows, narrows them by one column with an operator and
// a value, sorts them by a column title, and returns one column of the row
// picked (null when nothing is picked). One design, three classes:
// TF_PesquisaGlobal5 (this unit, the BDE windows'), TF_PesquisaGlobalXE (its
// twin on the second connection) and the older TF_PesquisaGlobal2. Each has
// one instance, created at load and reused for every lookup.
//
// The SQL text is rewritten around two marker lines:
//   SELECT * FROM (
//   <the caller's statement>
//   )
//   /* Clausula WHERE */       <- the search owns this part
//   /* Clausula ORDER BY */    <- the title click owns this part
// What the user types reaches the SQL only as a quoted literal (quotes
// doubled); column names come from the result's own field list.

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_Global_Form5.h"
#include "vcl/DBGrids.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <QMap>
#include <QStringList>

namespace fw {

// pgSingle shows only the list; pgWordSearch also the search panel.
enum pgStyle { pgSingle, pgWordSearch };

// ---- the texts the dialogs write (no window needed)
// The lines Open sets: the wrapped statement, the two markers and, when an
// order column is given, ORDER BY "<trimmed column>".
QStringList LinhasPesquisa(const QString& SQL, const QString& OrderField);
// A name in double quotes, a double quote inside doubled.
QString NomeEntreAspas(const QString& nome);
// The condition of a search: the value trimmed and written as a literal
// (single quotes doubled) after the operator; "Contendo", "Iniciado" and
// "Finalizado" are LIKE with % around, after or before it; any other text is
// the comparison operator itself. Ends with a blank.
QString PredicadoPesquisa(const QString& operador, const QString& valor);
// How the search compares: Upper("COL") with the value in upper case,
// Lower("COL") with it in lower case, or "COL" with the value as typed.
enum class ModoComparacao { Maiusculas, Minusculas, Identico };
// "WHERE <column expression> <condition>".
QString LinhaWherePesquisa(const QString& campo, const QString& operador, const QString& valor, ModoComparacao modo);
// Search: from the last WHERE marker up to (not including) the last ORDER
// BY marker the lines go, and the marker with the new WHERE line takes their
// place; the ordering stays.
void AplicaBuscaPesquisa(QStringList& linhas, const QString& linhaWhere);
// Title click: the last ORDER BY marker and every line after it go; the
// marker and ORDER BY "<field>" are appended; the WHERE part stays.
void AplicaOrdemPesquisa(QStringList& linhas, const QString& campo);

// The choosing of a row every lookup dialog has: OK, Cancel, their menu
// items, the grid's double click and the menu's search.
class TEscolhaPesquisa {
public:
    vcl::SpeedButton* B_OK = nullptr;
    vcl::SpeedButton* B_Cancela = nullptr;
    vcl::DBGrid* DBGrid1 = nullptr;
    vcl::MenuItem* OK1 = nullptr;
    vcl::MenuItem* Cancela1 = nullptr;

    void B_OKClick(vcl::Component* Sender);
    void B_CancelaClick(vcl::Component* Sender);
    void DBGrid1DblClick(vcl::Component* Sender);
    void OK1Click(vcl::Component* Sender);
    void Cancela1Click(vcl::Component* Sender);
    void Pesquisar1Click(vcl::Component* Sender);

protected:
    explicit TEscolhaPesquisa(vcl::Form& janela) : janela_(janela) {}
    virtual ~TEscolhaPesquisa() = default;

    virtual vcl::SpeedButton* BotaoBusca() const = 0;
    // The search from the search panel's menu: then the grid takes the focus.
    void BuscaEFocaGrade();

private:
    vcl::Form& janela_;
};

// The common design of the three dialogs; each class adds its dataset and
// its search button.
class TF_PesquisaGlobalBase : public vcl::Form, public TEscolhaPesquisa {
public:
    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_Tabela;   // never visible
    vcl::Panel* Panel1;           // the search panel
    vcl::ComboBox* ComboBox1;     // the result's column names
    vcl::ComboBox* ComboBox2;     // the operators
    vcl::Edit* Word_Search;
    vcl::RadioButton* RadioMaiuscula;
    vcl::RadioButton* RadioMinuscula;
    vcl::RadioButton* RadioIdentico;
    db::DataSource DataSource1;
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* Pesquisar1;
    vcl::MenuItem* N1;
    vcl::PopupMenu* PopupMenu2;
    vcl::MenuItem* Localizar1;

    QString Predicado(const QString& operador, const QString& valor) const
    {
        return PredicadoPesquisa(operador, valor);
    }

    void Localizar1Click(vcl::Component* Sender);
    void Word_SearchKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void Word_SearchChange(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void DBGrid1TitleClick(vcl::GridColumn* Column);

    // Display formats of the next opening's columns, by column name (amounts
    // as ",0.00"); forgotten when that opening ends.
    QMap<QString, QString> FormatosColunas;

protected:
    enum class Geracao { G2, G5, XE };
    TF_PesquisaGlobalBase(vcl::Component* owner, const QString& name, Geracao geracao);

    // The rows the grid shows, the statement's lines, and how they are read again.
    virtual db::DataSet& Dados() = 0;
    virtual db::SqlLines& Texto() = 0;
    virtual void Reabre() = 0;

    // Open of every generation (generation 2 passes no order column).
    rtl::Variant Executa(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                         const QString& OrderField);
    // The search of every generation.
    void Busca();
    // Gives the columns named in FormatosColunas their display formats.
    void AplicaFormatos();
    // Hides the ROWID columns of the grid (generations 5 and XE).
    void OcultaRowId();

    vcl::SpeedButton* BotaoBusca() const override { return botaoBusca_; }

private:
    Geracao geracao_;
    vcl::SpeedButton* botaoBusca_ = nullptr;
};

class TF_PesquisaGlobal5 : public TF_PesquisaGlobalBase {
public:
    explicit TF_PesquisaGlobal5(vcl::Component* owner);

    vcl::SpeedButton* B_Localiza;   // "&Localizar": disabled until a value is typed
    db::Query Query;                // on "Data_Base"

    rtl::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                      const QString& OrderField);

    void B_LocalizaClick(vcl::Component* Sender);
    void QueryAfterOpen(db::DataSet& DataSet);

protected:
    db::DataSet& Dados() override { return Query; }
    db::SqlLines& Texto() override { return Query.SQL(); }
    void Reabre() override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace fw
