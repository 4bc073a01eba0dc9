/*
 * Fills an in-memory dataset either from declared field definitions or by copying the fields,
 * presentation and rows of another dataset. The choice rests on provider_ at the time internalOpen
 * runs: null means the definitions, anything else is the source. CreateDataSet and CopyFrom set it
 * for a single opening through openFrom, which puts the earlier provider back even when opening
 * fails.
 */
#include "db/MemDataSet.h"

#include "rtl/Messages.h"

namespace db {

void FieldDefList::Add(const QString& name, FieldType type, int size, bool required)
{
    Def d;
    d.column.name = name;
    d.column.type = type;
    d.column.size = size;
    d.required = required;
    defs_.push_back(d);
}

MemDataSet::~MemDataSet()
{
    closeSilently();
}

void MemDataSet::openFrom(db::DataSet* source)
{
    db::DataSet* saved = provider_;
    provider_ = source;
    try {
        Open();
    } catch (...) {
        provider_ = saved;
        throw;
    }
    provider_ = saved;
}

void MemDataSet::CreateDataSet()
{
    checkInactive();
    openFrom(nullptr);
}

void MemDataSet::EmptyDataSet()
{
    checkActive();
    // A pending edit is dropped while its record still exists. Listeners are told last, once both
    // end flags show an empty set.
    Cancel();
    clearRows();
    bof_ = eof_ = true;
    notify(DataEvent::DataSetChange);
}

void MemDataSet::CopyFrom(db::DataSet& source)
{
    // Tested before Close, so a refused source leaves this dataset as it was.
    if (!source.Active()) raiseError(rtl::msg::DataSetClosed());
    Close();
    openFrom(&source);
}

void MemDataSet::internalRefresh()
{
    // Without a source the records live only here: nothing to read again.
    if (provider_) DataSet::internalRefresh();
}

void MemDataSet::internalOpen()
{
    if (!provider_) {
        std::vector<Column> cols;
        for (const auto& d : defs_.defs_) cols.push_back(d.column);
        setupFields(cols);
        // The required flag is kept beside the column and not handed to setupFields, so it needs a
        // second pass once the fields exist.
        for (const auto& d : defs_.defs_)
            if (d.required) FieldByName(d.column.name).setRequired(true);
        return;
    }
    db::DataSet& src = *provider_;
    const bool wasActive = src.Active();
    if (!wasActive) src.Open();
    std::vector<Column> cols;
    for (int i = 0; i < src.FieldCount(); ++i) {
        const Field& f = src.Fields(i);
        Column c;
        c.name = f.FieldName();
        c.type = f.DataType();
        c.size = f.Size();
        c.precision = f.Precision();
        cols.push_back(c);
    }
    setupFields(cols);
    // Presentation travels with the copy.
    for (int i = 0; i < src.FieldCount() && i < FieldCount(); ++i) {
        Field& to = Fields(i);
        const Field& from = src.Fields(i);
        if (to.Persistent()) continue;
        // A label equal to the field name counts as none set and is passed on empty.
        to.setDisplayLabel(from.DisplayLabel() == from.FieldName() ? QString() : from.DisplayLabel());
        to.setDisplayFormat(from.DisplayFormat());
        to.setVisible(from.Visible());
    }
    const int n = src.RecordCount();
    for (int r = 0; r < n; ++r) {
        RecordValues values;
        values.reserve(size_t(src.FieldCount()));
        for (int i = 0; i < src.FieldCount(); ++i) values.push_back(src.valueAt(r, i));
        addRow(std::move(values));
    }
    if (!wasActive) src.Close();
}

}  // namespace db

