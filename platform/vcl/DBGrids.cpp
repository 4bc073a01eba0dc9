/*
 * Shows a dataset as an editable table and keeps the view's current cell and the dataset's current
 * record in step. Dataset events enter through sourceEvent, which refreshes the view and ends in
 * syncCurrent; a row picked in the view goes the other way, through userMovedTo to setRecNo. While
 * the code itself moves the view, syncing_ is above zero, so the two directions do not feed each
 * other. The model keeps no copy of the data: it asks columns and dataset on each call, and edits
 * return through setData. The strips above and below the view take their geometry from its header.
 * Work set off by the user runs inside RunHandler.
 */
#include "vcl/DBGrids.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vcl {

// ---------------------------------------------------------------- model

class DBGrid::Model : public QAbstractTableModel {
public:
    explicit Model(DBGrid* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& parent) const override
    {
        if (parent.isValid()) return 0;
        db::DataSet* ds = g_->DataSet();
        // Rows the dataset already holds but the view has not been told of are left out, because
        // Qt expects the old count until beginInsertRows has run. A closed or absent dataset
        // counts as no rows.
        return ds && ds->Active() ? ds->RecordCount() - unannounced_ : 0;
    }

    // A dataset that reads its records on demand gives more as the view scrolls to its end.
    bool canFetchMore(const QModelIndex& parent) const override
    {
        db::DataSet* ds = g_->DataSet();
        return !parent.isValid() && ds && ds->Active() && ds->CanFetchMore();
    }

    // Reads the next batch first and announces it afterwards, since the number of new rows is
    // known only once FetchMore returns. With 50 rows and 25 added, the count stays 50 while rows
    // 50 to 74 are announced, then becomes 75.
    void fetchMore(const QModelIndex& parent) override
    {
        db::DataSet* ds = g_->DataSet();
        if (parent.isValid() || !ds || !ds->Active()) return;
        const int before = rowCount({});
        int added = 0;
        try {
            added = ds->FetchMore();
        } catch (const std::exception&) {
            return;   // the cursor is gone: the rows read so far stay
        }
        if (added <= 0) return;
        unannounced_ = added;
        beginInsertRows({}, before, before + added - 1);
        // Must be cleared between the two calls: endInsertRows lets the view ask for the count
        // again, and by then it has to include the new rows.
        unannounced_ = 0;
        endInsertRows();
    }

    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : g_->ColumnCount();
    }

    QVariant data(const QModelIndex& idx, int role) const override
    {
        // Columns can be replaced while the view still holds an index from before, so the column
        // is checked against the present count before Columns, which throws when out of range.
        if (!idx.isValid() || idx.column() >= g_->ColumnCount()) return {};
        GridColumn* c = g_->Columns(idx.column());
        if (role == Qt::TextAlignmentRole) return int(c->Alignment());
        // A check-box cell answers with a tick state and no text, so no value is drawn beside the
        // box.
        if (c->Kind() == CellKind::CheckBox) {
            if (role != Qt::CheckStateRole) return {};
            try {
                return c->IsChecked(idx.row()) ? Qt::Checked : Qt::Unchecked;
            } catch (const std::exception&) {
                return {};
            }
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        db::DataSet* ds = g_->DataSet();
        db::Field* f = c->Field();
        if (!ds || !f) return {};
        // The record being edited shows the text an edit would show.
        // Painting must never throw: a value that cannot be shown shows nothing.
        try {
            if (role == Qt::EditRole && idx.row() == ds->currentRow()) return f->Text();
            return g_->CellText(idx.column(), idx.row());
        } catch (const std::exception&) {
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section < 0 || section >= g_->ColumnCount()) return {};
        if (role == Qt::DisplayRole) return g_->Columns(section)->Caption();
        // The two view kinds centre their titles; the plain grid returns nothing here and leaves
        // the alignment to the header's default.
        if (role == Qt::TextAlignmentRole && g_->kind_ != GridKind::Grid) return int(Qt::AlignCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!idx.isValid() || g_->readOnly_ || idx.column() >= g_->ColumnCount()) return fl;
        GridColumn* c = g_->Columns(idx.column());
        db::Field* f = c->Field();
        db::DataSet* ds = g_->DataSet();
        // Grid, column, field and dataset must all permit the change. A check box becomes
        // checkable but not editable, so a click toggles it and no text editor opens over it.
        if (!c->ReadOnly() && f && !f->ReadOnly() && !f->Calculated() && ds && ds->CanModify())
            fl |= c->Kind() == CellKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return fl;
    }

    bool setData(const QModelIndex& idx, const QVariant& value, int role) override
    {
        // A tick goes to ToggleCheck, which writes and posts at once; typed text below only
        // changes the record being edited and posts nothing. In both branches ok stays false if
        // the work stops early.
        if (role == Qt::CheckStateRole && idx.isValid() && idx.column() < g_->ColumnCount()) {
            bool ok = false;
            RunHandler(g_, [&] { ok = g_->ToggleCheck(g_->Columns(idx.column()), idx.row()); }, Origin::EventLoop);
            return ok;
        }
        if (role != Qt::EditRole || !idx.isValid()) return false;
        bool ok = false;
        RunHandler(g_, [&] {
            db::DataSet* ds = g_->DataSet();
            db::Field* f = g_->Columns(idx.column())->Field();
            if (!ds || !f || !g_->sourceLink_.source()) return;
            // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. The cursor
            // has to move first because the field reads and writes the current record.
            if (ds->currentRow() != idx.row()) ds->setRecNo(idx.row() + 1);
            if (!g_->sourceLink_.source()->Edit()) return;
            // Text equal to what the field already gives is not written, yet the edit still counts
            // as accepted.
            if (f->Text() != value.toString()) f->setText(value.toString());
            ok = true;
        }, Origin::EventLoop);
        return ok;
    }

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    // Repaints one row across its full width. Without a current record the row is -1 and nothing
    // is sent, as no valid index could be built for it.
    void rowChanged(int row)
    {
        if (row < 0 || row >= rowCount({}) || columnCount({}) == 0) return;
        emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }

private:
    DBGrid* g_;
    int unannounced_ = 0;   // rows fetched that the view is not told of yet
};

// ---------------------------------------------------------------- cell editors

class DBGrid::Delegate : public CellDelegate {
public:
    explicit Delegate(DBGrid* g) : CellDelegate(g), g_(g) {}

protected:
    // The other lookups of the delegate go through here, so an index that is invalid or past the
    // last column gives nullptr, and they fall back to a plain text cell without a field.
    GridColumn* columnOf(const QModelIndex& idx) const
    {
        return idx.isValid() && idx.column() < g_->ColumnCount() ? g_->Columns(idx.column()) : nullptr;
    }
    CellKind kindAt(const QModelIndex& idx) const override
    {
        GridColumn* c = columnOf(idx);
        return c ? c->Kind() : CellKind::Text;
    }
    db::Field* fieldAt(const QModelIndex& idx) const override
    {
        GridColumn* c = columnOf(idx);
        return c ? c->Field() : nullptr;
    }
    QString storedTextAt(const QModelIndex& idx) const override
    {
        db::Field* f = fieldAt(idx);
        db::DataSet* ds = g_->DataSet();
        if (!f || !ds || idx.row() >= ds->RecordCount()) return {};
        try {
            // The current record is read through its field and other rows by position through
            // valueAt, since a field can speak only for the record under the cursor.
            return idx.row() == ds->currentRow() ? f->AsString() : ds->valueAt(idx.row(), f->Index()).toString();
        } catch (const std::exception&) {
            return {};
        }
    }
    // Asks the model's flags instead of repeating the tests, so the button disappears wherever the
    // cell could not be edited, besides needing a handler and the current row.
    bool buttonShownAt(const QModelIndex& idx) const override
    {
        GridColumn* c = columnOf(idx);
        return c && c->OnButtonClick && idx.row() == g_->currentRow() && (g_->model_->flags(idx) & Qt::ItemIsEditable);
    }
    void buttonClickedAt(const QModelIndex& idx) const override
    {
        GridColumn* c = columnOf(idx);
        if (!c || !c->OnButtonClick) return;
        // Making the cell current runs userMovedTo, which moves the dataset's cursor, so the
        // handler finds the clicked record as the current one.
        if (g_->view_->currentIndex() != idx) g_->view_->setCurrentIndex(idx);
        RunHandler(g_, [c] { c->OnButtonClick(c); }, Origin::EventLoop);
    }
    void refuse(const QString& message) const override
    {
        // Thrown inside RunHandler so that a refused entry takes the same path as an error raised
        // by an event handler.
        RunHandler(g_, [&] { throw rtl::EConvertError(message); }, Origin::EventLoop);
    }

private:
    DBGrid* g_;
};

// ---------------------------------------------------------------- bands and footer

class DBGrid::Strip : public QWidget {
public:
    enum class Kind { Bands, Footer };
    Strip(DBGrid* g, Kind kind) : QWidget(g), g_(g), bands_(kind == Kind::Bands) {}

    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QHeaderView* h = g_->view_->horizontalHeader();
        // Turns a position in the view's viewport into one in this strip, both being placed
        // relative to the grid. With the view and strip at 0 and the viewport at 1, a section at
        // 120 is drawn at 121.
        const int x0 = g_->view_->x() + g_->view_->viewport()->x() - x();
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        if (bands_) {
            for (int b = 0; b < g_->BandCount(); ++b) {
                // The band's frame runs from the leftmost to the rightmost edge of its visible
                // columns. The extreme starting values make left exceed right when no column
                // qualifies, and the band is then skipped.
                int left = INT32_MAX, right = INT32_MIN;
                for (int i = 0; i < g_->ColumnCount(); ++i) {
                    if (g_->Columns(i)->BandIndex() != b || h->isSectionHidden(i)) continue;
                    const int sx = x0 + h->sectionViewportPosition(i);
                    left = std::min(left, sx);
                    right = std::max(right, sx + h->sectionSize(i));
                }
                if (left >= right) continue;
                const QRect r(left, 0, right - left, height() - 1);
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, g_->BandCaption(b));
            }
            return;
        }
        for (int i = 0; i < g_->ColumnCount(); ++i) {
            if (h->isSectionHidden(i)) continue;
            // A summary that throws leaves the text empty and the cell blank, so no exception
            // leaves the paint event.
            QString t;
            try {
                t = g_->FooterText(i);
            } catch (const std::exception&) {
            }
            if (t.isEmpty()) continue;
            // Three pixels are kept free on each side: a column 100 wide gives its text 94.
            const QRect r(x0 + h->sectionViewportPosition(i) + 3, 0, h->sectionSize(i) - 6, height());
            p.drawText(r, int(g_->Columns(i)->Alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, t);
        }
    }

private:
    DBGrid* g_;
    bool bands_;
};

// ---------------------------------------------------------------- GridColumn

GridColumn::GridColumn(DBGrid* grid, const QString& fieldName, const QString& caption, const QString& name)
    : Component(nullptr, name), grid_(grid), fieldName_(fieldName), caption_(caption)
{
}

// Searches by address, so the answer follows the present order of the columns. The setters take -1
// as a sign that there is no view column to update.
int GridColumn::Index() const
{
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        if (grid_->Columns(i) == this) return i;
    return -1;
}

void GridColumn::SetFieldName(const QString& f)
{
    fieldName_ = f;
    grid_->columnsChanged();
}

db::Field* GridColumn::Field() const
{
    db::DataSet* ds = grid_->DataSet();
    if (!ds || !ds->Active() || fieldName_.isEmpty()) return nullptr;
    // Looked up by name on each call and not kept, so no field pointer is held here after the
    // dataset closes or changes its fields.
    return ds->FindField(fieldName_);
}

QString GridColumn::Caption() const
{
    // A non-empty caption given to the constructor counts as well, although captionSet_ is still
    // false then; an empty one falls through to the field's label and last to the field name.
    if (captionSet_ || !caption_.isEmpty()) return caption_;
    if (db::Field* f = Field()) return f->DisplayLabel();
    return fieldName_;
}

void GridColumn::SetCaption(const QString& c)
{
    caption_ = c;
    captionSet_ = true;
    const int i = Index();
    if (i >= 0) emit grid_->model_->headerDataChanged(Qt::Horizontal, i, i);
}

int GridColumn::Width() const
{
    const int i = Index();
    // The view's width is the real one, including a drag by the user; width_ is just the requested
    // value and answers for a column outside the grid.
    return i >= 0 ? grid_->view_->columnWidth(i) : width_;
}

void GridColumn::SetWidth(int w)
{
    width_ = w;
    const int i = Index();
    if (i >= 0) grid_->applyColumn(i);
}

void GridColumn::SetVisible(bool v)
{
    visible_ = v;
    const int i = Index();
    if (i >= 0) grid_->applyColumn(i);
}

Qt::Alignment GridColumn::Alignment() const
{
    if (alignmentSet_) return alignment_;
    db::Field* f = Field();
    // Numeric types are tested before a centred field alignment, so a number stays on the right
    // even if its field asks for the centre. Only SetAlignment overrides this.
    if (f && (db::isNumericType(f->DataType()) || f->Alignment() == db::Alignment::Right))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (f && f->Alignment() == db::Alignment::Center) return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void GridColumn::SetAlignment(Qt::Alignment a)
{
    alignment_ = a;
    alignmentSet_ = true;
    grid_->view_->viewport()->update();
}

// The header has a single sort mark, so setting an order moves it to this column while other
// columns keep their stored order. Clearing an order removes the mark only if it stands on this
// column. No rows are sorted here.
void GridColumn::SetSortOrder(TSortOrder o)
{
    sortOrder_ = o;
    QHeaderView* h = grid_->view_->horizontalHeader();
    const int i = Index();
    if (o != soNone)
        h->setSortIndicator(i, o == soAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    else if (h->sortIndicatorSection() == i)
        h->setSortIndicator(-1, Qt::AscendingOrder);
}

void GridColumn::SetBandIndex(int b)
{
    band_ = b;
    grid_->bandStrip_->update();
}

void GridColumn::SetDisplayFormat(const QString& f)
{
    displayFormat_ = f;
    grid_->view_->viewport()->update();
}

void GridColumn::SetCheckBox(const rtl::Variant& checked, const rtl::Variant& unchecked)
{
    kind_ = CellKind::CheckBox;
    checked_ = checked;
    unchecked_ = unchecked;
    grid_->view_->viewport()->update();
}

bool GridColumn::IsChecked(int row) const
{
    db::DataSet* ds = grid_->DataSet();
    db::Field* f = Field();
    if (!ds || !f || row < 0 || row >= ds->RecordCount()) return false;
    // For the current record the field is asked, so a value set but not yet posted already shows.
    const rtl::Variant v = row == ds->currentRow() ? f->Value() : ds->valueAt(row, f->Index());
    // A null or empty value is unticked, and a column whose checked value is empty shows no ticks
    // at all.
    if (v.isNullOrEmpty() || checked_.isNullOrEmpty()) return false;
    try {
        return v.toDouble() == checked_.toDouble();
    } catch (const std::exception&) {
        return v.toString() == checked_.toString();
    }
}

// Stores the summary and repaints, but does not bring up the footer; SetFooterVisible does that.
void GridColumn::SetSummary(SummaryKind kind, const QString& format)
{
    summary_ = kind;
    summaryFormat_ = format;
    grid_->footerStrip_->update();
}

// ---------------------------------------------------------------- DBGrid

DBGrid::DBGrid(QWidget* parent, const QString& name, GridKind kind, Component* owner)
    : QWidget(parent), Control(this, owner, name), kind_(kind)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    bandStrip_ = new Strip(this, Strip::Kind::Bands);
    view_ = new QTableView(this);
    view_->setObjectName(name + u"_view"_s);
    footerStrip_ = new Strip(this, Strip::Kind::Footer);
    box->addWidget(bandStrip_);
    box->addWidget(view_, 1);
    box->addWidget(footerStrip_);
    bandStrip_->setVisible(kind == GridKind::BandedView);
    footerStrip_->setVisible(false);

    model_ = new Model(this);
    // The model has to be set before the connection to selectionModel below, because setModel
    // gives the view a new selection model and a connection to the earlier one would hear nothing.
    view_->setModel(model_);
    view_->setItemDelegate(new Delegate(this));
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(kind == GridKind::Grid ? QAbstractItemView::SelectItems
                                                       : QAbstractItemView::SelectRows);
    view_->setTabKeyNavigation(kind == GridKind::Grid);
    view_->verticalHeader()->setVisible(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setSortIndicatorShown(kind != GridKind::Grid);
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    setFocusProxy(view_);
    watchMouse(view_->viewport(), Clicks::Ignore);

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                // Only moves that come from the user pass on; those made under syncing_ already
                // reflect the dataset.
                if (syncing_ == 0 && cur.isValid()) userMovedTo(cur.row(), cur.column());
            });
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) { titleClicked(s); });
    connect(view_, &QTableView::doubleClicked, this, [this] { fire(OnDblClick, Origin::EventLoop); });
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& idx) {
        if (!OnCellClick || idx.column() >= ColumnCount()) return;
        // The handler is copied before it runs, so it may assign or clear OnCellClick without
        // destroying the function being executed.
        const auto h = OnCellClick;
        GridColumn* c = Columns(idx.column());
        RunHandler(this, [&] { h(c); }, Origin::EventLoop);
    });
    // The strips draw from the header's section positions, so resizing, a layout change or
    // horizontal scrolling would leave them out of line without a repaint.
    auto repaintStrips = [this] {
        bandStrip_->update();
        footerStrip_->update();
    };
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, repaintStrips);
    connect(view_->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaintStrips);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintStrips);
}

DBGrid::~DBGrid()
{
    // The callbacks given to attach hold a pointer to this grid, so they are cut off before its
    // members go away.
    sourceLink_.detach();
}

const char* DBGrid::ClassName() const
{
    switch (kind_) {
    case GridKind::Grid: return "TDBGrid";
    case GridKind::TableView: return "TcxGridDBTableView";
    case GridKind::BandedView: return "TcxGridDBBandedTableView";
    }
    return "TDBGrid";
}

void DBGrid::SetDataSource(db::DataSource* s)
{
    if (s == sourceLink_.source()) return;
    sourceLink_.attach(s, [this](db::DataEvent e, db::Field* f) { sourceEvent(e, f); },
                       [this] { sourceEvent(db::DataEvent::ActiveChange, nullptr); });
    // Attaching is followed by a refresh of our own, which also empties the grid when the new
    // source is null.
    sourceEvent(db::DataEvent::ActiveChange, nullptr);
}

db::DataSet* DBGrid::DataSet() const
{
    // A disabled source counts as having no dataset, which leaves the grid empty without detaching
    // it.
    return sourceLink_.source() && sourceLink_.source()->Enabled() ? sourceLink_.source()->DataSet() : nullptr;
}

void DBGrid::sourceEvent(db::DataEvent e, db::Field*)
{
    switch (e) {
    case db::DataEvent::ActiveChange:
        // Default columns are rebuilt when the dataset opens, closes or is replaced; declared ones
        // stay. This has to precede the model reset below, through which the view learns the new
        // column count.
        if (!custom_) rebuildDefaultColumns();
        [[fallthrough]];
    case db::DataEvent::DataSetChange:
    case db::DataEvent::StateChange:
        ++syncing_;
        model_->reset();
        // Widths and visibility belong to view sections, so they are applied again once the reset
        // has settled how many there are.
        for (int i = 0; i < ColumnCount(); ++i) applyColumn(i);
        --syncing_;
        syncCurrent();
        footerStrip_->update();
        break;
    case db::DataEvent::Scroll:
        syncCurrent();
        break;
    case db::DataEvent::RecordChange:
        // A changed record repaints its own row and the footer totals; a full reset is not needed,
        // as the row count stays the same.
        model_->rowChanged(currentRow());
        footerStrip_->update();
        break;
    case db::DataEvent::UpdateData:
        break;
    }
}

int DBGrid::currentRow() const
{
    db::DataSet* ds = DataSet();
    return ds && ds->Active() ? ds->currentRow() : -1;
}

// Moves the view to the dataset's record and the selected column, or clears the current cell if
// there is no record or column. The guard is a counter and not a flag, so nested use cannot
// release it too early.
void DBGrid::syncCurrent()
{
    const int row = currentRow();
    ++syncing_;
    if (row < 0 || ColumnCount() == 0) {
        view_->setCurrentIndex({});
    } else {
        const QModelIndex idx = model_->index(row, std::clamp(selected_, 0, ColumnCount() - 1));
        view_->setCurrentIndex(idx);
        view_->scrollTo(idx);
    }
    --syncing_;
}

// A move within the same row changes just selected_. For another row the dataset decides: if row 7
// is picked but the cursor stays at 3, the last test sees 3 and puts the view back there.
void DBGrid::userMovedTo(int row, int column)
{
    selected_ = column;
    db::DataSet* ds = DataSet();
    if (ds && ds->Active() && row != ds->currentRow())
        RunHandler(this, [&] { ds->setRecNo(row + 1); }, Origin::EventLoop);
    // The dataset may have refused to move (a record that cannot be posted).
    if (currentRow() != row) syncCurrent();
}

// Deletes the columns, so GridColumn pointers taken earlier become invalid. The view is not
// refreshed here; callers reset the model afterwards.
void DBGrid::rebuildDefaultColumns()
{
    columns_.clear();
    db::DataSet* ds = DataSet();
    if (ds && ds->Active())
        for (int i = 0; i < ds->FieldCount(); ++i) {
            db::Field& f = ds->Fields(i);
            if (f.Visible()) columns_.push_back(std::make_unique<GridColumn>(this, f.FieldName(), QString(), QString()));
        }
    if (selected_ >= ColumnCount()) selected_ = 0;
}

GridColumn* DBGrid::AddColumn(const QString& fieldName, const QString& caption, const QString& name)
{
    // The first declared column throws out the default ones, and custom_ then stops sourceEvent
    // from building them again. The grid owns the column; the returned pointer lasts until
    // ClearColumns or the grid's end.
    if (!custom_) {
        columns_.clear();
        custom_ = true;
    }
    columns_.push_back(std::make_unique<GridColumn>(this, fieldName, caption, name));
    columnsChanged();
    return columns_.back().get();
}

void DBGrid::ClearColumns()
{
    columns_.clear();
    // From here on the columns follow the dataset's fields again, also when it is next opened.
    custom_ = false;
    rebuildDefaultColumns();
    columnsChanged();
}

void DBGrid::columnsChanged()
{
    ++syncing_;
    model_->reset();
    for (int i = 0; i < ColumnCount(); ++i) applyColumn(i);
    --syncing_;
    syncCurrent();
    bandStrip_->update();
    footerStrip_->update();
}

void DBGrid::applyColumn(int index)
{
    GridColumn* c = Columns(index);
    view_->setColumnHidden(index, !c->visible_);
    // A width of zero or less means none was requested, and the section keeps the width it has in
    // the view.
    if (c->width_ > 0) view_->setColumnWidth(index, c->width_);
    bandStrip_->update();
    footerStrip_->update();
}

GridColumn* DBGrid::ColumnByFieldName(const QString& fieldName) const
{
    for (const auto& c : columns_)
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

GridColumn* DBGrid::ColumnByName(const QString& name) const
{
    // Default columns have empty names, so without this test an empty search name would find the
    // first of them.
    for (const auto& c : columns_)
        if (!name.isEmpty() && c->Name().compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

// Out-of-range values go to the nearest column: with three columns, 9 selects column 2. The
// dataset's cursor does not move, since syncCurrent runs under the guard.
void DBGrid::SetSelectedIndex(int index)
{
    if (ColumnCount() == 0) return;
    selected_ = std::clamp(index, 0, ColumnCount() - 1);
    syncCurrent();
}

GridColumn* DBGrid::FocusedColumn() const
{
    return selected_ >= 0 && selected_ < ColumnCount() ? Columns(selected_) : nullptr;
}

void DBGrid::SetReadOnly(bool r)
{
    readOnly_ = r;
    // The model reads readOnly_ whenever it is asked for flags, so a repaint is enough to add or
    // remove the cell buttons.
    view_->viewport()->update();
}

int DBGrid::AddBand(const QString& caption)
{
    bands_.push_back(caption);
    bandStrip_->update();
    // The index returned is the one SetBandIndex takes. The first band gets 0, which is also where
    // a column belongs by default.
    return int(bands_.size()) - 1;
}

void DBGrid::SetFooterVisible(bool v)
{
    footerVisible_ = v;
    footerStrip_->setVisible(v);
}

bool DBGrid::ToggleCheck(GridColumn* column, int row)
{
    db::DataSet* ds = DataSet();
    db::Field* f = column ? column->Field() : nullptr;
    if (!column || column->Kind() != CellKind::CheckBox || readOnly_ || column->ReadOnly() || !f || f->ReadOnly() ||
        f->Calculated() || !ds || !ds->CanModify() || row < 0 || row >= ds->RecordCount() || !sourceLink_.source())
        return false;
    const bool was = column->IsChecked(row);
    if (ds->currentRow() != row) ds->setRecNo(row + 1);
    // Tells whether the edit is begun here or was already open. It is read after the cursor move,
    // which may itself change the dataset's state.
    const bool browsing = ds->State() == db::DataSetState::Browse;
    if (!sourceLink_.source()->Edit()) return false;
    // The tick is written at once, as the user expects of a check box; a
    // refused tick leaves the record as it was.
    try {
        f->setValue(was ? column->UncheckedValue() : column->CheckedValue());
        ds->Post();
    } catch (...) {
        // If the toggle began the edit, it is cancelled: browsing, edit, refused post, browsing
        // again. An edit that was open before is left open, so its other changes are not thrown
        // away. The error goes on to the caller.
        if (browsing && ds->State() != db::DataSetState::Browse) ds->Cancel();
        throw;
    }
    return true;
}

QString DBGrid::CellText(int column, int row) const
{
    db::DataSet* ds = DataSet();
    GridColumn* c = column >= 0 && column < ColumnCount() ? Columns(column) : nullptr;
    db::Field* f = c ? c->Field() : nullptr;
    if (!ds || !f || row < 0 || row >= ds->RecordCount() || c->Kind() == CellKind::CheckBox) return {};
    const rtl::Variant v = ds->valueAt(row, f->Index());
    // The column's own mask comes before the field's, but only for dates and numbers: 3.5 under
    // 0.00 shows 3.50. Null values and other types use the field's display text and edit mask.
    if (!c->DisplayFormat().isEmpty() && !v.isNullOrEmpty()) {
        if (db::isDateType(f->DataType())) return rtl::FormatDateTime(c->DisplayFormat(), v.toDouble());
        if (db::isNumericType(f->DataType())) return rtl::FormatFloat(c->DisplayFormat(), v.toDouble());
    }
    const QString text = FieldCellText(*f, v.toString(), f->displayTextOf(v));
    return c->Kind() == CellKind::Memo ? MemoCellText(text) : text;
}

// Walks the dataset's records on each call, and each repaint of the footer calls it for the
// visible columns. Where records are read on demand, the result covers those fetched so far.
QString DBGrid::FooterText(int column) const
{
    if (column < 0 || column >= ColumnCount()) return {};
    GridColumn* c = Columns(column);
    if (c->Summary() == SummaryKind::None) return {};
    db::DataSet* ds = DataSet();
    db::Field* f = c->Field();
    if (!ds || !f) return {};
    double count = 0, sum = 0, mn = 0, mx = 0;
    for (int row = 0; row < ds->RecordCount(); ++row) {
        const rtl::Variant& v = ds->valueAt(row, f->Index());
        if (v.isNullOrEmpty()) continue;
        ++count;
        // Counting needs no number, so text columns can be counted without a conversion. Nulls
        // were skipped above: 10, null and 20 count as 2.
        if (c->Summary() == SummaryKind::Count) continue;
        double d = 0;
        try {
            d = v.toDouble();
        } catch (const std::exception&) {
            continue;
        }
        sum += d;
        mn = count == 1 ? d : std::min(mn, d);
        mx = count == 1 ? d : std::max(mx, d);
    }
    double value = 0;
    switch (c->Summary()) {
    case SummaryKind::None: return {};
    case SummaryKind::Count: value = count; break;
    case SummaryKind::Sum: value = sum; break;
    case SummaryKind::Min: value = mn; break;
    case SummaryKind::Max: value = mx; break;
    // Nulls do not weigh in: 10, null and 20 average 15. A column without values gives 0 instead
    // of a division by zero.
    case SummaryKind::Average: value = count > 0 ? sum / count : 0; break;
    }
    return c->SummaryFormat().isEmpty() ? rtl::FloatToStr(value) : rtl::FormatFloat(c->SummaryFormat(), value);
}

void DBGrid::titleClicked(int section)
{
    if (section < 0 || section >= ColumnCount()) return;
    // The name is copied as text because the handler may delete the column object, and it later
    // shows whether the same column still stands at this position.
    const QString field = Columns(section)->FieldName();
    if (OnTitleClick) {
        const auto h = OnTitleClick;
        GridColumn* c = Columns(section);
        RunHandler(this, [&] { h(c); }, Origin::EventLoop);
    }
    // The plain grid keeps no sort order of its own; its title click ends with the handler.
    if (kind_ == GridKind::Grid) return;
    // The view's own sort order turns with each click, after the handler has
    // read it; the handler may have rebuilt the columns meanwhile.
    if (section < ColumnCount() && Columns(section)->FieldName() == field) {
        // Fetched again and not reused from above, as a rebuild would have freed the earlier
        // pointer. The order goes from none to ascending, then alternates with descending.
        GridColumn* c = Columns(section);
        c->SetSortOrder(c->SortOrder() == soAscending ? soDescending : soAscending);
    }
}

}  // namespace vcl
