/*
 * Resolves a dataset at each call, the directly set one before the data source's, and passes
 * reading on to it. Without a dataset, open() reports false and eof() and isEmpty() report true,
 * so a reading loop simply ends, whereas first(), next() and field() raise through
 * requireDataSet().
 */
#include "report/Pipeline.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "report/Model.h"

using namespace Qt::StringLiterals;

namespace report {

DataPipeline::DataPipeline(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

DataPipeline::DataPipeline(db::DataSet* dataSet, const QString& userName)
    : vcl::Component(nullptr, userName), userName_(userName), dataSet_(dataSet)
{
}

db::DataSet* DataPipeline::DataSet() const
{
    if (dataSet_) return dataSet_;
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

db::DataSet* DataPipeline::requireDataSet() const
{
    db::DataSet* ds = DataSet();
    if (!ds) throw EReportError(u"O pipeline de dados \"%1\" não tem dataset."_s.arg(UserName()));
    return ds;
}

bool DataPipeline::open()
{
    db::DataSet* ds = DataSet();
    if (!ds) return false;
    // An already open dataset is used as it stands; an empty one still gives true, so callers test
    // isEmpty() or eof() separately.
    if (!ds->Active()) {
        if (!AutoOpen) return false;
        ds->Open();
    }
    return true;
}

bool DataPipeline::eof() const
{
    const db::DataSet* ds = DataSet();
    return !ds || !ds->Active() || ds->Eof();
}

bool DataPipeline::isEmpty() const
{
    const db::DataSet* ds = DataSet();
    return !ds || !ds->Active() || ds->IsEmpty();
}

void DataPipeline::first() { requireDataSet()->First(); }

void DataPipeline::next() { requireDataSet()->Next(); }

db::Field& DataPipeline::field(const QString& name) const { return requireDataSet()->FieldByName(name); }

}  // namespace report
