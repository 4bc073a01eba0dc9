#pragma once
// Links data-aware controls (and detail queries) to a dataset: a plain list of
// observers that hear the dataset's events.

#include "db/DataSet.h"

#include <functional>
#include <vector>

namespace db {

class DataSource {
public:
    using Observer = std::function<void(DataEvent, Field*)>;

    explicit DataSource(db::DataSet* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    QString Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    db::DataSet* DataSet() const { return dataSet_; }
    void setDataSet(db::DataSet* ds);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool AutoEdit() const { return autoEdit_; }
    void setAutoEdit(bool a) { autoEdit_ = a; }
    // The dataset's state; Inactive without a dataset or while disabled.
    DataSetState State() const;
    // What a control does before its first change: puts a browsing dataset into
    // edit when AutoEdit is on. False when the dataset cannot be edited from here.
    bool Edit();

    // Observers hear every event while the source is enabled. onGone runs when the
    // source is destroyed first, so the observer can forget it. Returns a token.
    int addObserver(Observer o, std::function<void()> onGone = {});
    void removeObserver(int token);

    // Events shaped like the original component's.
    std::function<void(DataSource&, Field*)> OnDataChange;   // scroll, record or field change
    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&)> OnUpdateData;

    // Called by the dataset.
    void dataEvent(DataEvent e, Field* f);
    void dataSetGone();

private:
    void deliver(DataEvent e, Field* f);
    struct Entry {
        int token;
        Observer observer;
        std::function<void()> onGone;
    };
    QString name_;
    db::DataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    std::vector<Entry> observers_;
    int nextToken_ = 1;
};

}  // namespace db
