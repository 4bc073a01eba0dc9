/*
 * Holds a query's records in memory and gives them a current position, filtering, calculated
 * fields, editing and cached updates. Values are packed in store_; rows_ keeps a small Row per
 * record (handle, id, status); view_ lists the indexes in rows_ of the records on show, and cur_
 * is a position in view_. Opening fills rows_, calculates, then builds view_; with fetch on demand
 * cursor_ stays open and later packets are appended. An edit works on edit_, the unpacked values
 * of the row whose id is editId_, until Post packs them back. Inserting or erasing in rows_ means
 * renumbering or rebuilding view_.
 */
#include "db/DataSet.h"

#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/FilterExpr.h"
#include "rtl/Messages.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Puts a member back when the scope ends, also on an exception.
template <typename T>
class Restore {
public:
    Restore(T& ref, T value) : ref_(ref), old_(ref) { ref_ = value; }
    ~Restore() { ref_ = old_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& ref_;
    T old_;
};

// Names are compared with their case, since a match lets setupFields reuse field objects under the
// names they already have.
bool sameColumns(const std::vector<Column>& a, const std::vector<Column>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Column& x = a[i];
        const Column& y = b[i];
        if (x.type != y.type || x.size != y.size || x.precision != y.precision || x.scale != y.scale)
            return false;
        // Names the driver hands out again share their text with the ones kept.
        if ((x.name.constData() != y.name.constData() || x.name.size() != y.name.size()) && x.name != y.name)
            return false;
    }
    return true;
}

// Splits a key list such as "ID; ;NAME" into ID and NAME: parts are trimmed and blank ones
// dropped.
QStringList splitKeys(const QString& keyFields)
{
    QStringList out;
    for (const QString& k : keyFields.split(u';', Qt::SkipEmptyParts)) {
        const QString t = k.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- dataset

const rtl::Variant& DataSet::nullValue()
{
    static const rtl::Variant v = rtl::Variant::null();
    return v;
}

DataSet::DataSet() = default;

DataSet::~DataSet()
{
    // Walks a copy, so a source may take itself out of sources_ while it is being told.
    for (DataSource* s : std::vector<DataSource*>(sources_)) s->dataSetGone();
}

// Does not return. Callers count on that: FieldByName, for one, dereferences its pointer right
// after the check.
void DataSet::raiseError(const QString& message) const
{
    throw EDatabaseError(name_.isEmpty() ? message : name_ + u": "_s + message);
}

void DataSet::checkActive() const
{
    if (!Active()) raiseError(rtl::msg::DataSetClosed());
}

void DataSet::checkInactive() const
{
    if (Active()) raiseError(rtl::msg::DataSetOpen());
}

void DataSet::checkCanModify() const
{
    if (!CanModify()) raiseError(rtl::msg::DataSetReadOnly());
}

// ---------------------------------------------------------------- events

void DataSet::addDataSource(DataSource* s)
{
    // Adding a source twice has no effect, so it gets an event once.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void DataSet::removeDataSource(DataSource* s)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void DataSet::postNotify(DataEvent e, Field* f)
{
    // UpdateData goes through even while controls are disabled, because Post and CheckBrowseMode
    // need it to collect input not yet written to the fields. Other events shrink to the two
    // pending flags.
    if (disableCount_ > 0 && e != DataEvent::UpdateData) {
        pendingChange_ = true;
        if (e == DataEvent::ActiveChange) pendingActive_ = true;
        return;
    }
    sendEvent(e, f);
}

void DataSet::sendEvent(DataEvent e, Field* f)
{
    if (sources_.empty()) return;
    // A source added by a handler during the round does not get this event.
    const std::vector<DataSource*> targets = sources_;
    for (DataSource* s : targets) {
        // A handler may have let go of a source meanwhile.
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->dataEvent(e, f);
    }
}

void DataSet::DisableControls()
{
    ++disableCount_;
}

void DataSet::EnableControls()
{
    // A call without a matching DisableControls is ignored, so the count cannot go below zero.
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0 && pendingChange_) {
        // Cleared before sending, so a handler that merely disables and enables controls again
        // does not start the same round anew.
        pendingChange_ = false;
        // Fields may have been made anew: observers take them again.
        if (pendingActive_) sendEvent(DataEvent::ActiveChange, nullptr);
        pendingActive_ = false;
        // However many events were held back, observers get one StateChange and one DataSetChange:
        // deleting 500 records between the two calls refreshes a control once.
        sendEvent(DataEvent::StateChange, nullptr);
        sendEvent(DataEvent::DataSetChange, nullptr);
    }
}

void DataSet::setState(DataSetState s)
{
    // Setting the state it already has sends no event.
    if (state_ == s) return;
    state_ = s;
    notify(DataEvent::StateChange);
}

// ---------------------------------------------------------------- fields

Field& DataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw rtl::EListError(rtl::msg::ListIndexError(index));
    return *fields_[size_t(index)];
}

namespace {

// FNV-1a over the ASCII letters and digits of a name, upper-cased; other
// code units are left out, so a name hashes alike in every encoding a view
// may hold and in either case.
uint32_t caseBlindHash(QAnyStringView name)
{
    uint32_t h = 2166136261u;
    auto add = [&h](unsigned u) {
        // Names that differ in such characters alone share a hash; FindField compares the full
        // names, so this costs a probe and not a wrong field. Characters like '_' are below the
        // limit and do count.
        if (u >= 0x80) return;
        if (u >= 'a' && u <= 'z') u -= 'a' - 'A';
        h = (h ^ u) * 16777619u;
    };
    name.visit([&](auto v) {
        if constexpr (std::is_same_v<decltype(v), QStringView>) {
            const char16_t* p = v.utf16();
            for (qsizetype i = 0; i < v.size(); ++i) add(p[i]);
        } else {
            const auto* p = v.data();
            for (qsizetype i = 0; i < v.size(); ++i) add(static_cast<unsigned char>(p[i]));
        }
    });
    return h;
}

}  // namespace

void DataSet::indexNames() const
{
    // The capacity is a power of two, so "& (capacity - 1)" can replace a modulo, and at least
    // twice the field count, so an empty slot remains to end a probe. Five fields give 16 slots,
    // four give 8, none also 8.
    size_t capacity = 8;
    while (capacity < fields_.size() * 2) capacity *= 2;
    nameSlots_.assign(capacity, nullptr);
    for (Field* f : fields_) {
        size_t i = caseBlindHash(f->FieldName()) & (capacity - 1);
        bool taken = false;
        while (nameSlots_[i]) {
            // the first of two fields of one name is the one found, as a scan would
            taken = taken || nameSlots_[i]->FieldName().compare(f->FieldName(), Qt::CaseInsensitive) == 0;
            i = (i + 1) & (capacity - 1);
        }
        // A later field of the same name stays out of the index and is reached by its position
        // through Fields().
        if (!taken) nameSlots_[i] = f;
    }
    namesDirty_ = false;
}

Field* DataSet::FindField(QAnyStringView name) const
{
    // Rebuilt on the first lookup after a change. Code that alters fields_ must set namesDirty_,
    // or lookups go on using the old pointers.
    if (namesDirty_) indexNames();
    const size_t mask = nameSlots_.size() - 1;
    // Linear probing from the hashed slot; an empty slot proves that the name is not there.
    for (size_t i = caseBlindHash(name) & mask; Field* f = nameSlots_[i]; i = (i + 1) & mask)
        // Names are mostly asked for as declared: an exact match spares the case folding.
        if (QAnyStringView::equal(f->FieldName(), name) ||
            QAnyStringView::compare(f->FieldName(), name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// Raises for an unknown name, where FindField returns null.
Field& DataSet::FieldByName(QAnyStringView name) const
{
    Field* f = FindField(name);
    if (!f) raiseError(rtl::msg::FieldNotFound(name.toString()));
    return *f;
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (Field* f : fields_) out << f->FieldName();
    return out;
}

Field& DataSet::DeclareField(const FieldDef& def)
{
    // The field list of an open dataset matches the layout of its stored records, so fields can be
    // added only while it is closed.
    checkInactive();
    for (auto& f : declared_)
        if (f->FieldName().compare(def.name, Qt::CaseInsensitive) == 0)
            raiseError(rtl::msg::DuplicateFieldName(def.name));
    declared_.push_back(std::make_unique<Field>(this, def, true));
    Field* f = declared_.back().get();
    // declared_ owns the field and survives closing; fields_ gives the order, and index_ must
    // equal the position there.
    f->index_ = int(fields_.size());
    fields_.push_back(f);
    namesDirty_ = true;
    return *f;
}

Field& DataSet::DeclareField(const QString& name, FieldType type, int size, FieldKind kind)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.kind = kind;
    return DeclareField(d);
}

// Matches the field list to the columns of a result in one of three ways: an open dataset with the
// same names keeps its fields; a reopened one without declared fields takes back the objects set
// aside by doClose; otherwise the list is built from declared fields plus new dynamic ones. Data
// fields follow the column order and calculated fields come last, so a column's index is also its
// field's index.
void DataSet::setupFields(const std::vector<Column>& columns)
{
    // Reading an open dataset again with the same columns keeps the field
    // objects (and what windows set on them).
    if (Active()) {
        size_t dataCount = 0;
        for (Field* f : fields_)
            if (!f->Calculated()) ++dataCount;
        bool same = dataCount == columns.size();
        for (size_t i = 0; same && i < columns.size(); ++i)
            same = i < fields_.size() && !fields_[i]->Calculated()
                && fields_[i]->FieldName().compare(columns[i].name, Qt::CaseInsensitive) == 0;
        if (same) return;
    }

    // Opened again with the columns of last time: the same names come out, so
    // the field objects are only made new in place (as fresh as new ones).
    if (!Active() && declared_.empty() && !spare_.empty() && sameColumns(spareColumns_, columns)) {
        // declared_ is empty here, so each column has one dynamic field and index i means the same
        // in both lists.
        dynamic_ = std::move(spare_);
        dynamicColumns_ = std::move(spareColumns_);
        spare_.clear();
        spareColumns_.clear();
        fields_.clear();
        namesDirty_ = true;
        convertOnLoad_.clear();
        for (size_t i = 0; i < dynamic_.size(); ++i) {
            Field* f = dynamic_[i].get();
            const Column& c = columns[i];
            if (f->type_ != c.type || f->size_ != c.size || f->kind_ != FieldKind::Data || f->persistent_ || !f->untouched()) {
                FieldDef def;
                // The name is copied before the field is destroyed, and comes from the field, not
                // the column, because a duplicate column was renamed when the field was made.
                def.name = f->name_;
                def.type = c.type;
                def.size = c.size;
                std::destroy_at(f);
                // Built at the same address, so a Field pointer kept from the last opening points
                // to the fresh field.
                std::construct_at(f, this, def, false);
            }
            f->precision_ = c.precision;
            f->index_ = int(i);
            fields_.push_back(f);
        }
        return;
    }
    spare_.clear();
    spareColumns_.clear();

    std::vector<std::unique_ptr<Field>> made;
    std::vector<Field*> order;
    std::vector<int> convert;
    std::vector<bool> used(declared_.size(), false);
    QStringList names;
    for (const Column& c : columns) {
        QString name = c.name;
        if (names.contains(name, Qt::CaseInsensitive)) {
            // Columns ID, ID, ID become ID, ID_1 and ID_2: for the third, _1 is already taken and
            // k goes on to 2.
            int k = 1;
            while (names.contains(c.name + u"_%1"_s.arg(k), Qt::CaseInsensitive)) ++k;
            name = c.name + u"_%1"_s.arg(k);
        }
        names << name;
        Field* f = nullptr;
        for (size_t d = 0; d < declared_.size(); ++d) {
            // A declared field serves at most one column, and a calculated one is not bound to a
            // column even when the names agree.
            if (!used[d] && !declared_[d]->Calculated()
                && declared_[d]->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                used[d] = true;
                f = declared_[d].get();
                // A field declared without a type takes the column's, and its size too if none was
                // given.
                if (f->type_ == FieldType::Unknown) {
                    f->type_ = c.type;
                    if (f->size_ == 0) f->size_ = c.size;
                } else if (f->type_ != c.type) {
                    // order.size() is the index this field is about to get; addRow converts the
                    // values at these indexes to the declared type.
                    convert.push_back(int(order.size()));
                }
                f->precision_ = c.precision;
                break;
            }
        }
        if (!f) {
            FieldDef def;
            def.name = name;
            def.type = c.type;
            def.size = c.size;
            made.push_back(std::make_unique<Field>(this, def, false));
            f = made.back().get();
            f->precision_ = c.precision;
        }
        order.push_back(f);
    }
    for (size_t d = 0; d < declared_.size(); ++d) {
        if (used[d]) continue;
        // A declared data field without a column is an error; unused calculated fields are
        // appended after the data fields.
        if (!declared_[d]->Calculated()) raiseError(rtl::msg::FieldNotFound(declared_[d]->FieldName()));
        order.push_back(declared_[d].get());
    }
    // The new list is built in locals and moved in after the last check that raises, so fields_ is
    // not left half filled.
    dynamic_ = std::move(made);
    dynamicColumns_ = columns;
    fields_ = std::move(order);
    namesDirty_ = true;
    convertOnLoad_ = std::move(convert);
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = int(i);
}

void DataSet::addRow(RecordValues&& values)
{
    const size_t n = fields_.size();
    // Brings the row to the field count: calculated fields start as Null, and values beyond the
    // last field are dropped.
    values.resize(n, nullValue());
    for (int i : convertOnLoad_) values[size_t(i)] = fields_[size_t(i)]->convert(values[size_t(i)]);
    writer_.start(n);
    for (const rtl::Variant& v : values) writer_.value(v);
    Row r;
    r.record = store_.add(writer_);
    // The counter is not reset by clearRows, so a bookmark from before a refresh does not match
    // another record. Id 0 is used elsewhere for "no row".
    r.id = ++idCounter_;
    rows_.push_back(r);
}

void DataSet::addRows(Cursor& cursor)
{
    readRows(cursor, SIZE_MAX);
}

// Reads up to `limit` rows and returns true once the cursor has ended. If exactly `limit` rows
// were left it returns false, and the next call reads nothing and returns true.
bool DataSet::readRows(Cursor& cursor, size_t limit)
{
    const size_t n = fields_.size();
    const size_t given = cursor.columns().size();
    if (given > n || !convertOnLoad_.empty()) {   // the general path trims and converts the row
        RecordValues row;
        for (size_t k = 0; k < limit; ++k) {
            if (!cursor.next(row)) return true;
            addRow(std::move(row));
        }
        return false;
    }
    for (size_t k = 0; k < limit; ++k) {
        // The cursor writes the values in the record's form.
        writer_.start(n);
        // The record was started before the end was known; at the end it is simply not added to
        // the store.
        if (!cursor.nextRecord(writer_)) return true;
        Row r;
        r.record = store_.add(writer_);
        r.id = ++idCounter_;
        rows_.push_back(r);
    }
    return false;
}

void DataSet::takeRows(std::unique_ptr<Cursor> cursor)
{
    if (!fetchOnDemand_) {
        addRows(*cursor);
        return;
    }
    // The cursor is kept only when the first packet did not reach its end, so a set cursor_ means
    // that more rows may follow.
    if (!readRows(*cursor, size_t(packetRecords_))) cursor_ = std::move(cursor);
}

void DataSet::setFetchOnDemand(bool f)
{
    checkInactive();
    fetchOnDemand_ = f;
}

// Reads whole packets until at least `visible` more rows have passed the filter or the cursor
// ends, and returns how many were added to view_. Asking for 1 can read many packets under a
// narrow filter, and can add more than one row. SIZE_MAX reads to the end.
int DataSet::fetchVisible(size_t visible, bool announce)
{
    const size_t before = view_.size();
    while (cursor_ && view_.size() - before < visible) {
        // Rows from this index on are the new packet; earlier ones are already calculated and
        // filtered.
        const size_t first = rows_.size();
        bool ended = false;
        try {
            ended = readRows(*cursor_, size_t(packetRecords_));
        } catch (...) {
            // A cursor that failed reads nothing more.
            cursor_.reset();
            throw;
        }
        if (ended) cursor_.reset();
        // (Rows are calculated and filtered once all are in: rows_ may have moved.)
        for (size_t i = first; i < rows_.size(); ++i) {
            calcRow(rows_[i]);
            if (passesFilter(rows_[i])) view_.push_back(int(i));
        }
    }
    const int added = int(view_.size() - before);
    if (added > 0) {
        // Records now follow the current one, so it no longer counts as the end.
        if (cur_ >= 0) eof_ = false;
        if (announce) notify(DataEvent::DataSetChange);
    }
    return added;
}

int DataSet::FetchMore(int rows)
{
    if (!Active() || !cursor_) return 0;
    // Zero or a negative count asks for one packet. No event is sent: the caller learns of new
    // rows from the return value.
    const int added = fetchVisible(size_t(rows > 0 ? rows : packetRecords_), false);
    // The first record to arrive in an empty view becomes the current one.
    if (cur_ < 0 && !view_.empty()) cur_ = 0;
    return added;
}

void DataSet::FetchAll()
{
    if (Active() && cursor_) fetchVisible(SIZE_MAX, true);
}

void DataSet::clearRows()
{
    // A closed dataset keeps no room for many records (a small query reopened
    // again and again keeps its few).
    constexpr size_t kKeptRecords = 256;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (rows_.capacity() > kKeptRecords) std::vector<Row>().swap(rows_);
    else rows_.clear();
    if (view_.capacity() > kKeptRecords) std::vector<int>().swap(view_);
    if (!pending_.empty()) pending_.clear();
    cursor_.reset();
    dropEdit();
    // The handles in rows_ refer to store_, so both are emptied together.
    store_.clear();
    writer_.trim();
    view_.clear();
    cur_ = -1;
}

// Packs the values as the row's new record, padding a short list with Null. The handle returned by
// replace has to be kept in place of the old one.
void DataSet::setValues(Row& r, const RecordValues& values)
{
    const size_t n = rowWidth();
    writer_.start(n);
    for (size_t i = 0; i < n; ++i) writer_.value(i < values.size() ? values[i] : nullValue());
    r.record = store_.replace(r.record, writer_);
}

RecordValues DataSet::storedValues(const Row& r) const
{
    RecordValues out;
    // A row inserted but not posted has no record yet, so its stored values read as Null.
    if (r.record) {
        store_.values(r.record, out);
        out.resize(rowWidth(), nullValue());
    } else {
        out.assign(rowWidth(), nullValue());
    }
    return out;
}

// Unpacks the row into edit_ and marks it as the holder. There is one edit_, so calcRow must set a
// running edit aside before it calls this for another row.
void DataSet::beginEdit(const Row& r)
{
    edit_ = storedValues(r);
    editId_ = r.id;
}

void DataSet::storeEdit(Row& r)
{
    setValues(r, edit_);
    dropEdit();
}

// Removes the row with its pending change, its edit and its stored record; id and handle are read
// before the row goes. view_ is left to the caller, who must drop the row's entry and lower the
// larger indexes by one.
void DataSet::eraseRow(size_t rowIndex)
{
    if (!pending_.empty()) pending_.erase(rows_[rowIndex].id);
    if (rows_[rowIndex].id == editId_) dropEdit();
    store_.remove(rows_[rowIndex].record);
    rows_.erase(rows_.begin() + std::ptrdiff_t(rowIndex));
}

// ---------------------------------------------------------------- record access

rtl::Variant DataSet::fieldOldValue(int index) const
{
    // While a row is being calculated or filtered, focusRow_ stands in for the current record.
    const Row* r = focusRow_ ? focusRow_ : currentRowPtr();
    if (!r || index < 0 || size_t(index) >= rowWidth()) return rtl::Variant::null();
    if (!focusRow_ && state_ == DataSetState::Insert) return rtl::Variant::null();
    if (r->status == db::UpdateStatus::Inserted) return rtl::Variant::null();
    if (r->status == db::UpdateStatus::Modified || r->status == db::UpdateStatus::Deleted) {
        // Under cached updates the old value is the one from before the first unapplied change,
        // however often the record was posted since.
        const auto p = pending_.find(r->id);
        if (p != pending_.end() && size_t(index) < p->second.old.size()) return p->second.old[size_t(index)];
    }
    // While editing, the record as stored is the one before the edit.
    if (!focusRow_ && state_ == DataSetState::Edit) return store_.value(r->record, size_t(index));
    return valueOf(*r, size_t(index));
}

// Writes one value into the held record. It is converted first, then checked by OnValidate; after
// that come the modified mark, OnChange, recalculation and the event to observers.
void DataSet::setFieldValue(Field& f, const rtl::Variant& v)
{
    Row* r = nullptr;
    if (state_ == DataSetState::CalcFields) {
        // OnCalcFields may write calculated fields only; outside it, Edit or Insert state is
        // required.
        if (!f.Calculated()) raiseError(rtl::msg::FieldReadOnly(f.FieldName()));
        r = focusRow_;
    } else {
        if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
            raiseError(rtl::msg::NotEditing());
        if (f.ReadOnly()) raiseError(rtl::msg::FieldReadOnly(f.FieldName()));
        r = currentRowPtr();
    }
    if (!r) raiseError(rtl::msg::NotEditing());
    // Converted before the slot is touched, so a value that cannot be converted leaves the edit
    // unchanged.
    rtl::Variant nv = f.convert(v);
    // (A record is held whole while edited or calculated.)
    if (r->id != editId_) raiseError(rtl::msg::NotEditing());
    rtl::Variant& slot = edit_[size_t(f.Index())];
    if (state_ == DataSetState::CalcFields) {
        slot = std::move(nv);
        // Writes from OnCalcFields end here: they do not mark the record modified, and they do not
        // start another calculation.
        return;
    }
    if (f.OnValidate) {
        // The handler reads the new value through the field; a refusal puts the old one back.
        rtl::Variant before = slot;
        slot = nv;
        try {
            f.OnValidate(f);
        } catch (...) {
            slot = std::move(before);
            // A refused value skips the lines below, so it does not count as a modification.
            throw;
        }
    } else {
        slot = std::move(nv);
    }
    modified_ = true;
    if (f.IsBlob()) f.modified_ = true;
    if (f.OnChange) f.OnChange(f);
    // The other fields may feed calculated ones, so these are worked out anew before observers are
    // told.
    if (!f.Calculated()) calcRow(*r);
    notify(DataEvent::RecordChange, &f);
}

// Runs OnCalcFields on one row and returns whether it ran. The row need not be the current one:
// packets read later are calculated this way too, even during an edit.
bool DataSet::calcRow(Row& r)
{
    if (!OnCalcFields) return false;
    bool any = false;
    for (Field* f : fields_) any = any || f->Calculated();
    if (!any) return false;
    // A record not in edit is held whole while calculated, and stored after.
    const bool held = r.id == editId_;
    uint32_t outerId = 0;
    RecordValues outer;
    // Another row may hold edit_; its values and id are set aside here and put back below, also
    // when the handler throws.
    if (!held) {
        outerId = editId_;
        outer = std::move(edit_);
        beginEdit(r);
    }
    try {
        // Emptied first, so a field the handler leaves alone reads as Null and not as its earlier
        // result.
        for (Field* f : fields_)
            if (f->Calculated()) edit_[size_t(f->Index())] = rtl::Variant::null();
        // Field access inside the handler refers to this row, in CalcFields state. Both guards end
        // with the try block, before the row is stored.
        Restore<Row*> focus(focusRow_, &r);
        Restore<DataSetState> st(state_, DataSetState::CalcFields);
        OnCalcFields(*this);
    } catch (...) {
        if (!held) {
            edit_ = std::move(outer);
            editId_ = outerId;
        }
        throw;
    }
    if (!held) {
        // Must come before the outer edit returns, because storeEdit packs edit_ and then drops
        // it.
        storeEdit(r);
        edit_ = std::move(outer);
        editId_ = outerId;
    }
    return true;
}

void DataSet::calcAll()
{
    if (!OnCalcFields) return;
    for (Row& r : rows_) calcRow(r);
}

bool DataSet::passesFilter(const Row& r)
{
    if (!filtered_ || (!filterExpr_ && !OnFilterRecord)) return true;
    // The cast is needed because focusRow_ is not const; in Filter state setFieldValue refuses to
    // write.
    Restore<Row*> focus(focusRow_, const_cast<Row*>(&r));
    Restore<DataSetState> st(state_, DataSetState::Filter);
    // Expression and handler must both accept; the handler is not asked about a row the expression
    // rejected.
    if (filterExpr_ && !filterExpr_->evaluate(*this)) return false;
    if (OnFilterRecord) {
        bool accept = true;
        OnFilterRecord(*this, accept);
        return accept;
    }
    return true;
}

// Builds view_ anew from rows_, leaving out rows marked deleted or refused by the filter. It then
// goes to the row with id keepId, or with 0, or if that row has gone, stays near the old position.
void DataSet::rebuildView(uint32_t keepId)
{
    const int oldPos = cur_;
    // A record being edited stays in view whatever the filter says.
    const Row* editing = (state_ == DataSetState::Edit || state_ == DataSetState::Insert) ? currentRowPtr() : nullptr;
    const uint32_t editId = editing ? editing->id : 0;
    view_.clear();
    view_.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.status == db::UpdateStatus::Deleted) continue;
        if (r.id != editId && !passesFilter(r)) continue;
        view_.push_back(int(i));
    }
    cur_ = -1;
    if (keepId != 0) {
        for (size_t p = 0; p < view_.size(); ++p)
            if (rows_[size_t(view_[p])].id == keepId) { cur_ = int(p); break; }
    }
    // Was the position 7 and 5 rows are left, it becomes 4; an old position of -1 becomes 0.
    if (cur_ < 0 && !view_.empty()) cur_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
    // Records not read yet may pass the filter.
    if (view_.empty() && cursor_ && fetchVisible(1, false) > 0) cur_ = 0;
    if (view_.empty()) bof_ = eof_ = true;
}

// ---------------------------------------------------------------- open / close

void DataSet::Open()
{
    doOpen(true);
}

// Order matters: internalOpen supplies fields and rows, calculated fields are filled next since a
// filter may use them, and the view is built last.
void DataSet::doOpen(bool events)
{
    if (Active()) return;
    if (events) runEvent(BeforeOpen);
    clearRows();
    try {
        internalOpen();
        // Set directly, without an event; observers are told further down, when rows and view are
        // ready.
        state_ = DataSetState::Browse;
        calcAll();
        rebuildView(0);
    } catch (...) {
        // A failed opening ends as a closed dataset: rows and dynamic fields go, and the declared
        // fields are listed again.
        state_ = DataSetState::Inactive;
        clearRows();
        dynamic_.clear();
        dynamicColumns_.clear();
        fields_.clear();
        namesDirty_ = true;
        for (auto& f : declared_) {
            f->index_ = int(fields_.size());
            fields_.push_back(f.get());
        }
        throw;
    }
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    modified_ = false;
    notify(DataEvent::ActiveChange);
    notify(DataEvent::StateChange);
    if (events) {
        runEvent(AfterOpen);
        // An empty result has no record to scroll to, so AfterScroll is left out.
        if (!IsEmpty()) runEvent(AfterScroll);
    }
}

void DataSet::Close()
{
    doClose(true);
}

void DataSet::doClose(bool events)
{
    if (!Active()) return;
    if (events) runEvent(BeforeClose);
    // Edits not posted and changes not applied are dropped, as the original does.
    internalClose();
    clearRows();
    state_ = DataSetState::Inactive;
    modified_ = false;
    bof_ = eof_ = true;
    fields_.clear();
        namesDirty_ = true;
    // Dynamic fields are set aside, not destroyed, so that setupFields can reuse them when the
    // same columns come again.
    spare_ = std::move(dynamic_);
    spareColumns_ = std::move(dynamicColumns_);
    dynamic_.clear();
    dynamicColumns_.clear();
    convertOnLoad_.clear();
    // While closed, fields_ lists the declared fields alone, numbered from zero.
    for (auto& f : declared_) {
        f->index_ = int(fields_.size());
        f->modified_ = false;
        fields_.push_back(f.get());
    }
    notify(DataEvent::ActiveChange);
    notify(DataEvent::StateChange);
    if (events) runEvent(AfterClose);
}

void DataSet::Refresh()
{
    checkActive();
    CheckBrowseMode();
    runEvent(BeforeRefresh);
    // The place is kept by number, because rows read again get new ids.
    const int pos = cur_;
    try {
        internalRefresh();
        calcAll();
    } catch (...) {
        // A refresh that failed halfway closes the dataset, without the BeforeClose and AfterClose
        // handlers.
        doClose(false);
        throw;
    }
    // clearRows may have reset cur_; rebuildView takes it as the old position and limits it to the
    // rows there are.
    cur_ = pos;
    rebuildView(0);
    if (cursor_ && pos >= int(view_.size())) {
        // With position 120 and 50 rows read, 120 + 1 - 50 = 71 more are needed; packets of 50
        // bring the view to 150 and the position holds. If the rows run out, the last one becomes
        // current.
        fetchVisible(size_t(pos) + 1 - view_.size(), false);
        cur_ = std::min(pos, int(view_.size()) - 1);
    }
    bof_ = eof_ = view_.empty();
    notify(DataEvent::DataSetChange);
    runEvent(AfterRefresh);
}

// ---------------------------------------------------------------- navigation

void DataSet::afterScrollEvents()
{
    // Observers hear of the new position before the AfterScroll handler runs.
    notify(DataEvent::Scroll);
    runEvent(AfterScroll);
}

void DataSet::First()
{
    checkActive();
    CheckBrowseMode();
    runEvent(BeforeScroll);
    cur_ = view_.empty() ? -1 : 0;
    // bof_ records that the start was reached by First or by moving past it, not just that the
    // first record is current: setRecNo(1) leaves it false.
    bof_ = true;
    eof_ = view_.empty();
    afterScrollEvents();
}

void DataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // The last record is known only when the cursor has been read to its end.
    FetchAll();
    runEvent(BeforeScroll);
    cur_ = int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    afterScrollEvents();
}

// Moves by up to `distance` records and returns how far it really went. With 10 records and cur_
// 7, MoveBy(5) aims at 12, stops at 9, sets eof_ and returns 2.
int DataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    runEvent(BeforeScroll);
    int moved = 0;
    // Once eof_ is set, going further forward does nothing; the same holds for bof_ and going
    // back.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        int target = cur_ + distance;
        if (distance > 0) fetchUntil(target);
        if (target >= int(view_.size())) {
            target = int(view_.size()) - 1;
            // Set when the move goes past the last record: landing exactly on it leaves eof_
            // false, and the next MoveBy(1) returns 0 and sets it.
            eof_ = true;
        }
        if (target < 0) {
            target = 0;
            bof_ = true;
        }
        moved = target - cur_;
        cur_ = target;
        afterScrollEvents();
    }
    return moved;
}

int DataSet::RecNo() const
{
    // Numbers start at 1; -1 stands for no current record or one being inserted.
    if (state_ == DataSetState::Insert || cur_ < 0) return -1;
    return cur_ + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (recNo > int(view_.size())) fetchUntil(recNo - 1);
    // A number outside the view, or that of the current record, is ignored without an error or
    // scroll events.
    if (recNo < 1 || recNo > int(view_.size()) || recNo - 1 == cur_) return;
    runEvent(BeforeScroll);
    cur_ = recNo - 1;
    bof_ = eof_ = false;
    afterScrollEvents();
}

// The caller must pass a position that exists in view_; it is not checked here.
void DataSet::scrollTo(int pos)
{
    runEvent(BeforeScroll);
    cur_ = pos;
    bof_ = eof_ = false;
    afterScrollEvents();
}

// Searches the rows in view from the top and returns a position in view_, or -1. It does not move
// the current record, so Locate and Lookup can share it.
int DataSet::findRow(const QString& keyFields, const RecordValues& keyValues, LocateOptions options)
{
    const QStringList keys = splitKeys(keyFields);
    if (keys.isEmpty() || int(keyValues.size()) != keys.size())
        raiseError(u"Locate: %1 key fields, %2 values"_s.arg(keys.size()).arg(keyValues.size()));
    std::vector<Field*> fs;
    std::vector<rtl::Variant> want;
    std::vector<bool> text;
    for (int k = 0; k < keys.size(); ++k) {
        Field& f = FieldByName(keys[k]);
        fs.push_back(&f);
        // Whatever is not numeric, date or Boolean is compared as text, and the options apply to
        // such fields alone.
        const bool isText = !isNumericType(f.DataType()) && !isDateType(f.DataType()) && f.DataType() != FieldType::Boolean;
        text.push_back(isText);
        rtl::Variant v = keyValues[size_t(k)];
        // A Null or empty key matches a field that is Null or empty, and nothing else.
        if (v.isNullOrEmpty()) {
            want.push_back(rtl::Variant::null());
        } else if (isText) {
            QString s = v.toString();
            // The key is folded once here; the record's text is folded below for each comparison.
            if (options.testFlag(LocateOption::CaseInsensitive)) s = s.toUpper();
            want.push_back(rtl::Variant(s));
        } else {
            want.push_back(f.convert(v));
        }
    }
    // Records not read yet are read a packet at a time until one matches.
    for (size_t p = 0; p < view_.size() || (cursor_ && fetchVisible(1, true) > 0); ++p) {
        // Taken afresh for each position, since reading a packet may have moved rows_.
        const Row& r = rows_[size_t(view_[p])];
        bool match = true;
        for (size_t k = 0; match && k < fs.size(); ++k) {
            const rtl::Variant have = valueOf(r, size_t(fs[k]->Index()));
            if (want[k].isNull() || have.isNullOrEmpty()) {
                match = want[k].isNull() && have.isNullOrEmpty();
            } else if (text[k]) {
                QString s = have.toString();
                if (options.testFlag(LocateOption::CaseInsensitive)) s = s.toUpper();
                const QString w = want[k].toString();
                // With PartialKey, "SIL" finds "SILVA"; without it the whole text must be equal.
                match = options.testFlag(LocateOption::PartialKey) ? s.startsWith(w) : s == w;
            } else if (fs[k]->DataType() == FieldType::Boolean) {
                match = have.toBool() == want[k].toBool();
            } else {
                // Numbers and dates are compared by their numeric value, so differing Variant
                // types do not matter.
                match = have.toDouble() == want[k].toDouble();
            }
        }
        if (match) return int(p);
    }
    return -1;
}

bool DataSet::Locate(const QString& keyFields, const rtl::Variant& keyValue, LocateOptions options)
{
    return Locate(keyFields, RecordValues{keyValue}, options);
}

bool DataSet::Locate(const QString& keyFields, const RecordValues& keyValues, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const int p = findRow(keyFields, keyValues, options);
    // Without a match the position stays, though an edit under way has already been posted or
    // cancelled.
    if (p < 0) return false;
    scrollTo(p);
    return true;
}

rtl::Variant DataSet::Lookup(const QString& keyFields, const RecordValues& keyValues, const QString& resultField)
{
    checkActive();
    const int p = findRow(keyFields, keyValues, {});
    // Resolved before the result is checked, so a wrong field name raises even when no record
    // matches.
    Field& f = FieldByName(resultField);
    if (p < 0) return rtl::Variant::null();
    return valueOf(rows_[size_t(view_[size_t(p)])], size_t(f.Index()));
}

Bookmark DataSet::GetBookmark() const
{
    const Row* r = currentRowPtr();
    if (!r) return {};
    // The id identifies the record; the position is a hint that spares GotoBookmark a search.
    return Bookmark{r->id, cur_};
}

bool DataSet::BookmarkValid(const Bookmark& b) const
{
    // A record that the filter hides or that is marked deleted has no place in view_, so its
    // bookmark is not valid.
    if (b.isNull()) return false;
    for (int p : view_)
        if (rows_[size_t(p)].id == b.id) return true;
    return false;
}

void DataSet::GotoBookmark(const Bookmark& b)
{
    checkActive();
    CheckBrowseMode();
    int pos = -1;
    // The hint counts only if the row there still has the id; after insertions, deletions or a new
    // filter the view is searched instead.
    if (b.hint >= 0 && b.hint < int(view_.size()) && rows_[size_t(view_[size_t(b.hint)])].id == b.id) {
        pos = b.hint;
    } else {
        for (size_t p = 0; p < view_.size(); ++p)
            if (rows_[size_t(view_[p])].id == b.id) { pos = int(p); break; }
    }
    if (b.isNull() || pos < 0) raiseError(rtl::msg::RecordNotFound());
    scrollTo(pos);
}

rtl::Variant DataSet::valueAt(int row, int field) const
{
    // Positions outside the data give Null, not an error.
    if (row < 0 || row >= int(view_.size()) || field < 0 || field >= FieldCount()) return nullValue();
    const Row& r = rows_[size_t(view_[size_t(row)])];
    return size_t(field) < rowWidth() ? valueOf(r, size_t(field)) : nullValue();
}

// ---------------------------------------------------------------- filter

void DataSet::setFilter(const QString& text)
{
    std::shared_ptr<detail::FilterExpr> e;
    // Parsed before a member changes, so a text that makes parse throw leaves the former filter in
    // force.
    if (!text.trimmed().isEmpty()) e = detail::FilterExpr::parse(text);
    filterText_ = text;
    filterExpr_ = std::move(e);
    // While filtering is off or the dataset is closed, the filter is just stored; setFiltered or
    // the next opening puts it to use.
    if (filtered_ && Active()) {
        CheckBrowseMode();
        rebuildView(0);
        notify(DataEvent::DataSetChange);
        First();
    }
}

void DataSet::setFiltered(bool f)
{
    if (filtered_ == f) return;
    // The edit is settled under the old setting, because Post rebuilds the view according to
    // filtered_.
    if (Active()) CheckBrowseMode();
    filtered_ = f;
    if (Active()) {
        rebuildView(0);
        notify(DataEvent::DataSetChange);
        First();
    }
}

// ---------------------------------------------------------------- editing

void DataSet::UpdateRecord()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        raiseError(rtl::msg::NotEditing());
    notify(DataEvent::UpdateData);
}

void DataSet::CheckBrowseMode()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        // Comes before the test of modified_: input still waiting in a control reaches the field
        // now and may set it. An edit without changes is cancelled, so an untouched new record
        // disappears.
        UpdateRecord();
        if (modified_) Post();
        else Cancel();
    }
}

void DataSet::Insert()
{
    doInsert(false);
}

void DataSet::Append()
{
    doInsert(true);
}

void DataSet::doInsert(bool append)
{
    checkActive();
    CheckBrowseMode();
    checkCanModify();
    // An appended record goes after all of them.
    if (append) FetchAll();
    runEvent(BeforeInsert);
    runEvent(BeforeScroll);

    Row r;   // its values are held in edit_ until posted
    r.id = ++idCounter_;
    const Row* current = currentRowPtr();
    // The record to go back to if the insertion is cancelled; 0 if there was none.
    insertPrevId_ = current ? current->id : 0;

    size_t rowIndex = rows_.size();
    int pos = int(view_.size());
    if (!append && cur_ >= 0) {
        // The new record takes the current one's place, in rows_ and in view_, and pushes it down.
        rowIndex = size_t(view_[size_t(cur_)]);
        pos = cur_;
    }
    // An append goes after every held record: nothing to renumber.
    if (rowIndex == rows_.size()) {
        rows_.push_back(r);
    } else {
        rows_.insert(rows_.begin() + std::ptrdiff_t(rowIndex), r);
        // With view_ {0, 2, 5} and cur_ 1, the row goes in at index 2; 2 and 5 become 3 and 6, and
        // view_ ends as {0, 2, 3, 6}.
        for (int& v : view_)
            if (v >= int(rowIndex)) ++v;
    }
    view_.insert(view_.begin() + pos, int(rowIndex));
    cur_ = pos;
    bof_ = eof_ = false;
    editId_ = r.id;
    edit_.assign(fields_.size(), nullValue());
    // Set without an event so that OnNewRecord can write fields; StateChange follows when the
    // defaults are in.
    state_ = DataSetState::Insert;
    modified_ = false;
    try {
        runEvent(OnNewRecord);
    } catch (...) {
        // Undoes the insertion: row and view entry go, and larger indexes drop by one again.
        eraseRow(rowIndex);
        view_.erase(view_.begin() + pos);
        for (int& v : view_)
            if (v > int(rowIndex)) --v;
        // Must precede rebuildView, which would otherwise take the row at cur_ for one being
        // edited and keep it whatever the filter says.
        state_ = DataSetState::Browse;
        rebuildView(insertPrevId_);
        throw;
    }
    // Defaults from OnNewRecord do not count as changes, so leaving the record without input
    // cancels it.
    modified_ = false;
    calcRow(*currentRowPtr());
    notify(DataEvent::StateChange);
    notify(DataEvent::DataSetChange);
    runEvent(AfterInsert);
    runEvent(AfterScroll);
}

void DataSet::Edit()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    // Editing an empty dataset starts a new record instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    checkCanModify();
    runEvent(BeforeEdit);
    // The values are held before the state changes, so observers told of Edit can already read and
    // write them.
    beginEdit(*currentRowPtr());
    modified_ = false;
    setState(DataSetState::Edit);
    runEvent(AfterEdit);
}

void DataSet::checkRequired()
{
    for (Field* f : fields_)
        if (f->Required() && !f->Calculated() && f->IsNull())
            raiseError(rtl::msg::FieldRequired(f->DisplayName()));
}

void DataSet::endEditState(DataSetState next)
{
    // Dropped before the state event, so observers read the stored record.
    dropEdit();
    modified_ = false;
    for (Field* f : fields_) f->modified_ = false;
    setState(next);
}

// Ends an edit. With cached updates the change is only noted in pending_; otherwise applyRecord
// gets it at once. The state changes after that, so if applyRecord throws, the dataset is still in
// edit with its values.
void DataSet::Post()
{
    checkActive();
    UpdateRecord();
    runEvent(BeforePost);
    // Checked after BeforePost, which gives the handler a chance to fill required fields.
    checkRequired();
    Row* r = currentRowPtr();
    const bool inserting = state_ == DataSetState::Insert;
    if (cachedUpdates_) {
        if (inserting) {
            r->status = db::UpdateStatus::Inserted;
            pending_[r->id].seq = nextSeq();
        } else if (modified_ && r->status == db::UpdateStatus::Unmodified) {
            Pending& p = pending_[r->id];
            // The edit is not packed until storeEdit, so the stored record still has the values
            // from before it.
            p.old = storedValues(*r);
            r->status = db::UpdateStatus::Modified;
            p.seq = nextSeq();
        }
    } else if (inserting) {
        applyRecord(UpdateKind::Insert, valuesOf(*r), {});
    } else if (modified_) {
        applyRecord(UpdateKind::Modify, valuesOf(*r), storedValues(*r));
    }
    const uint32_t id = r->id;
    const bool calculated = calcRow(*r);
    // An edit that changed nothing is not packed again.
    if (inserting || modified_ || calculated) storeEdit(*r);
    endEditState(DataSetState::Browse);
    // The new values may no longer pass the filter; then the record leaves the view and a
    // neighbour becomes current.
    if (filtered_) rebuildView(id);
    notify(DataEvent::DataSetChange);
    runEvent(AfterPost);
}

void DataSet::Cancel()
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    runEvent(BeforeCancel);
    // Read now, because endEditState changes the state that Cancel still has to tell apart below.
    const bool inserting = state_ == DataSetState::Insert;
    if (inserting) {
        const size_t rowIndex = size_t(view_[size_t(cur_)]);
        eraseRow(rowIndex);
        view_.erase(view_.begin() + cur_);
        for (int& v : view_)
            if (v > int(rowIndex)) --v;
        // Comes before rebuildView, so that no row is treated as being edited.
        endEditState(DataSetState::Browse);
        rebuildView(insertPrevId_);
        bof_ = eof_ = view_.empty();
    } else {
        endEditState(DataSetState::Browse);   // the record keeps its values as stored
    }
    notify(DataEvent::DataSetChange);
    runEvent(AfterCancel);
    if (inserting) runEvent(AfterScroll);
}

void DataSet::Delete()
{
    checkActive();
    // A record not posted yet is simply given up.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty()) raiseError(rtl::msg::DataSetEmpty());
    checkCanModify();
    runEvent(BeforeDelete);
    runEvent(BeforeScroll);
    Row* r = currentRowPtr();
    const size_t rowIndex = size_t(view_[size_t(cur_)]);
    const bool editing = state_ == DataSetState::Edit;
    // The record as stored: edits not posted do not count.
    const RecordValues stored = storedValues(*r);
    bool erase = true;
    if (cachedUpdates_) {
        // A record inserted since the last commit was not applied as far as the cache knows, so it
        // is erased outright. Others stay in rows_, marked and out of view, so that ApplyUpdates
        // can pass them on and CancelUpdates can bring them back.
        if (r->status != db::UpdateStatus::Inserted) {
            if (editing) dropEdit();
            // A record already modified keeps its first old values and its place in the order.
            if (r->status == db::UpdateStatus::Unmodified) {
                Pending& p = pending_[r->id];
                p.old = stored;
                p.seq = nextSeq();
            }
            r->status = db::UpdateStatus::Deleted;
            erase = false;
        }
    } else {
        // Comes before the row is erased: if it throws, the record is still here.
        applyRecord(UpdateKind::Delete, stored, stored);
    }
    if (erase) {
        eraseRow(rowIndex);
        for (int& v : view_)
            if (v > int(rowIndex)) --v;
    }
    view_.erase(view_.begin() + cur_);
    // The following record moves into the gap and becomes current; after deleting the last one,
    // the one before it does.
    if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
    bof_ = eof_ = view_.empty();
    if (editing) endEditState(DataSetState::Browse);
    notify(DataEvent::DataSetChange);
    runEvent(AfterDelete);
    runEvent(AfterScroll);
}

// Does nothing here, so posting and deleting change the records in memory alone.
void DataSet::applyRecord(UpdateKind, const RecordValues&, const RecordValues&)
{
}

void DataSet::internalRefresh()
{
    // Empties pending_ too, so cached changes not yet applied are lost by a refresh.
    clearRows();
    internalOpen();
}

// ---------------------------------------------------------------- cached updates

void DataSet::setCachedUpdates(bool c)
{
    if (cachedUpdates_ == c) return;
    // Turning the cache off on an open dataset discards its changes; it does not apply them.
    if (!c && Active()) CancelUpdates();
    cachedUpdates_ = c;
}

bool DataSet::UpdatesPending() const
{
    if (!cachedUpdates_) return false;
    for (const Row& r : rows_)
        if (r.status != db::UpdateStatus::Unmodified) return true;
    return false;
}

db::UpdateStatus DataSet::UpdateStatus() const
{
    // A record being inserted counts as Inserted before it is posted.
    if (state_ == DataSetState::Insert) return db::UpdateStatus::Inserted;
    const Row* r = currentRowPtr();
    return r ? r->status : db::UpdateStatus::Unmodified;
}

// Passes the cached changes to applyRecord. Statuses and old values are left alone, so the changes
// stay pending until CommitUpdates, and after a failure the whole set can be applied again.
void DataSet::ApplyUpdates()
{
    checkActive();
    if (!cachedUpdates_) raiseError(rtl::msg::NotCachedUpdates());
    CheckBrowseMode();
    static const RecordValues none;
    // Points into rows_ and pending_, so neither may change until the loop below has ended.
    std::vector<std::pair<const Row*, const Pending*>> pending;
    for (const Row& r : rows_) {
        if (r.status == db::UpdateStatus::Unmodified) continue;
        static const Pending nothing;
        const auto p = pending_.find(r.id);
        pending.emplace_back(&r, p != pending_.end() ? &p->second : &nothing);
    }
    // Sorted by the order the changes were first made, not by row: a record inserted at the top
    // after others were edited is applied after them.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.second->seq < b.second->seq; });
    for (const auto& [r, p] : pending) {
        switch (r->status) {
        case db::UpdateStatus::Inserted: applyRecord(UpdateKind::Insert, valuesOf(*r), none); break;
        // The old values let applyRecord tell what the record held before the change.
        case db::UpdateStatus::Modified: applyRecord(UpdateKind::Modify, valuesOf(*r), p->old); break;
        case db::UpdateStatus::Deleted: applyRecord(UpdateKind::Delete, p->old, p->old); break;
        case db::UpdateStatus::Unmodified: break;
        }
    }
}

// Makes the present values the unmodified state, to be called once ApplyUpdates has succeeded.
// Rows marked deleted are now really removed and the old values forgotten.
void DataSet::CommitUpdates()
{
    if (!Active()) return;
    const Row* current = currentRowPtr();
    const uint32_t keep = current ? current->id : 0;
    const bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    bool changed = false;
    for (Row& r : rows_) {
        if (r.status == db::UpdateStatus::Deleted) {
            store_.remove(r.record);
            changed = true;
            continue;
        }
        r.status = db::UpdateStatus::Unmodified;
        kept.push_back(r);
    }
    rows_ = std::move(kept);
    pending_.clear();
    // If no row was removed, the indexes in view_ still hold, and a running edit is left
    // undisturbed.
    if (changed || !editing) {
        rebuildView(keep);
        if (!editing) notify(DataEvent::DataSetChange);
    }
}

// Returns to the state before the cached changes: inserted rows go, modified and deleted ones get
// their old values back.
void DataSet::CancelUpdates()
{
    if (!Active()) return;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
    const Row* current = currentRowPtr();
    const uint32_t keep = current ? current->id : 0;
    std::vector<Row> kept;
    kept.reserve(rows_.size());
    for (Row& r : rows_) {
        if (r.status == db::UpdateStatus::Inserted) {
            store_.remove(r.record);
            continue;
        }
        if (r.status != db::UpdateStatus::Unmodified) {
            const auto p = pending_.find(r.id);
            if (p != pending_.end()) {
                RecordValues& old = p->second.old;
                // Where fewer old values were kept than the record now has, the rest is taken from
                // the stored record.
                for (size_t i = old.size(); i < rowWidth(); ++i) old.push_back(store_.value(r.record, i));
                setValues(r, old);
            }
            r.status = db::UpdateStatus::Unmodified;
        }
        kept.push_back(r);
    }
    rows_ = std::move(kept);
    pending_.clear();
    // Restored values may change calculated fields, and the filter may depend on those, so this
    // comes before the view is rebuilt.
    calcAll();
    rebuildView(keep);
    bof_ = view_.empty();
    eof_ = view_.empty();
    notify(DataEvent::DataSetChange);
}

}  // namespace db
