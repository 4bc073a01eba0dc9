#pragma once
// The data grid: a table over a data source's dataset. Its current row
// follows the dataset's cursor and moves it when the user picks another row.
// Columns name a field each (FieldName) with a title, width, visibility,
// read-only flag and alignment; without declared columns the grid shows one
// per visible field of the open dataset.
//
// One class serves the three grid kinds the windows use: the plain data grid,
// the table view (focused column, a sort order per column shown in its title,
// footer summaries) and the banded view (bands of columns above the titles).
// A column may be a check box (a click writes and posts at once), a button
// edit (its lookup button drawn in the current record's cell) or a memo; a
// field's edit mask applies in the cell editor and the cell.

#include "vcl/Control.h"

#include "db/DataSource.h"
#include "vcl/DataSourceLink.h"
#include "vcl/GridCells.h"

#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractTableModel;

namespace vcl {

enum class GridKind { Grid, TableView, BandedView };
enum TSortOrder { soNone, soAscending, soDescending };
enum class SummaryKind { None, Count, Sum, Min, Max, Average };

class DBGrid;

class GridColumn : public Component {
public:
    GridColumn(DBGrid* grid, const QString& fieldName, const QString& caption, const QString& name);
    const char* ClassName() const override { return "TColumn"; }

    DBGrid* Grid() const { return grid_; }
    int Index() const;
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& f);
    // The field in the open dataset, or nullptr.
    db::Field* Field() const;
    // The title; the field's display label until a caption is set (an empty
    // caption set on purpose leaves the title blank).
    QString Caption() const;
    void SetCaption(const QString& c);
    int Width() const;
    void SetWidth(int w);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment a);
    TSortOrder SortOrder() const { return sortOrder_; }
    void SetSortOrder(TSortOrder o);
    // The band a banded view shows the column under.
    int BandIndex() const { return band_; }
    void SetBandIndex(int b);
    // Footer summary: the kind and a FormatFloat mask ("Total:,0").
    void SetSummary(SummaryKind kind, const QString& format);
    SummaryKind Summary() const { return summary_; }
    QString SummaryFormat() const { return summaryFormat_; }

    CellKind Kind() const { return kind_; }
    // Check box: the values written for ticked and unticked.
    void SetCheckBox(const rtl::Variant& checked = rtl::Variant(1), const rtl::Variant& unchecked = rtl::Variant(0));
    bool IsChecked(int row) const;
    rtl::Variant CheckedValue() const { return checked_; }
    rtl::Variant UncheckedValue() const { return unchecked_; }
    // Button edit: the drawn button and the editor's button fire OnButtonClick.
    void SetButtonEdit() { kind_ = CellKind::ButtonEdit; }
    std::function<void(GridColumn* Sender)> OnButtonClick;
    // Memo: several lines edited in the cell.
    void SetMemo() { kind_ = CellKind::Memo; }
    // The cells' own display mask (a FormatFloat or date mask); empty: the field's.
    void SetDisplayFormat(const QString& f);
    QString DisplayFormat() const { return displayFormat_; }

private:
    friend class DBGrid;
    DBGrid* grid_;
    QString fieldName_;
    QString caption_;
    bool captionSet_ = false;
    int width_ = -1;
    bool visible_ = true;
    bool readOnly_ = false;
    bool alignmentSet_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    TSortOrder sortOrder_ = soNone;
    int band_ = 0;
    SummaryKind summary_ = SummaryKind::None;
    QString summaryFormat_;
    CellKind kind_ = CellKind::Text;
    rtl::Variant checked_, unchecked_;
    QString displayFormat_;
};

class DBGrid : public QWidget, public Control {
public:
    DBGrid(QWidget* parent, const QString& name, GridKind kind = GridKind::Grid, Component* owner = nullptr);
    ~DBGrid() override;
    // "TDBGrid" for the plain grid; the views answer with their own names.
    const char* ClassName() const override;
    GridKind Kind() const { return kind_; }

    db::DataSource* DataSource() const { return sourceLink_.source(); }
    void SetDataSource(db::DataSource* s);
    db::DataSet* DataSet() const;

    // ---- columns
    int ColumnCount() const { return int(columns_.size()); }
    GridColumn* Columns(int index) const { return columns_.at(size_t(index)).get(); }
    GridColumn* AddColumn(const QString& fieldName, const QString& caption = {}, const QString& name = {});
    void ClearColumns();
    GridColumn* ColumnByFieldName(const QString& fieldName) const;
    GridColumn* ColumnByName(const QString& name) const;
    // Declared columns are kept; otherwise they follow the dataset's fields.
    bool CustomColumns() const { return custom_; }
    // The number of columns (fields) the grid shows.
    int FieldCount() const { return ColumnCount(); }

    // ---- the selected column (the focused column of the views)
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    GridColumn* FocusedColumn() const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r);

    // ---- bands (banded view)
    int AddBand(const QString& caption);
    int BandCount() const { return int(bands_.size()); }
    QString BandCaption(int index) const { return bands_.at(size_t(index)); }

    // ---- footer (views)
    bool FooterVisible() const { return footerVisible_; }
    void SetFooterVisible(bool v);
    // The summary of a column formatted with its mask; "" without one.
    QString FooterText(int column) const;

    // A title was clicked (the view's sort order changes after the handler).
    std::function<void(GridColumn* Column)> OnTitleClick;
    // A cell was clicked.
    std::function<void(GridColumn* Column)> OnCellClick;

    // Toggles a check-box cell as a click does and posts the record; false
    // when the cell refuses (read-only column, grid or dataset).
    bool ToggleCheck(GridColumn* column, int row);
    // The text a cell shows (display mask, edit mask, memo on one line).
    QString CellText(int column, int row) const;

    QTableView* view() const { return view_; }
    // The grid row shown for the dataset's current record (-1 when none).
    int currentRow() const;

private:
    class Model;
    class Strip;
    class Delegate;
    friend class GridColumn;
    friend class Model;
    void sourceEvent(db::DataEvent e, db::Field* f);
    void rebuildDefaultColumns();
    void columnsChanged();
    void syncCurrent();
    void userMovedTo(int row, int column);
    void titleClicked(int section);
    void applyColumn(int index);

    GridKind kind_;
    DataSourceLink sourceLink_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    bool custom_ = false;
    int selected_ = 0;
    bool readOnly_ = false;
    bool footerVisible_ = false;
    std::vector<QString> bands_;
    QTableView* view_;
    Model* model_;
    Strip* bandStrip_;
    Strip* footerStrip_;
    int syncing_ = 0;
};

}  // namespace vcl
