/*
 * Stands between one dataset and the controls that watch it, passing events to the observers first
 * and then to the On... handlers. The dataset's events enter through dataEvent, which drops them
 * while the source is disabled, and leave through deliver. State and Edit also treat a disabled
 * source as one without a dataset. The dataset is not owned: whichever side goes first tells the
 * other, through removeDataSource or dataSetGone.
 */
#include "db/DataSource.h"

#include <algorithm>

namespace db {

DataSource::DataSource(db::DataSet* dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (dataSet_) dataSet_->removeDataSource(this);
    // The list is moved out before the onGone calls, so an onGone that calls removeObserver does
    // not change the list being walked.
    const std::vector<Entry> entries = std::move(observers_);
    observers_.clear();
    for (const Entry& e : entries)
        if (e.onGone) e.onGone();
}

void DataSource::setDataSet(db::DataSet* ds)
{
    if (ds == dataSet_) return;
    if (dataSet_) dataSet_->removeDataSource(this);
    dataSet_ = ds;
    if (dataSet_) dataSet_->addDataSource(this);
    if (enabled_) {
        dataEvent(DataEvent::ActiveChange, nullptr);
        dataEvent(DataEvent::StateChange, nullptr);
    }
}

void DataSource::dataSetGone()
{
    dataSet_ = nullptr;
    if (enabled_) {
        dataEvent(DataEvent::ActiveChange, nullptr);
        dataEvent(DataEvent::StateChange, nullptr);
    }
}

void DataSource::setEnabled(bool e)
{
    if (enabled_ == e) return;
    enabled_ = e;
    // Goes to deliver directly, because dataEvent would swallow the news that the source has just
    // been disabled.
    deliver(DataEvent::ActiveChange, nullptr);
    deliver(DataEvent::StateChange, nullptr);
}

DataSetState DataSource::State() const
{
    if (!dataSet_ || !enabled_) return DataSetState::Inactive;
    return dataSet_->State();
}

bool DataSource::Edit()
{
    if (!dataSet_ || !enabled_ || !dataSet_->Active()) return false;
    const DataSetState s = dataSet_->State();
    if (s == DataSetState::Edit || s == DataSetState::Insert) return true;
    if (!autoEdit_ || s != DataSetState::Browse) return false;
    dataSet_->Edit();
    // The state is read again, so the answer reflects what the dataset really did with the
    // request.
    return dataSet_->State() == DataSetState::Edit || dataSet_->State() == DataSetState::Insert;
}

int DataSource::addObserver(Observer o, std::function<void()> onGone)
{
    const int token = nextToken_++;
    observers_.push_back(Entry{token, std::move(o), std::move(onGone)});
    return token;
}

void DataSource::removeObserver(int token)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [token](const Entry& e) { return e.token == token; }),
                     observers_.end());
}

void DataSource::dataEvent(DataEvent e, Field* f)
{
    if (enabled_) deliver(e, f);
}

void DataSource::deliver(DataEvent e, Field* f)
{
    // Observers may come and go while one of them runs.
    std::vector<int> tokens;
    tokens.reserve(observers_.size());
    for (const Entry& en : observers_) tokens.push_back(en.token);
    for (int t : tokens) {
        auto it = std::find_if(observers_.begin(), observers_.end(), [t](const Entry& en) { return en.token == t; });
        if (it == observers_.end()) continue;
        // The call runs on a copy: an observer that removes itself or adds another would otherwise
        // destroy or move the function being executed.
        Observer o = it->observer;
        if (o) o(e, f);
    }
    switch (e) {
    case DataEvent::ActiveChange:
        // Both handlers run here, so attaching a dataset to an enabled source fires OnStateChange
        // twice, once per event, and OnDataChange once.
        if (OnStateChange) OnStateChange(*this);
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case DataEvent::StateChange:
        if (OnStateChange) OnStateChange(*this);
        break;
    case DataEvent::DataSetChange:
    case DataEvent::Scroll:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case DataEvent::RecordChange:
        if (OnDataChange) OnDataChange(*this, f);
        break;
    case DataEvent::UpdateData:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    }
}

}  // namespace db
