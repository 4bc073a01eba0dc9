#pragma once
// A dataset that lives in memory only: declared fields, full editing, and
// copies of other datasets.

#include "db/DataSet.h"

namespace db {

class FieldDefList {
public:
    void Add(const QString& name, FieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    const Column& operator[](int i) const { return defs_.at(size_t(i)).column; }

private:
    friend class MemDataSet;
    struct Def {
        Column column;
        bool required = false;
    };
    std::vector<Def> defs_;
};

class MemDataSet : public DataSet {
public:
    MemDataSet() = default;
    ~MemDataSet() override;

    FieldDefList& FieldDefs() { return defs_; }
    // Opens the dataset empty with the declared fields.
    void CreateDataSet();
    // Removes every record; the dataset stays open.
    void EmptyDataSet();

    // Where Open takes its records: the source's fields and visible records, in
    // its order. A closed source is opened for the copy and closed again.
    db::DataSet* ProviderDataSet() const { return provider_; }
    void setProviderDataSet(db::DataSet* source) { provider_ = source; }
    // Closes and opens again as a copy of `source` (which must be open).
    void CopyFrom(db::DataSet& source);

protected:
    void internalOpen() override;
    void internalRefresh() override;

private:
    // Opens from `source` (nullptr: from the field defs); the provider stays as it was.
    void openFrom(db::DataSet* source);

    FieldDefList defs_;
    db::DataSet* provider_ = nullptr;
};

}  // namespace db
