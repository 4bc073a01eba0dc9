#pragma once
// The dataset: an ordered set of records held in memory, a current record,
// the browse/edit/insert states with their events, client-side filters,
// bookmarks and a cache of pending changes. Query and MemDataSet fill it.

#include "db/Field.h"
#include "db/RecordStore.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

class Cursor;
class DataSource;
namespace detail { class FilterExpr; }

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// What a dataset tells the data sources over it.
enum class DataEvent {
    ActiveChange,    // opened or closed
    DataSetChange,   // the records changed as a whole: open, refresh, post, delete, filter
    Scroll,          // another record became current
    RecordChange,    // a field of the current record changed (the field is given)
    StateChange,     // Browse, Edit, Insert...
    UpdateData,      // controls write their pending text into their fields (before a post)
};

// Identifies a record for GotoBookmark; stays valid while the record exists.
struct Bookmark {
    uint32_t id = 0;
    int hint = -1;
    bool isNull() const { return id == 0; }
};

using RecordValues = std::vector<rtl::Variant>;

class DataSet {
public:
    using Event = std::function<void(db::DataSet&)>;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    QString Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    // The window (or module) the dataset belongs to.
    QObject* Owner() const { return owner_; }
    void setOwner(QObject* o) { owner_ = o; }

    // ---- opening and closing
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool a) { a ? Open() : Close(); }
    DataSetState State() const { return state_; }
    // Reads the records again, keeping the current position where it can.
    void Refresh();

    // ---- navigation (a record being edited is posted first)
    bool IsEmpty() const { return visibleCount() == 0; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    int RecNo() const;            // 1-based; -1 when inserting or empty
    void setRecNo(int recNo);
    int RecordCount() const { return visibleCount(); }
    bool Locate(const QString& keyFields, const rtl::Variant& keyValue, LocateOptions options = {});
    bool Locate(const QString& keyFields, const RecordValues& keyValues, LocateOptions options = {});
    // The value of resultField in the first record matching, without moving; null when none.
    rtl::Variant Lookup(const QString& keyFields, const RecordValues& keyValues, const QString& resultField);

    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& b);   // raises when the record is gone
    bool BookmarkValid(const Bookmark& b) const;

    // ---- client-side filter: the Filter text and OnFilterRecord, while Filtered
    QString Filter() const { return filterText_; }
    void setFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void setFiltered(bool f);
    std::function<void(db::DataSet&, bool& accept)> OnFilterRecord;

    // Data sources hear nothing between these (nested); a change is announced at the end.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();             // posts a modified record, cancels an unmodified one
    void UpdateRecord();                // asks controls to write their pending text
    bool Modified() const { return modified_; }
    bool CanModify() const { return !readOnly_ && canModify(); }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }

    // ---- fields
    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int index) const;
    // By name, without regard to case, in constant time; the name may be any
    // string view (u"X", QStringLiteral, a QString) and is not copied.
    Field& FieldByName(QAnyStringView name) const;   // raises "Campo 'X' não encontrado"
    Field* FindField(QAnyStringView name) const;
    QStringList FieldNames() const;
    // Declares a field before opening; it survives closing and reopening.
    Field& DeclareField(const FieldDef& def);
    Field& DeclareField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);

    // ---- cached updates: Post and Delete change only the cache until ApplyUpdates
    bool CachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool c);
    bool UpdatesPending() const;
    // Writes every pending change in the order made; raises on the first failure
    // and keeps the cache as it was, so a rollback and a second apply work.
    void ApplyUpdates();
    // Forgets the pending changes as written: current values become old values.
    void CommitUpdates();
    // Reverts every pending change; deleted records come back.
    void CancelUpdates();
    db::UpdateStatus UpdateStatus() const;

    // ---- fetching on demand (a list over a large table)
    // While set, an open reads a first packet of records and keeps its
    // cursor: more are read as the position, a search or a grid reaches past
    // them, all of them by Last and Append. RecordCount then counts the
    // records read so far. Set while closed.
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void setFetchOnDemand(bool f);
    int PacketRecords() const { return packetRecords_; }
    void setPacketRecords(int n) { packetRecords_ = std::max(1, n); }
    bool CanFetchMore() const { return cursor_ != nullptr; }
    // Reads up to `rows` more records (a packet when 0) without telling the
    // data sources; returns how many came into view.
    int FetchMore(int rows = 0);
    void FetchAll();

    // ---- access to any visible record (grids)
    rtl::Variant valueAt(int row, int field) const;   // row 0-based in view order
    int currentRow() const { return cur_; }                   // 0-based, -1 when empty

    // ---- data sources (DataSource registers itself)
    void addDataSource(DataSource* s);
    void removeDataSource(DataSource* s);

    // ---- events
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    Event OnNewRecord, OnCalcFields;

protected:
    // Subclasses fill the records: set up the fields from the columns, then add rows in order.
    virtual void internalOpen() = 0;
    virtual void internalClose() {}
    // Reads the records again for Refresh (the fields stay when the columns do).
    virtual void internalRefresh();
    virtual bool canModify() const { return true; }
    // Writes one record change to the store (at once without cached updates, or
    // while applying them). oldValues is empty for an insert.
    virtual void applyRecord(UpdateKind kind, const RecordValues& newValues, const RecordValues& oldValues);

    void setupFields(const std::vector<Column>& columns);
    void addRow(RecordValues&& values);
    // Reads the cursor's remaining rows into records (the fields set up from its columns).
    void addRows(Cursor& cursor);
    // The same, or only a first packet when fetching on demand (the cursor then kept).
    void takeRows(std::unique_ptr<Cursor> cursor);
    void clearRows();
    void raiseError(const QString& message) const;
    void checkActive() const;
    void checkInactive() const;
    void notify(DataEvent e, Field* f = nullptr)
    {
        if (disableCount_ == 0 && sources_.empty()) return;   // nobody listens (most datasets)
        postNotify(e, f);
    }
    // Closes without running events (destructors).
    void closeSilently() { doClose(false); }

private:
    friend class Field;
    friend class MemDataSet;

    // Kept small: a dataset may hold many records.
    struct Row {
        detail::RecordStore::Record record = nullptr;   // its values in store_
        uint32_t id = 0;
        db::UpdateStatus status = db::UpdateStatus::Unmodified;
    };
    // What a record with a cached change keeps besides its values.
    struct Pending {
        RecordValues old;   // values as read (modified and deleted records)
        uint32_t seq = 0;   // order of the first pending change
    };

    // Field access for the record in focus.
    rtl::Variant fieldValue(int index) const
    {
        const Row* r = focusRow_ ? focusRow_ : currentRowPtr();
        if (!r || index < 0 || size_t(index) >= rowWidth()) return rtl::Variant::null();
        return valueOf(*r, size_t(index));
    }
    bool fieldIsNull(int index) const
    {
        const Row* r = focusRow_ ? focusRow_ : currentRowPtr();
        if (!r || index < 0 || size_t(index) >= rowWidth()) return true;
        if (r->id == editId_) return edit_[size_t(index)].isNullOrEmpty();
        return store_.isNull(r->record, size_t(index));
    }
    // The stored value of the record in focus, for reading in place; false
    // while the record's values are held in edit_ (they are read as variants).
    bool fieldCell(int index, detail::RecordStore::Cell& c) const
    {
        const Row* r = focusRow_ ? focusRow_ : currentRowPtr();
        if (!r || r->id == editId_ || index < 0 || size_t(index) >= rowWidth()) return false;
        c = store_.cellAt(r->record, size_t(index));
        return true;
    }
    static const rtl::Variant& nullValue();
    rtl::Variant fieldOldValue(int index) const;
    void setFieldValue(Field& f, const rtl::Variant& v);

    // A value of a record: the one being edited while it is.
    rtl::Variant valueOf(const Row& r, size_t i) const
    {
        if (r.id == editId_) return edit_[i];
        return store_.value(r.record, i);
    }
    int visibleCount() const { return int(view_.size()); }
    size_t rowWidth() const { return fields_.size(); }
    // The record's values (the ones being edited while it is), and as stored.
    RecordValues valuesOf(const Row& r) const { return r.id == editId_ ? edit_ : storedValues(r); }
    RecordValues storedValues(const Row& r) const;
    // Stores the values as the record's.
    void setValues(Row& r, const RecordValues& values);
    // The values of the record in edit (or being calculated) are held whole
    // in edit_ until they are stored again.
    void beginEdit(const Row& r);
    void storeEdit(Row& r);
    void dropEdit() { editId_ = 0; edit_.clear(); }
    void eraseRow(size_t rowIndex);
    // Up to `limit` rows of the cursor into records; true when it has no more.
    bool readRows(Cursor& cursor, size_t limit);
    // Reads packets until `visible` more records are in view or the cursor
    // ends; the data sources hear of them when `announce`. Returns how many came.
    int fetchVisible(size_t visible, bool announce);
    void fetchUntil(int pos) { if (cursor_ && pos >= int(view_.size())) fetchVisible(size_t(pos) + 1 - view_.size(), true); }
    Row* currentRowPtr()
    {
        if (cur_ < 0 || cur_ >= int(view_.size())) return nullptr;
        return &rows_[size_t(view_[size_t(cur_)])];
    }
    const Row* currentRowPtr() const
    {
        if (cur_ < 0 || cur_ >= int(view_.size())) return nullptr;
        return &rows_[size_t(view_[size_t(cur_)])];
    }
    bool passesFilter(const Row& r);
    void rebuildView(uint32_t keepId);
    bool calcRow(Row& r);
    void calcAll();
    void scrollTo(int pos);
    void afterScrollEvents();
    void doInsert(bool append);
    void finishEdit();
    void endEditState(DataSetState next);
    void setState(DataSetState s);
    void checkCanModify() const;
    void checkRequired();
    uint32_t nextSeq() { return ++seqCounter_; }
    int findRow(const QString& keyFields, const RecordValues& keyValues, LocateOptions options);
    void doClose(bool events);
    void doOpen(bool events);
    void runEvent(const Event& e) { if (e) e(*this); }
    void postNotify(DataEvent e, Field* f);
    void sendEvent(DataEvent e, Field* f);

    QString name_;
    QPointer<QObject> owner_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<Field*> fields_;                       // in record order
    // fields_ by name: open addressing on a case-blind hash, rebuilt when fields_ changes.
    mutable std::vector<Field*> nameSlots_;
    mutable bool namesDirty_ = true;
    void indexNames() const;
    std::vector<std::unique_ptr<Field>> declared_;     // declared fields, in declaration order
    std::vector<std::unique_ptr<Field>> dynamic_;      // fields made from the columns at open
    std::vector<Column> dynamicColumns_;               // the columns they were made from
    // After a close: the fields of the last open, made anew in place when the
    // query opens again with the same columns.
    std::vector<std::unique_ptr<Field>> spare_;
    std::vector<Column> spareColumns_;
    std::vector<int> convertOnLoad_;                   // declared fields whose column has another type
    detail::RecordStore store_;
    RecordWriter writer_;
    std::vector<Row> rows_;
    std::unordered_map<uint32_t, Pending> pending_;   // by record id
    std::vector<int> view_;     // indices into rows_ of the records in view
    int cur_ = -1;              // position in view_
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    bool cachedUpdates_ = false;
    uint32_t idCounter_ = 0;
    uint32_t seqCounter_ = 0;
    uint32_t editId_ = 0;          // the record whose values edit_ holds
    RecordValues edit_;
    uint32_t insertPrevId_ = 0;    // the record current before an insert
    Row* focusRow_ = nullptr;      // the record being calculated or filtered
    QString filterText_;
    bool filtered_ = false;
    std::shared_ptr<detail::FilterExpr> filterExpr_;
    int disableCount_ = 0;
    bool pendingChange_ = false;
    bool pendingActive_ = false;
    std::vector<DataSource*> sources_;
    bool fetchOnDemand_ = false;
    int packetRecords_ = 100;
    std::unique_ptr<Cursor> cursor_;   // rows not read yet (fetching on demand)
};

}  // namespace db
