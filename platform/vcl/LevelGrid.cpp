/*
 * Shows master-detail datasets as one tree: records of a child level hang below the parent record
 * whose key they carry. Model turns the datasets into nodes whose record rows hold row numbers
 * rather than values, View moves from cell to cell, and Delegate supplies the editors. Data events
 * come in through levelEvent, which rebuilds, repaints or moves the focus; user actions go the
 * other way, through currentChanged and setData to the datasets. The counters moving_, rebuilding_
 * and appending_ keep the two directions from answering each other. A node pointer holds only
 * until the next Rebuild.
 */
#include "vcl/LevelGrid.h"

#include "rtl/Exception.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <set>

using namespace Qt::StringLiterals;

namespace vcl {

namespace {

// Compares as numbers first, so an integer 7 and a floating 7.0 are the same key. The texts are
// compared only when a conversion throws.
bool sameKey(const rtl::Variant& a, const rtl::Variant& b)
{
    // An empty key equals nothing, not even another empty one: a detail record without a key must
    // not hang below a master without a key.
    if (a.isNullOrEmpty() || b.isNullOrEmpty()) return false;
    try {
        return a.toDouble() == b.toDouble();
    } catch (const std::exception&) {
        return a.toString() == b.toString();
    }
}

// Gives 0 for an empty or non-numeric value, so one such cell leaves a sum unchanged instead of
// breaking it off with an exception.
double asNumber(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0.0;
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        return 0.0;
    }
}

// Reads one cell without moving the dataset's current record. A missing or closed dataset, a row
// out of range and an unknown field all give null, so callers need not test for them first.
rtl::Variant valueOf(db::DataSet* ds, int row, const QString& field)
{
    if (!ds || !ds->Active() || row < 0 || row >= ds->RecordCount()) return rtl::Variant::null();
    db::Field* f = ds->FindField(field);
    return f ? ds->valueAt(row, f->Index()) : rtl::Variant::null();
}

}  // namespace

// ---------------------------------------------------------------- columns

LevelColumn::LevelColumn(GridLevel* level, const QString& name, const QString& fieldName, const QString& caption)
    : level_(level), name_(name), fieldName_(fieldName), caption_(caption)
{
}

// Looked up anew at each call and null while the dataset is closed, so callers must test the
// result and should not keep it across a close.
db::Field* LevelColumn::Field() const
{
    db::DataSet* ds = level_->DataSet();
    return ds && ds->Active() ? ds->FindField(fieldName_) : nullptr;
}

// Goes through layoutChanged, which rebuilds the whole tree, as the other setters of a column's
// look do. Node pointers taken before the call are dead after it.
void LevelColumn::SetCaption(const QString& c)
{
    caption_ = c;
    level_->Grid()->layoutChanged();
}

void LevelColumn::SetVisible(bool v)
{
    // The early return spares a full rebuild when nothing changes.
    if (visible_ == v) return;
    visible_ = v;
    level_->Grid()->layoutChanged();
}

void LevelColumn::SetWidth(int w)
{
    width_ = w;
    level_->Grid()->layoutChanged();
}

void LevelColumn::SetStyle(const CellStyle& s)
{
    style_ = s;
    level_->Grid()->layoutChanged();
}

// Neither rebuilds nor repaints, so a call made while rows are showing is seen only at the next
// repaint. The two values are what ToggleCheck writes and what IsChecked compares with.
void LevelColumn::SetCheckBox(const rtl::Variant& checked, const rtl::Variant& unchecked)
{
    kind_ = LevelColumnKind::CheckBox;
    checked_ = checked;
    unchecked_ = unchecked;
}

// Compares with sameKey, so a null field shows unchecked, and a checked value of 1 also matches a
// stored 1.0.
bool LevelColumn::IsChecked(int row) const
{
    return sameKey(valueOf(level_->DataSet(), row, fieldName_), checked_);
}

// Does not subscribe to the list's events: a later change in the list shows only when the cells
// are next painted.
void LevelColumn::SetLookup(db::DataSet* list, const QString& keyField, const QString& listField)
{
    kind_ = LevelColumnKind::Lookup;
    lookupList_ = list;
    lookupKey_ = keyField;
    lookupText_ = listField;
}

// Turns the text typed in a lookup cell into the value to store. With an entry of key 3 and text
// "North", both "North" and "3" give 3. The comparison is exact, including case, and the first
// matching row wins.
rtl::Variant LevelColumn::LookupKeyFor(const QString& typed) const
{
    if (lookupList_ && lookupList_->Active()) {
        db::Field* k = lookupList_->FindField(lookupKey_);
        db::Field* t = lookupList_->FindField(lookupText_);
        for (int r = 0; k && t && r < lookupList_->RecordCount(); ++r) {
            const rtl::Variant key = lookupList_->valueAt(r, k->Index());
            if (lookupList_->valueAt(r, t->Index()).toString() == typed || key.toString() == typed) return key;
        }
    }
    // No entry matches: the typed text itself becomes the value, and an empty text becomes null so
    // that the field is cleared.
    return typed.isEmpty() ? rtl::Variant::null() : rtl::Variant(typed);
}

// ---------------------------------------------------------------- levels

GridLevel::GridLevel(LevelGrid* grid, GridLevel* parent, const QString& name)
    : grid_(grid), parent_(parent), name_(name)
{
}

GridLevel::~GridLevel() = default;

int GridLevel::Depth() const
{
    return parent_ ? parent_->Depth() + 1 : 0;
}

// Subscribes the level to its source: data events go to levelEvent with this level as sender, and
// the second callback rebuilds the tree. The Rebuild that follows shows the records the new source
// already has.
void GridLevel::SetDataSource(db::DataSource* s)
{
    link_.attach(s, [this](db::DataEvent e, db::Field*) { grid_->levelEvent(this, e); },
                 [this] { grid_->Rebuild(); });
    grid_->Rebuild();
}

db::DataSet* GridLevel::DataSet() const
{
    return link_.source() ? link_.source()->DataSet() : nullptr;
}

// Links the levels by two fields: masterKeyField is read from this level's record, detailKeyField
// from the child's. The tree is not rebuilt here, since the child has no data until its
// SetDataSource, which does rebuild. The grid's levels are held by pointer, so the returned one
// stays valid when more are added.
GridLevel* GridLevel::AddChild(const QString& name, const QString& masterKeyField, const QString& detailKeyField)
{
    children_.push_back(std::make_unique<GridLevel>(grid_, this, name));
    children_.back()->masterKey_ = masterKeyField;
    children_.back()->detailKey_ = detailKeyField;
    return children_.back().get();
}

// An empty caption falls back to the field name. The returned pointer stays valid when later
// columns are added, because the vector holds pointers and not the columns themselves.
LevelColumn* GridLevel::AddColumn(const QString& name, const QString& fieldName, const QString& caption)
{
    columns_.push_back(std::make_unique<LevelColumn>(this, name, fieldName, caption.isEmpty() ? fieldName : caption));
    grid_->layoutChanged();
    return columns_.back().get();
}

LevelColumn* GridLevel::ColumnByName(const QString& name) const
{
    for (const auto& c : columns_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

LevelColumn* GridLevel::ColumnByField(const QString& fieldName) const
{
    for (const auto& c : columns_)
        if (c->fieldName_.compare(fieldName, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

// Built anew at each call. A column's position in this list is its model column, so hiding one
// shifts the columns after it: with A, B and C where B is hidden, C is model column 1.
std::vector<LevelColumn*> GridLevel::VisibleColumns() const
{
    std::vector<LevelColumn*> out;
    for (const auto& c : columns_)
        if (c->visible_) out.push_back(c.get());
    return out;
}

// An empty field name turns grouping off, since addRecords then adds the records straight below
// their parent.
void GridLevel::SetGroupBy(const QString& fieldName)
{
    groupBy_ = fieldName;
    grid_->Rebuild();
}

void GridLevel::SetNewItemRow(bool v)
{
    // Only the top level can have a new-item row; on a child level the request is dropped and the
    // flag stays false.
    newItemRow_ = v && !parent_;
    grid_->Rebuild();
}

// Sums over all rows of the dataset, whether or not their tree rows are expanded.
double GridLevel::FooterSum(const QString& fieldName) const
{
    db::DataSet* ds = DataSet();
    double sum = 0;
    for (int r = 0; ds && ds->Active() && r < ds->RecordCount(); ++r) sum += asNumber(valueOf(ds, r, fieldName));
    return sum;
}

// Sums only the detail rows that carry the given master key, by the same sameKey test childRows
// uses, so the total agrees with the records shown below that master. An empty master key matches
// no row and gives 0.
double GridLevel::FooterSumFor(const rtl::Variant& masterKey, const QString& fieldName) const
{
    db::DataSet* ds = DataSet();
    double sum = 0;
    for (int r = 0; ds && ds->Active() && r < ds->RecordCount(); ++r)
        if (sameKey(valueOf(ds, r, detailKey_), masterKey)) sum += asNumber(valueOf(ds, r, fieldName));
    return sum;
}

// Groups are told apart by the text of their value, here and in addRecords, so both must compare
// in the same way or a total would not fit the rows below its group.
double GridLevel::GroupSum(const rtl::Variant& groupValue, const QString& fieldName) const
{
    db::DataSet* ds = DataSet();
    double sum = 0;
    for (int r = 0; ds && ds->Active() && r < ds->RecordCount(); ++r)
        if (valueOf(ds, r, groupBy_).toString() == groupValue.toString()) sum += asNumber(valueOf(ds, r, fieldName));
    return sum;
}

int GridLevel::GroupCount(const rtl::Variant& groupValue) const
{
    db::DataSet* ds = DataSet();
    int n = 0;
    for (int r = 0; ds && ds->Active() && r < ds->RecordCount(); ++r)
        if (valueOf(ds, r, groupBy_).toString() == groupValue.toString()) ++n;
    return n;
}

// ---------------------------------------------------------------- model

class LevelGrid::Model : public QAbstractItemModel {
public:
    // One row of the tree. A node owns its kids, and a model index carries the node's address, so
    // nodes may be freed only inside a model reset. At most one of group, newItem and captions is
    // set; with none set, the node is a record.
    struct Node {
        GridLevel* level = nullptr;
        int row = -1;              // dataset row; -1 for a group or the new-item row
        bool group = false;
        bool newItem = false;
        bool captions = false;     // a child level's column titles, above its records
        QString groupValue;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> kids;
        // Must equal the node's position in its parent's kids, because indexOf builds the model
        // index from it without searching.
        int indexInParent = 0;
    };

    explicit Model(LevelGrid* g) : QAbstractItemModel(g), g_(g) { root_.level = nullptr; }

    // Rebuilds all nodes from the datasets as they are now. The old nodes are freed between
    // beginResetModel and endResetModel, so the view holds no index to a freed node afterwards;
    // its focus and expanded rows are lost, and Rebuild restores them.
    void build()
    {
        beginResetModel();
        root_.kids.clear();
        GridLevel* top = g_->top_.get();
        db::DataSet* ds = top->DataSet();
        if (ds && ds->Active()) addRecords(&root_, top, allRows(top));
        // The new-item row comes after all records. adoptNewItem relies on its being the last kid
        // of the root.
        if (top->newItemRow_ && top->DataSet() && top->DataSet()->Active()) {
            auto n = std::make_unique<Node>();
            n->level = top;
            n->newItem = true;
            n->parent = &root_;
            n->indexInParent = int(root_.kids.size());
            root_.kids.push_back(std::move(n));
        }
        endResetModel();
    }

    static std::vector<int> allRows(GridLevel* level)
    {
        std::vector<int> rows;
        db::DataSet* ds = level->DataSet();
        for (int r = 0; ds && ds->Active() && r < ds->RecordCount(); ++r) rows.push_back(r);
        return rows;
    }

    // The detail rows whose key matches the parent record, found by scanning the child dataset
    // from start to end. The dataset need not be filtered to the current master, so all masters
    // can show their details at once.
    static std::vector<int> childRows(GridLevel* child, int parentRow)
    {
        std::vector<int> rows;
        db::DataSet* ds = child->DataSet();
        if (!ds || !ds->Active()) return rows;
        const rtl::Variant key = valueOf(child->parent_->DataSet(), parentRow, child->masterKey_);
        for (int r = 0; r < ds->RecordCount(); ++r)
            if (sameKey(valueOf(ds, r, child->detailKey_), key)) rows.push_back(r);
        return rows;
    }

    // Adds the given rows of a level below a node, then for each record the matching rows of each
    // child level, recursively. The order is: the caption row for a child level, then either the
    // records or the group rows with their records.
    void addRecords(Node* parent, GridLevel* level, const std::vector<int>& rows)
    {
        // Sets the parent link and the position before the node is moved into the vector, so each
        // node is consistent as soon as it is reachable.
        auto push = [](Node* p, std::unique_ptr<Node> n) {
            n->parent = p;
            n->indexInParent = int(p->kids.size());
            p->kids.push_back(std::move(n));
            return p->kids.back().get();
        };
        auto addRecord = [&](Node* p, int row) {
            auto n = std::make_unique<Node>();
            n->level = level;
            n->row = row;
            Node* rec = push(p, std::move(n));
            for (const auto& child : level->children_) addRecords(rec, child.get(), childRows(child.get(), row));
        };
        // A child level gets a caption row only when it has records, so an empty detail adds
        // nothing and its parent shows no expand mark for it. This row shifts the tree positions:
        // dataset row and tree row are not the same number.
        if (level->parent_ && !rows.empty()) {
            auto t = std::make_unique<Node>();
            t->level = level;
            t->captions = true;
            push(parent, std::move(t));
        }
        if (level->groupBy_.isEmpty()) {
            for (int r : rows) addRecord(parent, r);
            return;
        }
        // Groups stand in the order their values first appear. For rows 0 to 2 with values B, A, B
        // the groups are B with rows 0 and 2, then A with row 1.
        std::vector<QString> order;
        for (int r : rows) {
            const QString v = valueOf(level->DataSet(), r, level->groupBy_).toString();
            if (std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
        }
        for (const QString& v : order) {
            auto gnode = std::make_unique<Node>();
            gnode->level = level;
            gnode->group = true;
            gnode->groupValue = v;
            Node* gp = push(parent, std::move(gnode));
            for (int r : rows)
                if (valueOf(level->DataSet(), r, level->groupBy_).toString() == v) addRecord(gp, r);
        }
    }

    // An invalid index stands for the root, as Qt's models have it, so the result is never null.
    // The const_cast lets const methods hand out the root as a plain node.
    Node* nodeOf(const QModelIndex& idx) const
    {
        return idx.isValid() ? static_cast<Node*>(idx.internalPointer()) : const_cast<Node*>(&root_);
    }

    // The inverse of nodeOf: the root and null both give an invalid index.
    QModelIndex indexOf(Node* n, int column = 0) const
    {
        if (!n || n == &root_) return {};
        return createIndex(n->indexInParent, column, n);
    }

    // Searches depth first and returns the first node for the record, looking inside groups as
    // well. Null means the row is not in the tree, for example a detail row whose key matches no
    // master.
    Node* find(GridLevel* level, int row, Node* from = nullptr) const
    {
        Node* start = from ? from : const_cast<Node*>(&root_);
        for (const auto& k : start->kids) {
            if (!k->group && !k->newItem && !k->captions && k->level == level && k->row == row) return k.get();
            if (Node* n = find(level, row, k.get())) return n;
        }
        return nullptr;
    }

    Node* findGroup(GridLevel* level, const QString& value, Node* from = nullptr) const
    {
        Node* start = from ? from : const_cast<Node*>(&root_);
        for (const auto& k : start->kids) {
            if (k->group && k->level == level && k->groupValue == value) return k.get();
            if (Node* n = findGroup(level, value, k.get())) return n;
        }
        return nullptr;
    }

    // The new-item row becomes the record its typing appended (dataset row
    // `row`) and a fresh new-item row follows it. Done in place, so the cell
    // being edited keeps its index and Tab goes on to the next cell. False
    // when the record does not sit where the new-item row is (grouping).
    bool adoptNewItem(GridLevel* level, int row)
    {
        // With records at tree rows 0 to 2 and the new-item row at 3, row 3 becomes the record and
        // a fresh new-item row is added at 4. No existing node moves or is freed, so the open
        // editor's index stays good.
        Node* n = newItemNode();
        if (!n || n->level != level || !level->groupBy_.isEmpty() || n->indexInParent != int(root_.kids.size()) - 1)
            return false;
        n->newItem = false;
        n->row = row;
        emit dataChanged(indexOf(n, 0), indexOf(n, columnCount({}) - 1));
        const int at = int(root_.kids.size());
        // Qt requires the insertion to be announced before the node is added and closed after it.
        // The fresh row is last, so no indexInParent needs changing.
        beginInsertRows({}, at, at);
        auto fresh = std::make_unique<Node>();
        fresh->level = level;
        fresh->newItem = true;
        fresh->parent = &root_;
        fresh->indexInParent = at;
        root_.kids.push_back(std::move(fresh));
        endInsertRows();
        return true;
    }

    Node* newItemNode() const
    {
        for (const auto& k : root_.kids)
            if (k->newItem) return k.get();
        return nullptr;
    }

    // Maps a model column to the node's own level. Null when the level has fewer visible columns
    // than the widest one, so callers must expect it for cells to the right of a short row.
    LevelColumn* columnAt(Node* n, int column) const
    {
        if (!n || !n->level) return nullptr;
        const auto cols = n->level->VisibleColumns();
        return column >= 0 && column < int(cols.size()) ? cols[size_t(column)] : nullptr;
    }

    // ---- QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        // The range check uses the widest level's column count, so every row has the same number
        // of cells; those beyond its own columns exist but stay empty.
        Node* p = nodeOf(parent);
        if (row < 0 || row >= int(p->kids.size()) || column < 0 || column >= columnCount({})) return {};
        return createIndex(row, column, p->kids[size_t(row)].get());
    }

    // A top record's parent node is the root, for which indexOf gives the invalid index Qt
    // expects.
    QModelIndex parent(const QModelIndex& idx) const override
    {
        if (!idx.isValid()) return {};
        return indexOf(nodeOf(idx)->parent);
    }

    // Only cells in column 0 have children, the convention tree views rely on; otherwise the same
    // kids would appear below every column.
    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.isValid() && parent.column() != 0) return 0;
        return int(nodeOf(parent)->kids.size());
    }

    // One count for the whole tree: the largest number of visible columns of any level, and at
    // least 1. Levels with 4 and 6 visible columns give 6.
    int columnCount(const QModelIndex&) const override
    {
        int n = 1;
        std::function<void(GridLevel*)> walk = [&](GridLevel* l) {
            n = std::max(n, int(l->VisibleColumns().size()));
            for (const auto& c : l->children_) walk(c.get());
        };
        walk(g_->top_.get());
        return n;
    }

    // The header shows the top level's titles only. Child levels show theirs in caption rows, and
    // a section beyond the top level's columns stays blank.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        const auto cols = g_->top_->VisibleColumns();
        return section < int(cols.size()) ? cols[size_t(section)]->Caption() : QString();
    }

    QVariant data(const QModelIndex& idx, int role) const override
    {
        Node* n = nodeOf(idx);
        if (!idx.isValid() || !n) return {};
        if (n->group) {
            // A group row has text in its first cell only; Rebuild makes that cell span all
            // columns.
            if (idx.column() != 0 || role != Qt::DisplayRole) return {};
            LevelColumn* c = n->level->ColumnByField(n->level->groupBy_);
            QString text = (c ? c->Caption() : n->level->groupBy_) + u": "_s + n->groupValue;
            // The handler receives the default text, caption and value joined by a colon, and what
            // it leaves in text is shown.
            if (n->level->OnGetGroupText) n->level->OnGetGroupText(n->level, rtl::Variant(n->groupValue), text);
            return text;
        }
        LevelColumn* c = columnAt(n, idx.column());
        if (!c) return {};
        if (n->captions) {
            if (role == Qt::DisplayRole) return c->Caption();
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            if (role == Qt::BackgroundRole) return QColor(0xE4, 0xE4, 0xE4);
            return {};
        }
        if (n->newItem) {
            // The prompt stands in the first cell, while the tooltip answers on each of the
            // level's cells.
            if ((role == Qt::DisplayRole && idx.column() == 0) || role == Qt::ToolTipRole) return n->level->newItemText_;
            return {};
        }
        try {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                // A check box column shows no text; its state is answered under CheckStateRole
                // below. Other kinds give the same text for showing and for editing, so a lookup
                // editor opens with the entry's text and not its key.
                if (c->kind_ == LevelColumnKind::CheckBox) return {};
                return g_->CellText(c, n->row);
            case Qt::CheckStateRole:
                if (c->kind_ != LevelColumnKind::CheckBox) return {};
                return c->IsChecked(n->row) ? Qt::Checked : Qt::Unchecked;
            case Qt::BackgroundRole: {
                const CellStyle s = g_->CellStyleOf(c, n->row);
                return s.background.isValid() ? QVariant(s.background) : QVariant();
            }
            case Qt::ForegroundRole: {
                const CellStyle s = g_->CellStyleOf(c, n->row);
                return s.text.isValid() ? QVariant(s.text) : QVariant();
            }
            default:
                return {};
            }
        } catch (const std::exception&) {
            return {};   // painting never throws
        }
    }

    // Decides what the view lets the user start. The dataset's own rules come in through
    // CellEditable, which EditCell and ToggleCheck ask again before they write.
    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        Node* n = nodeOf(idx);
        if (!idx.isValid() || n->group) return fl;
        // A caption row cannot be selected, so it does not get into the selection next to records.
        if (n->captions) return Qt::ItemIsEnabled;
        LevelColumn* c = columnAt(n, idx.column());
        if (!c) return fl;
        // There is no record yet for CellEditable to test, so only the read-only flags count here;
        // EditNewItem tests the dataset when the text arrives. A check box column is edited as
        // text in this row.
        if (n->newItem) return c->readOnly_ || n->level->readOnly_ ? fl : fl | Qt::ItemIsEditable;
        if (!g_->CellEditable(c, n->row)) return fl;
        if (c->kind_ == LevelColumnKind::CheckBox) return fl | Qt::ItemIsUserCheckable;
        return fl | Qt::ItemIsEditable;
    }

    // Sends the editor's result to the method that fits the row: ToggleCheck for a tick,
    // EditNewItem for typing in the new-item row, EditCell for the rest.
    bool setData(const QModelIndex& idx, const QVariant& value, int role) override
    {
        Node* n = nodeOf(idx);
        if (!idx.isValid() || n->group || n->captions) return false;
        LevelColumn* c = columnAt(n, idx.column());
        if (!c) return false;
        // Set only when the edit returns, so an edit broken off by an exception reports false to
        // the view.
        bool ok = false;
        RunHandler(g_, [&] {
            if (role == Qt::CheckStateRole && c->kind_ == LevelColumnKind::CheckBox && !n->newItem)
                ok = g_->ToggleCheck(c, n->row);
            else if (role == Qt::EditRole && n->newItem)
                ok = g_->EditNewItem(c, value.toString());
            else if (role == Qt::EditRole)
                ok = g_->EditCell(c, n->row, value.toString());
        }, Origin::EventLoop);
        return ok;
    }

    // Repaints the cells without a reset, so expanded rows, focus and an open editor survive. It
    // is enough when values change but no rows come or go. Each parent's kids need their own
    // dataChanged, as one signal covers rows of a single parent.
    void refreshAll()
    {
        // Without rows the corner indexes below would be invalid.
        if (rowCount({}) == 0) return;
        emit dataChanged(index(0, 0, {}), index(rowCount({}) - 1, columnCount({}) - 1, {}));
        std::function<void(Node*)> walk = [&](Node* p) {
            for (const auto& k : p->kids) {
                if (!k->kids.empty()) {
                    emit dataChanged(createIndex(0, 0, k->kids.front().get()),
                                     createIndex(int(k->kids.size()) - 1, columnCount({}) - 1, k->kids.back().get()));
                    walk(k.get());
                }
            }
        };
        walk(&root_);
    }

    Node root_;

private:
    LevelGrid* g_;
};

// ---------------------------------------------------------------- editors

class LevelGrid::Delegate : public QStyledItemDelegate {
public:
    Delegate(LevelGrid* g) : QStyledItemDelegate(g), g_(g) {}

    // Lookup columns get a combo box filled from the list, provided the list is open; otherwise
    // the cell gets the standard editor. The new-item row takes the same path, since columnAt
    // answers for it too.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        Model::Node* n = g_->model_->nodeOf(idx);
        LevelColumn* c = g_->model_->columnAt(n, idx.column());
        if (c && c->kind_ == LevelColumnKind::Lookup && c->lookupList_ && c->lookupList_->Active()) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);   // free typing: a text that is no entry is written as typed
            db::Field* t = c->lookupList_->FindField(c->lookupText_);
            for (int r = 0; t && r < c->lookupList_->RecordCount(); ++r)
                box->addItem(c->lookupList_->valueAt(r, t->Index()).toString());
            return box;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, opt, idx);
        if (auto* line = qobject_cast<QLineEdit*>(w); line && c && c->kind_ == LevelColumnKind::ButtonEdit) {
            QAction* button = line->addAction(line->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                              QLineEdit::TrailingPosition);
            button->setToolTip(u"Pesquisar (F3)"_s);
            // The line edit is the connection's context, so the connection ends when the editor is
            // deleted. The button runs the same handler as F3 in eventFilter.
            QObject::connect(button, &QAction::triggered, line, [this, c] {
                if (c->OnButtonClick) RunHandler(g_, [c] { c->OnButtonClick(c); }, Origin::EventLoop);
            });
        }
        return w;
    }

    void setEditorData(QWidget* editor, const QModelIndex& idx) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(idx.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, idx);
    }

    // Passes on the text in the box and not the chosen item's number; LookupKeyFor turns it into a
    // key later, whether it was picked or typed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(idx, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, idx);
    }

private:
    LevelGrid* g_;
};

// ---------------------------------------------------------------- view

// Tab and Backtab go on along the row's cells, as in a data grid, wrapping to
// the next or previous row; a tree view alone would move them down and up.
class LevelGrid::View : public QTreeView {
public:
    View(LevelGrid* g) : QTreeView(g), g_(g) {}

    // Takes the step Tab would take, for Enter when the grid walks its cells.
    void nextCell()
    {
        const QModelIndex i = moveCursor(MoveNext, Qt::NoModifier);
        if (i.isValid()) setCurrentIndex(i);
    }

    // The editor is a direct child of the viewport. An editor may have the focus in an inner
    // widget, as an editable combo box does, so the search climbs from the focus widget up to that
    // child; without focus there, the first visible child is taken.
    QWidget* openEditor() const
    {
        if (state() != EditingState) return nullptr;
        for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
            if (f->parentWidget() == viewport()) return f;
        for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }

    // Drops the cell's typing. The editor goes at once, so the key that asked
    // for it reaches no one else.
    bool cancelEdit()
    {
        QWidget* editor = openEditor();
        if (!editor) return false;
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        delete editor;
        setFocus();
        return true;
    }

protected:
    // Changes only the next and previous moves; arrows, paging and the rest stay with QTreeView.
    // In a row with 3 visible columns, next goes from column 1 to 2 and then to column 0 of the
    // row below.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override
    {
        const QModelIndex cur = currentIndex();
        if ((action != MoveNext && action != MovePrevious) || !cur.isValid() || !model())
            return QTreeView::moveCursor(action, mods);
        const int last = lastColumn(cur);
        if (action == MoveNext && cur.column() < last) return cur.siblingAtColumn(cur.column() + 1);
        // The cap brings the focus back from the empty cells on the right: from column 5 in a row
        // whose last cell is 2, min(5, 3) - 1 gives 2.
        if (action == MovePrevious && cur.column() > 0) return cur.siblingAtColumn(std::min(cur.column(), last + 1) - 1);
        const QModelIndex row = QTreeView::moveCursor(action == MoveNext ? MoveDown : MoveUp, mods);
        // At the first or last row the tree view has nowhere to go; the focus then stays on its
        // cell instead of jumping to the other end of the same row.
        if (!row.isValid() || (row.row() == cur.row() && row.parent() == cur.parent())) return cur;
        return row.siblingAtColumn(action == MoveNext ? 0 : lastColumn(row));
    }

private:
    // The last cell of a row: its level's own columns, not the widest level's.
    int lastColumn(const QModelIndex& i) const
    {
        Model::Node* n = g_->model_->nodeOf(i);
        // A group row counts as one cell, because its text spans all columns.
        if (!n || !n->level || n->group) return 0;
        return std::max(0, int(n->level->VisibleColumns().size()) - 1);
    }

    LevelGrid* g_;
};

// ---------------------------------------------------------------- grid

LevelGrid::LevelGrid(QWidget* parent, const QString& name, Component* owner)
    : QWidget(parent), Control(this, owner, name)
{
    // The top level must exist before the model: build and columnCount use it without a test.
    top_ = std::make_unique<GridLevel>(this, nullptr, name + u"Level1"_s);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    view_ = new View(this);
    view_->setObjectName(name + u"_view"_s);
    model_ = new Model(this);
    view_->setModel(model_);
    view_->setItemDelegate(new Delegate(this));
    view_->setAlternatingRowColors(true);
    view_->setUniformRowHeights(true);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->installEventFilter(this);
    box->addWidget(view_);
    setFocusProxy(view_);   // focusing the grid focuses its cells
    // setModel creates the selection model, so this connection has to come after it; setting
    // another model would need it connected again.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) { currentChanged(now, before); });
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { clicked(i); });
    watchMouse(view_->viewport(), Clicks::Ignore);
}

// reset() clears top_ before it deletes the level, so a Rebuild called while the levels are going
// away returns at once.
LevelGrid::~LevelGrid()
{
    // The levels unsubscribe before the view goes.
    top_.reset();
}

// Searches a level before its children, ignoring case, and returns the first match. Null when no
// level has the name.
GridLevel* LevelGrid::LevelByName(const QString& name) const
{
    std::function<GridLevel*(GridLevel*)> walk = [&](GridLevel* l) -> GridLevel* {
        if (l->name_.compare(name, Qt::CaseInsensitive) == 0) return l;
        for (const auto& c : l->children_)
            if (GridLevel* f = walk(c.get())) return f;
        return nullptr;
    };
    return walk(top_.get());
}

// Builds the tree again and puts back what the reset drops: expanded rows, spanned group rows and
// the focus. Any change that adds, removes or regroups rows must come here, except the append that
// adoptNewItem handles in place.
void LevelGrid::Rebuild()
{
    if (!model_ || !top_) return;
    // Expanded records and groups stay expanded across the rebuild (by key).
    std::set<QString> open;
    std::function<void(Model::Node*)> remember = [&](Model::Node* p) {
        for (const auto& k : p->kids) {
            if (!k->kids.empty() && !k->captions && view_->isExpanded(model_->indexOf(k.get()))) {
                if (k->group)
                    open.insert(k->level->name_ + u"|g|"_s + k->groupValue);
                else if (!k->level->children_.empty())
                    open.insert(k->level->name_ + u"|r|"_s +
                                valueOf(k->level->DataSet(), k->row, k->level->children_.front()->masterKey_).toString());
            }
            remember(k.get());
        }
    };
    // Runs on the old nodes, so it has to come before build. A record is remembered as level name,
    // "|r|" and its key for the first child level, such as "Orders|r|17"; a group as level name,
    // "|g|" and its text. The marker keeps a group and a record of equal text apart.
    remember(&model_->root_);
    // Level and column are read before the reset, which clears the view's current index. The level
    // pointer outlives the build; a node pointer would not.
    GridLevel* focusLevel = FocusedLevel();
    const int focusColumn = std::max(0, view_->currentIndex().column());
    // While this is above zero, currentChanged ignores the focus changes made here, so restoring
    // the focus neither asks OnCanFocusRecord nor moves a dataset.
    ++rebuilding_;
    model_->build();
    std::function<void(Model::Node*)> restore = [&](Model::Node* p) {
        for (const auto& k : p->kids) {
            QString key;
            // These keys must be formed exactly as in remember above, or the rows would come back
            // collapsed.
            if (k->group)
                key = k->level->name_ + u"|g|"_s + k->groupValue;
            else if (!k->newItem && !k->level->children_.empty())
                key = k->level->name_ + u"|r|"_s +
                      valueOf(k->level->DataSet(), k->row, k->level->children_.front()->masterKey_).toString();
            if (!key.isEmpty() && open.count(key)) view_->setExpanded(model_->indexOf(k.get()), true);
            // A group row's text (with its summaries) runs across the columns.
            if (k->group) {
                const QModelIndex i = model_->indexOf(k.get());
                view_->setFirstColumnSpanned(i.row(), i.parent(), true);
            }
            restore(k.get());
        }
    };
    restore(&model_->root_);
    // The focus returns to the current record of the level that had it.
    GridLevel* l = focusLevel ? focusLevel : top_.get();
    // The column is capped because the rebuild may follow the hiding of columns: focus in column 5
    // with 4 columns left goes to column 3. NoUpdate moves the focus without selecting anything.
    if (db::DataSet* ds = l->DataSet(); ds && ds->Active() && ds->currentRow() >= 0)
        if (Model::Node* n = model_->find(l, ds->currentRow()))
            view_->selectionModel()->setCurrentIndex(
                model_->indexOf(n, std::min(focusColumn, model_->columnCount({}) - 1)), QItemSelectionModel::NoUpdate);
    --rebuilding_;
}

// For changes to the columns. The number of columns may differ afterwards, which needs the full
// reset of a Rebuild.
void LevelGrid::layoutChanged()
{
    if (!model_ || !top_) return;
    Rebuild();
    // The view has one set of widths for all levels, and the top level's columns set it. A width
    // of 0 or less leaves the view's own width alone.
    const auto cols = top_->VisibleColumns();
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)]->width_ > 0) view_->setColumnWidth(i, cols[size_t(i)]->width_);
}

// Answers a dataset's event with the cheapest update that is enough: a rebuild when rows may have
// changed, a repaint when only values or the state did, a focus move on a scroll.
void LevelGrid::levelEvent(GridLevel* level, db::DataEvent e)
{
    switch (e) {
    case db::DataEvent::ActiveChange:
    case db::DataEvent::DataSetChange:
        // During the append in EditNewItem the rebuild is left out, and that method brings the
        // tree up to date itself.
        if (appending_ == 0) Rebuild();
        break;
    case db::DataEvent::RecordChange:
    case db::DataEvent::StateChange:
        model_->refreshAll();
        break;
    case db::DataEvent::Scroll:
        // Follows a move made elsewhere in the program. When the grid itself moves a dataset,
        // moving_ is set and the focus is already where it belongs. Raising moving_ here keeps
        // currentChanged from moving the datasets in turn.
        if (moving_ == 0 && rebuilding_ == 0) {
            db::DataSet* ds = level->DataSet();
            if (Model::Node* n = ds ? model_->find(level, ds->currentRow()) : nullptr) {
                ++moving_;
                view_->selectionModel()->setCurrentIndex(model_->indexOf(n), QItemSelectionModel::NoUpdate);
                --moving_;
            }
        }
        break;
    default:
        break;
    }
}

// Makes the given record current in its own dataset and each record above it current in theirs.
// False when the row is not in the tree; the datasets are then untouched, and EditCell and
// ToggleCheck position the dataset themselves.
bool LevelGrid::moveDataSets(GridLevel* level, int row)
{
    Model::Node* n = model_->find(level, row);
    if (!n) return false;
    std::vector<Model::Node*> chain;
    // Climbs from the record to the root, leaving out group rows, which stand for no record.
    for (Model::Node* p = n; p && p->level; p = p->parent)
        if (!p->group) chain.push_back(p);
    ++moving_;
    try {
        // Goes from the topmost master down, so a detail dataset is positioned after its master
        // has moved. Record numbers start at 1 and rows at 0: row 4 is setRecNo(5). A dataset
        // already in place is left alone, which avoids needless scroll events.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            db::DataSet* ds = (*it)->level->DataSet();
            if (ds && ds->Active() && ds->currentRow() != (*it)->row) ds->setRecNo((*it)->row + 1);
        }
    } catch (...) {
        // Without this a failed move would leave the counter raised, and the grid would ignore
        // focus changes and scrolls from then on.
        --moving_;
        throw;
    }
    --moving_;
    return true;
}

// Carries a focus change by the user over to the datasets. Group and caption rows stand for no
// record, so going to them moves nothing.
void LevelGrid::currentChanged(const QModelIndex& now, const QModelIndex& before)
{
    // A raised counter means the grid placed the focus itself, and the datasets need no answer.
    if (rebuilding_ || moving_) return;
    Model::Node* n = model_->nodeOf(now);
    if (now.isValid() && n->newItem) {
        // Going to the new-item row leaves the record being typed: it is posted,
        // as leaving any row posts it; a refused post keeps the focus on it.
        db::DataSet* ds = n->level->DataSet();
        // With no record being typed or edited there is nothing to post, and the focus simply
        // stays on the new-item row.
        if (!ds || (ds->State() != db::DataSetState::Insert && ds->State() != db::DataSetState::Edit)) return;
        const int column = now.column();
        // A plain index must not be kept across the post, which may change the rows. The
        // persistent one follows them, and becomes invalid in a reset, hence the isValid test
        // before it is used.
        const QPersistentModelIndex back(before);
        const bool posted = RunHandler(this, [ds] { ds->Post(); }, Origin::EventLoop);
        // The post rebuilt the rows: the focus goes where the user asked, or back.
        Model::Node* target = posted ? model_->newItemNode() : nullptr;
        // The new-item node is looked up again, as n may have been freed by a rebuild during the
        // post.
        ++moving_;
        if (target)
            view_->selectionModel()->setCurrentIndex(model_->indexOf(target, column), QItemSelectionModel::NoUpdate);
        else if (!posted && back.isValid())
            view_->selectionModel()->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
        --moving_;
        return;
    }
    if (!now.isValid() || n->group || n->captions) return;
    bool allow = true;
    RunHandler(this, [&] {
        if (n->level->OnCanFocusRecord) n->level->OnCanFocusRecord(n->level, n->row, allow);
        if (allow) moveDataSets(n->level, n->row);
    }, Origin::EventLoop);
    // A handler refused the record: the datasets have not moved, and the focus goes back with
    // moving_ raised, so the handler is not asked about the old record.
    if (!allow) {
        ++moving_;
        view_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
        --moving_;
    }
}

// Only clicks on records are reported. The handler's column is null when the click falls to the
// right of the level's own columns.
void LevelGrid::clicked(const QModelIndex& index)
{
    Model::Node* n = model_->nodeOf(index);
    if (!index.isValid() || n->group || n->newItem || n->captions) return;
    LevelColumn* c = model_->columnAt(n, index.column());
    if (n->level->OnCellClick)
        RunHandler(this, [&] { n->level->OnCellClick(n->level, c, n->row); }, Origin::EventLoop);
}

// True when there was an open editor to drop. The record itself keeps its state; only the typing
// in the cell is lost.
bool LevelGrid::CancelInvalidChange()
{
    return static_cast<View*>(view_)->cancelEdit();
}

QWidget* LevelGrid::CellEditor() const
{
    return static_cast<View*>(view_)->openEditor();
}

// Sees the keys that reach the view itself. While a cell editor has the focus, keys go to the
// editor first.
bool LevelGrid::eventFilter(QObject* o, QEvent* e)
{
    // Consumed here, before the tree view can treat Enter as activating the row.
    if (o == view_ && enterAsTab_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<View*>(view_)->nextCell();
            return true;
        }
    }
    // F3 is consumed only on a button column that has a handler; anywhere else it goes on to
    // whoever handles it next.
    if (o == view_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        LevelColumn* c = FocusedColumn();
        if (c && c->kind_ == LevelColumnKind::ButtonEdit && c->OnButtonClick) {
            RunHandler(this, [c] { c->OnButtonClick(c); }, Origin::EventLoop);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// A row that is not in the tree is silently passed over, here and in Collapse.
void LevelGrid::Expand(GridLevel* level, int row)
{
    if (Model::Node* n = model_->find(level, row)) view_->setExpanded(model_->indexOf(n), true);
}

void LevelGrid::Collapse(GridLevel* level, int row)
{
    if (Model::Node* n = model_->find(level, row)) view_->setExpanded(model_->indexOf(n), false);
}

bool LevelGrid::Expanded(GridLevel* level, int row) const
{
    Model::Node* n = model_->find(level, row);
    return n && view_->isExpanded(model_->indexOf(n));
}

void LevelGrid::FullExpand()
{
    view_->expandAll();
}

void LevelGrid::FullCollapse()
{
    view_->collapseAll();
}

// The group is found by the text of its value, as addRecords formed it. With levels nested, the
// first group of that level and text is taken.
void LevelGrid::ExpandGroup(GridLevel* level, const rtl::Variant& groupValue, bool expand)
{
    if (Model::Node* n = model_->findGroup(level, groupValue.toString()))
        view_->setExpanded(model_->indexOf(n), expand);
}

bool LevelGrid::GroupExpanded(GridLevel* level, const rtl::Variant& groupValue) const
{
    Model::Node* n = model_->findGroup(level, groupValue.toString());
    return n && view_->isExpanded(model_->indexOf(n));
}

// Reads the rows from the tree as last built, not from the dataset, and only the parent's direct
// kids. The result is in dataset order.
std::vector<int> LevelGrid::ChildRows(GridLevel* childLevel, int parentRow) const
{
    std::vector<int> rows;
    Model::Node* p = childLevel && childLevel->parent_ ? model_->find(childLevel->parent_, parentRow) : nullptr;
    if (!p) return rows;
    for (const auto& k : p->kids)
        if (!k->group && !k->captions && k->level == childLevel) rows.push_back(k->row);
    return rows;
}

// Moves the focus from code, with the same right of refusal as a user's click. The handler is
// called directly and not through RunHandler, so its exceptions reach the caller. False when the
// row is not in the tree or was refused.
bool LevelGrid::FocusRecord(GridLevel* level, int row)
{
    Model::Node* n = model_->find(level, row);
    if (!n) return false;
    bool allow = true;
    if (level->OnCanFocusRecord) level->OnCanFocusRecord(level, row, allow);
    if (!allow) return false;
    // Opens each master and group above the record, so it is not focused inside a collapsed
    // branch.
    for (Model::Node* p = n->parent; p && p->level; p = p->parent) view_->setExpanded(model_->indexOf(p), true);
    // Keeps currentChanged out, which would ask OnCanFocusRecord a second time; the datasets are
    // moved explicitly below instead.
    ++moving_;
    view_->selectionModel()->setCurrentIndex(model_->indexOf(n, std::max(0, view_->currentIndex().column())),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --moving_;
    moveDataSets(level, row);
    return true;
}

// Also answers for group, caption and new-item rows, which belong to a level without being one of
// its records. Null when nothing has the focus.
GridLevel* LevelGrid::FocusedLevel() const
{
    const QModelIndex i = view_ ? view_->currentIndex() : QModelIndex();
    return i.isValid() ? model_->nodeOf(i)->level : nullptr;
}

// -1 when nothing has the focus, and also on group, caption and new-item rows.
int LevelGrid::FocusedRow() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? model_->nodeOf(i)->row : -1;
}

LevelColumn* LevelGrid::FocusedColumn() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? model_->columnAt(model_->nodeOf(i), i.column()) : nullptr;
}

// Stays on the current row and changes the cell only. The position is counted among the visible
// columns of the column's own level; a hidden column changes nothing.
void LevelGrid::SetFocusedColumn(LevelColumn* c)
{
    const QModelIndex i = view_->currentIndex();
    if (!i.isValid() || !c) return;
    const auto cols = c->level_->VisibleColumns();
    const auto it = std::find(cols.begin(), cols.end(), c);
    if (it == cols.end()) return;
    // The record stays the same, so the handlers and dataset moves in currentChanged are kept out.
    ++moving_;
    view_->selectionModel()->setCurrentIndex(i.siblingAtColumn(int(it - cols.begin())), QItemSelectionModel::NoUpdate);
    --moving_;
}

void LevelGrid::SetMultiSelect(bool m)
{
    multiSelect_ = m;
    view_->setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Selected records of one level, in dataset order and not in the order they were picked. The
// selection may mix levels, so rows of others are left out.
std::vector<int> LevelGrid::SelectedRows(GridLevel* level) const
{
    std::vector<int> rows;
    for (const QModelIndex& i : view_->selectionModel()->selectedRows()) {
        Model::Node* n = model_->nodeOf(i);
        if (!n->group && !n->newItem && !n->captions && n->level == level) rows.push_back(n->row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Changes the selection only: focus and datasets stay where they are. Without multi-select the old
// selection goes even when add is true.
void LevelGrid::SelectRow(GridLevel* level, int row, bool add)
{
    Model::Node* n = model_->find(level, row);
    if (!n) return;
    if (!multiSelect_ || !add) view_->selectionModel()->clearSelection();
    view_->selectionModel()->select(model_->indexOf(n), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void LevelGrid::ClearSelection()
{
    view_->selectionModel()->clearSelection();
}

// The one rule for writing to an existing record, shared by flags, EditCell and ToggleCheck.
// Column, level, dataset and field must each allow it; a calculated field never does.
bool LevelGrid::CellEditable(LevelColumn* column, int row) const
{
    if (!column || column->readOnly_ || column->level_->readOnly_) return false;
    db::DataSet* ds = column->level_->DataSet();
    db::Field* f = column->Field();
    if (!ds || !ds->Active() || !ds->CanModify() || !f || f->ReadOnly() || f->Calculated()) return false;
    return row >= 0 && row < ds->RecordCount();
}

// The text of a cell as shown and as offered for editing. For a lookup with an entry of key 3 and
// text "North", a stored 3 shows "North".
QString LevelGrid::CellText(LevelColumn* column, int row) const
{
    db::DataSet* ds = column->level_->DataSet();
    db::Field* f = column->Field();
    if (!ds || !f || row < 0 || row >= ds->RecordCount()) return {};
    // Keys are compared by sameKey and then by text. A key that is not in the list falls through
    // to the field's own display text, which is how a freely typed value remains visible.
    if (column->kind_ == LevelColumnKind::Lookup && column->lookupList_ && column->lookupList_->Active()) {
        const rtl::Variant key = ds->valueAt(row, f->Index());
        db::Field* k = column->lookupList_->FindField(column->lookupKey_);
        db::Field* t = column->lookupList_->FindField(column->lookupText_);
        for (int r = 0; k && t && r < column->lookupList_->RecordCount(); ++r)
            if (sameKey(column->lookupList_->valueAt(r, k->Index()), key) ||
                column->lookupList_->valueAt(r, k->Index()).toString() == key.toString())
                return column->lookupList_->valueAt(r, t->Index()).toString();
    }
    return f->displayTextOf(ds->valueAt(row, f->Index()));
}

// The handler works on a copy, so its changes hold for this cell and this call only. It runs for
// the background and again for the text colour of each painted cell, so it should be quick and
// change no data.
CellStyle LevelGrid::CellStyleOf(LevelColumn* column, int row) const
{
    CellStyle s = column->style_;
    if (column->level_->OnGetCellStyle) column->level_->OnGetCellStyle(column->level_, column, row, s);
    return s;
}

// Writes typed text into an existing record. The record is left in edit state and not posted, so
// more cells can be changed first. False means that nothing was written.
bool LevelGrid::EditCell(LevelColumn* column, int row, const QString& text)
{
    if (!CellEditable(column, row)) return false;
    db::DataSource* src = column->level_->DataSource();
    // The field writes to the current record, so the dataset must stand on the row first. This
    // second way serves a row that is not in the tree.
    if (!moveDataSets(column->level_, row) && column->level_->DataSet()->currentRow() != row)
        column->level_->DataSet()->setRecNo(row + 1);
    if (!src->Edit()) return false;
    db::Field* f = column->Field();
    // A lookup stores the key behind the text. For other columns, a text equal to the field's own
    // is not set again.
    if (column->kind_ == LevelColumnKind::Lookup)
        f->setValue(column->LookupKeyFor(text));
    else if (f->Text() != text)
        f->setText(text);
    return true;
}

bool LevelGrid::ToggleCheck(LevelColumn* column, int row)
{
    if (column->kind_ != LevelColumnKind::CheckBox || !CellEditable(column, row)) return false;
    db::DataSet* ds = column->level_->DataSet();
    // Read before the record is touched, as the new value is derived from it. A field that is
    // neither value, null included, counts as unchecked and gets the checked value.
    const bool was = column->IsChecked(row);
    if (!moveDataSets(column->level_, row) && ds->currentRow() != row) ds->setRecNo(row + 1);
    if (!column->level_->DataSource()->Edit()) return false;
    column->Field()->setValue(was ? column->unchecked_ : column->checked_);
    // The tick is written at once, as the user expects of a check box.
    try {
        ds->Post();
    } catch (...) {
        // Drops the refused tick, so the record does not stay in edit state with a value that
        // cannot be posted. The exception then goes on to the caller.
        if (ds->State() != db::DataSetState::Browse) ds->Cancel();
        throw;
    }
    return true;
}

// Writes typing from the new-item row. The first cell appends the record; while the dataset is in
// insert state, further cells go into that same record.
bool LevelGrid::EditNewItem(LevelColumn* column, const QString& text)
{
    GridLevel* level = column->level_;
    db::DataSet* ds = level->DataSet();
    if (!level->newItemRow_ || column->readOnly_ || level->readOnly_ || !ds || !ds->Active() || !ds->CanModify())
        return false;
    // Without this test each cell typed would append a record of its own.
    if (ds->State() != db::DataSetState::Insert) {
        // A reset of the whole view here would drop the open editor and with
        // it the Tab that is committing it: the row is turned in place.
        ++appending_;
        try {
            ds->Append();
        } catch (...) {
            // Lowered before Rebuild, so that rebuild events count again; the Rebuild makes up for
            // those left out during the append.
            --appending_;
            Rebuild();
            throw;
        }
        --appending_;
        // Turns the row in place: with current row 3 after the append, the node at tree row 3
        // becomes that record. A grouped level cannot do this, as records stand inside groups
        // there, so it is rebuilt.
        if (!model_->adoptNewItem(level, ds->currentRow())) Rebuild();
    }
    // Comes after the append, so the value lands in the new record and not in the one that was
    // current before.
    db::Field& f = ds->FieldByName(column->fieldName_);
    if (column->kind_ == LevelColumnKind::Lookup)
        f.setValue(column->LookupKeyFor(text));
    else
        f.setText(text);
    return true;
}

}  // namespace vcl
