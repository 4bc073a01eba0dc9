#pragma once
// A control's subscription to a data source's events: dropped when the
// control points elsewhere or goes, forgotten when the source goes first.

#include "db/DataSource.h"

#include <functional>
#include <utility>

namespace vcl {

class DataSourceLink {
public:
    DataSourceLink() = default;
    DataSourceLink(const DataSourceLink&) = delete;
    DataSourceLink& operator=(const DataSourceLink&) = delete;
    ~DataSourceLink() { detach(); }

    db::DataSource* source() const { return source_; }

    void attach(db::DataSource* source, db::DataSource::Observer observer, std::function<void()> onGone = {})
    {
        detach();
        source_ = source;
        if (!source_) return;
        token_ = source_->addObserver(std::move(observer), [this, onGone = std::move(onGone)] {
            source_ = nullptr;
            token_ = 0;
            if (onGone) onGone();
        });
    }

    void detach()
    {
        if (source_) source_->removeObserver(token_);
        source_ = nullptr;
        token_ = 0;
    }

private:
    db::DataSource* source_ = nullptr;
    int token_ = 0;
};

}  // namespace vcl
