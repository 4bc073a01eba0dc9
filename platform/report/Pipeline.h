#pragma once
// A data pipeline: what a report reads its records from. It walks a dataset
// (given directly or through a data source) and is known to report templates
// by its user name. As a component it can be owned by a window and found by
// name there; templates look pipelines up among their report owner's components.

#include "vcl/Component.h"

#include <QString>

namespace db {
class DataSet;
class DataSource;
class Field;
}

namespace report {

class DataPipeline : public vcl::Component {
public:
    explicit DataPipeline(vcl::Component* owner = nullptr, const QString& name = {});
    DataPipeline(db::DataSet* dataSet, const QString& userName);
    const char* ClassName() const override { return "TDataPipeline"; }

    // The name templates use; the component name when not set.
    QString UserName() const { return userName_.isEmpty() ? Name() : userName_; }
    void SetUserName(const QString& n) { userName_ = n; }

    // One of the two: the dataset itself or a data source over it.
    db::DataSet* DataSet() const;
    void SetDataSet(db::DataSet* ds) { dataSet_ = ds; }
    db::DataSource* DataSource() const { return dataSource_; }
    void SetDataSource(db::DataSource* src) { dataSource_ = src; }

    // Opens a closed dataset when a report starts reading it.
    bool AutoOpen = true;

    // ---- used while a report is generated
    // Opens the dataset when needed; false when there is none to read.
    bool open();
    bool eof() const;
    bool isEmpty() const;
    void first();
    void next();
    // The field of the current record; raises when the dataset lacks it.
    db::Field& field(const QString& name) const;

private:
    db::DataSet* requireDataSet() const;

    QString userName_;
    db::DataSet* dataSet_ = nullptr;
    db::DataSource* dataSource_ = nullptr;
};

}  // namespace report
