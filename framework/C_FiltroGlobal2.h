#pragma once
// The criteria filter of the list windows: rows of connector, field,
// operator and values become the WHERE part of the list query's text (after
// the marker "/* Clausula WHERE */", the ordering after "/* Clausula ORDER BY
// */" kept), proven on a test query before the list is rewritten and opened.
//
// Values reach the SQL only as literals: text fields quoted (quotes doubled),
// date fields as TO_DATE of a date checked in the short date format, other
// fields as plain numbers, and an IN list only as a list of such literals.
// Anything else is refused as a bad criterion before any statement runs.

#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "db/Query.h"
#include "rtl/Format.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Form.h"

#include <QStringList>
#include <vector>

namespace fw {

// ---- the criteria as text (no window needed)
struct CriterioFiltro {
    QString conector;   // "E" or "OU" (ignored on the first row)
    QString campo;
    QString operador;   // IGUAL, DIFERENTE, MAIOR, MAIOR IGUAL, MENOR, MENOR IGUAL,
                        // INICIADO, FINALIZADO, CONTENDO, ENTRE, DENTRO, NULO
    QString valor1;
    QString valor2;
};
struct CampoFiltro {
    QString nome;
    db::FieldType tipo;
};
// A typed date that is no date: "Data Inválida!" and a silent cancel.
class EDataInvalidaFiltro : public std::exception {
public:
    const char* what() const noexcept override { return "Data Inválida!"; }
};
// A criterion that cannot be written as one: "Erro no Critério de Seleção!".
class ECriterioInvalido : public std::exception {
public:
    const char* what() const noexcept override { return "Erro no Critério de Seleção!"; }
};
// A date typed in the short date format as the literal both criteria
// dialogs write (TO_DATE of dd/mm/yyyy); empty when the text is no date.
QString LiteralDataFiltro(const QString& valor, const rtl::FormatSettings& formato);
// One condition line: connector (none on the first row), two blanks, the field
// in double quotes, the SQL operator and the typed value. Raises the two
// errors above.
QString LinhaCriterio(const CriterioFiltro& criterio, bool primeira, const std::vector<CampoFiltro>& campos,
                      const rtl::FormatSettings& formato);
// The list query's lines with their WHERE part replaced by the criteria: the
// ORDER BY marker and what follows move to `cauda`, the WHERE marker and what
// follows go, then "/* Clausula WHERE */", "WHERE " and one line per
// criterion. A marker on the first line does not count.
QStringList LinhasFiltradas(const QStringList& linhas, QStringList& cauda, const std::vector<CriterioFiltro>& criterios,
                            const std::vector<CampoFiltro>& campos, const rtl::FormatSettings& formato);

// The repeating row panel: the rows of its data source one under the other,
// RowCount of them in view, the current one edited through the controls on
// its row panel.
class DBCtrlGrid : public vcl::Panel {
public:
    DBCtrlGrid(QWidget* parent, const QString& name, vcl::Component* owner = nullptr);
    const char* ClassName() const override { return "TDBCtrlGrid"; }
    db::DataSource* DataSource() const { return linhas_->DataSource(); }
    void SetDataSource(db::DataSource* s) { linhas_->SetDataSource(s); }
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    // Where the controls of a row go.
    QWidget* PainelLinha() const { return painel_; }
    vcl::DBGrid* Linhas() const { return linhas_; }

private:
    vcl::DBGrid* linhas_;
    QWidget* painel_;
    int rowCount_ = 8;
};

// A navigator with the insert and delete buttons; delete asks nothing.
class DBNavigator : public vcl::Panel {
public:
    DBNavigator(QWidget* parent, const QString& name, vcl::Component* owner = nullptr);
    const char* ClassName() const override { return "TDBNavigator"; }
    db::DataSource* DataSource() const { return source_; }
    void SetDataSource(db::DataSource* s) { source_ = s; }
    vcl::SpeedButton* nbInsert;
    vcl::SpeedButton* nbDelete;

private:
    void nbInsertClick(vcl::Component* Sender);
    void nbDeleteClick(vcl::Component* Sender);
    db::DataSource* source_ = nullptr;
};

class TF_FiltroGlobal2 : public vcl::Form {
public:
    explicit TF_FiltroGlobal2(vcl::Component* owner);

    vcl::Panel* Panel_ToolBar;
    vcl::Panel* Panel_TopToolBar;
    vcl::ToolBar* ToolBar1;
    vcl::Bevel* Bevel_Panel;
    vcl::SpeedButton* B_OK;
    vcl::SpeedButton* B_Cancela;
    vcl::Panel* Panel2;
    DBNavigator* DBNavigator1;
    DBCtrlGrid* DBCtrlGrid1;
    vcl::DBComboBox* DBComboBox3;   // CONECTOR
    vcl::DBComboBox* DBComboBox1;   // CAMPO
    vcl::DBComboBox* DBComboBox2;   // OPERADOR
    vcl::DBEdit* DBEdit1;           // VALOR1
    vcl::DBEdit* DBEdit2;           // VALOR2
    // The criteria rows: in memory only, never written anywhere.
    db::MemDataSet Q_Criterio;
    db::DataSource DS_Criterio;
    db::Query QryTeste;             // on "Data_Base": the statement proven before the list gets it

    // True when the last run applied a new statement to the list.
    bool OK = false;

    // Runs the dialog for the list query; on OK rewrites and reopens it.
    void Filtro(db::Query& MTable);

    void B_OK1Click(vcl::Component* Sender);
    void B_Cancela1Click(vcl::Component* Sender);
    void Q_CriterioAfterInsert(db::DataSet& DataSet);
    void DBComboBox2Change(vcl::Component* Sender);
    void DBEdit1Click(vcl::Component* Sender);
    void DBEdit2Click(vcl::Component* Sender);

private:
    bool TestaCriterio(const QStringList& linhas, bool comCriterios);
    void AplicaParametros(db::Query& q) const;

    std::vector<rtl::Variant> ParametersValues;
    QString CampoDefault;
};

// The empty criteria dataset of the filter and of the list windows.
void CriaCriterios(db::MemDataSet& criterios);
// Replaces the rows of `destino` by copies of the rows of `origem`, field by position.
void CopiaCriterios(db::DataSet& origem, db::MemDataSet& destino);

}  // namespace fw
