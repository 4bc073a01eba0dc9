#pragma once
// The level grid: one tree of records over several separately opened
// datasets. Each level shows one dataset; a child level's records sit under
// the parent record whose key field (MasterKeyField) equals their own
// DetailKeyField, as an order's invoices, an invoice's containers and a
// container's product lines do; a row of the child level's column titles
// heads its records. A level may group its records by one field.
//
// What the windows need of it besides showing: code reads footer and group
// sums (always from the dataset, so an edit shows at once); columns change
// caption, visibility, read-only flag and style at run time; check-box
// columns post their record at once; button-edit columns answer the button
// and F3; lookup columns offer a list and accept free typing; an optional
// new-item row appends a record; several records can be selected; a handler
// may refuse the focus to a record, colour a cell or hear a cell click.
//
// Focusing a record moves the dataset of its level to it and the datasets of
// the levels above to its parents, so the current records always match.

#include "vcl/Control.h"
#include "vcl/DataSourceLink.h"

#include "db/DataSource.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QTreeView;

namespace vcl {

class LevelGrid;
class GridLevel;

struct CellStyle {
    QColor background;   // invalid: the view's own
    QColor text;
    bool bold = false;
};

enum class LevelColumnKind { Text, CheckBox, ButtonEdit, Lookup };

class LevelColumn {
public:
    LevelColumn(GridLevel* level, const QString& name, const QString& fieldName, const QString& caption);

    GridLevel* Level() const { return level_; }
    QString Name() const { return name_; }
    QString FieldName() const { return fieldName_; }
    db::Field* Field() const;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    int Width() const { return width_; }
    void SetWidth(int w);
    // The column's style (cells of every record); a cell handler may override it.
    const CellStyle& Style() const { return style_; }
    void SetStyle(const CellStyle& s);

    LevelColumnKind Kind() const { return kind_; }
    // Check box: the values written for ticked and unticked.
    void SetCheckBox(const rtl::Variant& checked = rtl::Variant(1), const rtl::Variant& unchecked = rtl::Variant(0));
    bool IsChecked(int row) const;
    rtl::Variant CheckedValue() const { return checked_; }
    rtl::Variant UncheckedValue() const { return unchecked_; }
    // Button edit: the button (and F3 in the cell) fire OnButtonClick.
    void SetButtonEdit() { kind_ = LevelColumnKind::ButtonEdit; }
    std::function<void(LevelColumn* Sender)> OnButtonClick;
    // Lookup: the list shows listField of `list` and writes its keyField; a
    // typed text that is no list entry is written as typed.
    void SetLookup(db::DataSet* list, const QString& keyField, const QString& listField);
    db::DataSet* LookupList() const { return lookupList_; }
    QString LookupKeyField() const { return lookupKey_; }
    QString LookupListField() const { return lookupText_; }
    // The key a typed text stands for (a list entry's text or its key), or the text itself.
    rtl::Variant LookupKeyFor(const QString& typed) const;

private:
    friend class LevelGrid;
    friend class GridLevel;
    GridLevel* level_;
    QString name_, fieldName_, caption_;
    bool visible_ = true;
    bool readOnly_ = false;
    int width_ = -1;
    CellStyle style_;
    LevelColumnKind kind_ = LevelColumnKind::Text;
    rtl::Variant checked_, unchecked_;
    db::DataSet* lookupList_ = nullptr;
    QString lookupKey_, lookupText_;
};

class GridLevel {
public:
    GridLevel(LevelGrid* grid, GridLevel* parent, const QString& name);
    ~GridLevel();

    LevelGrid* Grid() const { return grid_; }
    GridLevel* Parent() const { return parent_; }
    QString Name() const { return name_; }
    int Depth() const;

    db::DataSource* DataSource() const { return link_.source(); }
    void SetDataSource(db::DataSource* s);
    db::DataSet* DataSet() const;

    // A child level: its records whose detailKeyField equals the parent record's
    // masterKeyField go under that record.
    GridLevel* AddChild(const QString& name, const QString& masterKeyField, const QString& detailKeyField);
    int ChildCount() const { return int(children_.size()); }
    GridLevel* Child(int i) const { return children_.at(size_t(i)).get(); }
    QString MasterKeyField() const { return masterKey_; }
    QString DetailKeyField() const { return detailKey_; }

    LevelColumn* AddColumn(const QString& name, const QString& fieldName, const QString& caption = {});
    int ColumnCount() const { return int(columns_.size()); }
    LevelColumn* Column(int i) const { return columns_.at(size_t(i)).get(); }
    LevelColumn* ColumnByName(const QString& name) const;
    LevelColumn* ColumnByField(const QString& fieldName) const;
    std::vector<LevelColumn*> VisibleColumns() const;

    // Grouping by one field (empty: none). Group rows read "caption: value".
    void SetGroupBy(const QString& fieldName);
    QString GroupBy() const { return groupBy_; }

    // Whole-grid read-only (no typing in any column) and the new-item row
    // (top level only: typing in it appends a record).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    bool NewItemRow() const { return newItemRow_; }
    void SetNewItemRow(bool v);
    // What the new-item row reads in its first cell.
    QString NewItemRowText() const { return newItemText_; }
    void SetNewItemRowText(const QString& t) { newItemText_ = t; }

    // Sums read by code: every record of the dataset, the records under one
    // master key value, or the records of one group. Null values count as 0.
    double FooterSum(const QString& fieldName) const;
    double FooterSumFor(const rtl::Variant& masterKey, const QString& fieldName) const;
    double GroupSum(const rtl::Variant& groupValue, const QString& fieldName) const;
    int GroupCount(const rtl::Variant& groupValue) const;

    // ---- events
    // The record (dataset row, 0-based) may take the focus; a refusal keeps the focus where it was.
    std::function<void(GridLevel* Sender, int Row, bool& Allow)> OnCanFocusRecord;
    std::function<void(GridLevel* Sender, LevelColumn* Column, int Row)> OnCellClick;
    std::function<void(GridLevel* Sender, LevelColumn* Column, int Row, CellStyle& Style)> OnGetCellStyle;
    // A group row's text ("caption: value" on entry); a handler may add its summaries.
    std::function<void(GridLevel* Sender, const rtl::Variant& GroupValue, QString& Text)> OnGetGroupText;

private:
    friend class LevelGrid;
    LevelGrid* grid_;
    GridLevel* parent_;
    QString name_;
    DataSourceLink link_;
    QString masterKey_, detailKey_;
    std::vector<std::unique_ptr<GridLevel>> children_;
    std::vector<std::unique_ptr<LevelColumn>> columns_;
    QString groupBy_;
    bool readOnly_ = false;
    bool newItemRow_ = false;
    QString newItemText_ = QStringLiteral("(novo item)");
};

class LevelGrid : public QWidget, public Control {
public:
    LevelGrid(QWidget* parent, const QString& name, Component* owner = nullptr);
    ~LevelGrid() override;
    const char* ClassName() const override { return "TLevelGrid"; }
    // Esc while a cell is being edited: the cell keeps its value and the key
    // goes no further (it never closes the window). True when a cell was open.
    bool CancelInvalidChange() override;
    // The cell editor open now, or nullptr.
    QWidget* CellEditor() const;

    // The top level (created with the grid).
    GridLevel* Level() const { return top_.get(); }
    GridLevel* LevelByName(const QString& name) const;

    // ---- expanding (records are addressed by level and dataset row, 0-based)
    void Expand(GridLevel* level, int row);
    void Collapse(GridLevel* level, int row);
    bool Expanded(GridLevel* level, int row) const;
    void FullExpand();
    void FullCollapse();
    void ExpandGroup(GridLevel* level, const rtl::Variant& groupValue, bool expand = true);
    bool GroupExpanded(GridLevel* level, const rtl::Variant& groupValue) const;

    // The dataset rows shown under a parent record (level's parent row), in order.
    std::vector<int> ChildRows(GridLevel* childLevel, int parentRow) const;

    // ---- focus and selection
    // Focuses a record as a click would (OnCanFocusRecord may refuse); true when it took the focus.
    bool FocusRecord(GridLevel* level, int row);
    GridLevel* FocusedLevel() const;
    int FocusedRow() const;
    // The focused column (a column of the focused level), or nullptr.
    LevelColumn* FocusedColumn() const;
    void SetFocusedColumn(LevelColumn* c);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool m);
    // The selected records of a level, dataset rows in view order.
    std::vector<int> SelectedRows(GridLevel* level) const;
    void SelectRow(GridLevel* level, int row, bool add = true);
    void ClearSelection();
    // Enter commits the cell and goes on to the next one, as Tab does.
    bool EnterAsTab() const { return enterAsTab_; }
    void SetEnterAsTab(bool v) { enterAsTab_ = v; }

    // ---- editing as the user does: false when the cell refuses (a read-only
    // column, level or dataset); a value the dataset refuses raises.
    bool EditCell(LevelColumn* column, int row, const QString& text);
    // Toggles a check-box cell and posts the record at once.
    bool ToggleCheck(LevelColumn* column, int row);
    // Types into the new-item row: appends a record with the value.
    bool EditNewItem(LevelColumn* column, const QString& text);
    bool CellEditable(LevelColumn* column, int row) const;
    // The style a cell is painted with (column style, then the cell handler).
    CellStyle CellStyleOf(LevelColumn* column, int row) const;
    // The text a cell shows.
    QString CellText(LevelColumn* column, int row) const;

    QTreeView* view() const { return view_; }
    // Rebuilds the tree from the datasets (done on their changes; tests may call it).
    void Rebuild();

private:
    class Model;
    class Delegate;
    class View;
    friend class GridLevel;
    friend class LevelColumn;
    friend class Model;
    friend class Delegate;
    void levelEvent(GridLevel* level, db::DataEvent e);
    void layoutChanged();
    void currentChanged(const QModelIndex& now, const QModelIndex& before);
    void clicked(const QModelIndex& index);
    bool eventFilter(QObject* o, QEvent* e) override;
    bool moveDataSets(GridLevel* level, int row);

    std::unique_ptr<GridLevel> top_;
    QTreeView* view_ = nullptr;
    Model* model_ = nullptr;
    bool multiSelect_ = false;
    bool enterAsTab_ = false;
    int rebuilding_ = 0;
    int moving_ = 0;
    int appending_ = 0;   // the new-item row is appending its record: no rebuild
};

}  // namespace vcl
