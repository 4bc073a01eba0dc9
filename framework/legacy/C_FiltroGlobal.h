#pragma once
// The criteria dialog of the older generation. The list window hands it its
// initial SQL, the remembered criterion, an extra condition and the sort
// fields; OK wraps the SQL in a derived table with the criterion as WHERE
// clause and the sort fields as ORDER BY clause, after trying the statement
// once with an always-false condition so that a faulty criterion is reported
// while the dialog is still open. The criterion is SQL the user types (the
// operator buttons help); it must keep to one read-only condition.

#include "db/Query.h"
#include "framework/legacy/C_Global_Form.h"
#include "framework/legacy/Controles.h"
#include "vcl/StdCtrls.h"

#include <vector>

namespace vcl {
template <class F>
class FormBuilder;
}

namespace fw {

using namespace Qt::StringLiterals;

class TF_FiltroGlobal : public vcl::Form {
public:
    explicit TF_FiltroGlobal(vcl::Component* owner, const QString& name = u"F_FiltroGlobal"_s);

    // ---- the window: tool bar and pages (C_FiltroGlobal.cpp)
    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_OK;
    vcl::SpeedButton* B_Cancela;
    vcl::PageControl* PageControl1;

    // ---- TabSheet1, the criterion (C_FiltroGlobal.Criterio.cpp)
    vcl::TabSheet* TabSheet1;
    vcl::Label* Label1;
    ListBox* ListFieldWhere;
    vcl::Label* Label2;
    vcl::Memo* MemoWhere;
    vcl::SpeedButton* SpeedButton1;    // Limpar
    vcl::SpeedButton* SpeedButton2;    // Restaurar
    vcl::GroupBox* GroupBox1;
    vcl::SpeedButton* SpeedButton3;    // =
    vcl::SpeedButton* SpeedButton4;    // (
    vcl::SpeedButton* SpeedButton5;    // )
    vcl::SpeedButton* SpeedButton6;    // <>
    vcl::SpeedButton* SpeedButton7;    // Iniciado por
    vcl::SpeedButton* SpeedButton8;    // OU
    vcl::SpeedButton* SpeedButton9;    // E
    vcl::SpeedButton* SpeedButton10;   // Finalizado por
    vcl::SpeedButton* SpeedButton11;   // Contendo
    vcl::SpeedButton* SpeedButton12;   // Período
    vcl::SpeedButton* SpeedButton13;   // <=
    vcl::SpeedButton* SpeedButton14;   // <
    vcl::SpeedButton* SpeedButton15;   // >=
    vcl::SpeedButton* SpeedButton16;   // >

    // ---- TabSheet2, the sort order (C_FiltroGlobal.Classificacao.cpp)
    vcl::TabSheet* TabSheet2;
    vcl::Label* Label3;
    ListBox* ListFieldOrder;
    vcl::Label* Label4;
    ListBox* ListFieldOrderSelect;
    vcl::Button* B_adiciona;
    vcl::Button* B_Remove;
    vcl::CheckBox* ckDesc;

    db::Query Query1;

    // Set by the caller before Filtro.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    // The statement OK built.
    QString ResultCommand;

    // Per parameter of the list's query: its value, name and data type.
    struct ParametroSalvo {
        rtl::Variant valor;
        QString nome;
        db::FieldType tipo = db::FieldType::Unknown;
    };
    std::vector<ParametroSalvo> ParametersValues;
    int ParametersCount = 0;

    // Prepares the dialog from the query and returns the statement to run:
    // the new one after OK, the query's current SQL text after Cancela. With
    // Oculto the dialog is not shown: OK is pressed at once.
    QString Filtro(db::Query* MainTable, bool Oculto);

    // One criterion fragment for the field chosen in ListFieldWhere ("" when
    // nothing is to be added).
    QString Expressao(const QString& titulo, const QString& operador);
    QString ExpressaoLike(int opcao);

    void B_OKClick(vcl::Component* Sender);
    void B_CancelaClick(vcl::Component* Sender);
    void B_adicionaClick(vcl::Component* Sender);
    void B_RemoveClick(vcl::Component* Sender);
    void ListFieldOrderDblClick(vcl::Component* Sender);
    void ListFieldOrderSelectDblClick(vcl::Component* Sender);
    void ListFieldWhereDblClick(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void SpeedButton4Click(vcl::Component* Sender);
    void SpeedButton5Click(vcl::Component* Sender);
    void SpeedButton6Click(vcl::Component* Sender);
    void SpeedButton7Click(vcl::Component* Sender);
    void SpeedButton8Click(vcl::Component* Sender);
    void SpeedButton9Click(vcl::Component* Sender);
    void SpeedButton10Click(vcl::Component* Sender);
    void SpeedButton11Click(vcl::Component* Sender);
    void SpeedButton12Click(vcl::Component* Sender);
    void SpeedButton13Click(vcl::Component* Sender);
    void SpeedButton14Click(vcl::Component* Sender);
    void SpeedButton15Click(vcl::Component* Sender);
    void SpeedButton16Click(vcl::Component* Sender);

    // The sort list as comma text (what the list window remembers).
    QString OrdemComoTexto() const;
    void DefineOrdem(const QString& textoVirgulas);

private:
    // Each tab's controls, in the tab's own source file.
    void MontaCriterio(vcl::FormBuilder<TF_FiltroGlobal>& b);
    void MontaClassificacao(vcl::FormBuilder<TF_FiltroGlobal>& b);

    // The typed value as SQL for the chosen field (quoted text, a date
    // converted on the server, anything else as typed).
    QString FormataValor(const QString& campo, const QString& valor);
    void Acrescenta(const QString& fragmento);
    QString CampoEscolhido() const { return ListFieldWhere->Selected(); }

    db::Query* MTable = nullptr;
    QString StrWhere;
};

}  // namespace fw
