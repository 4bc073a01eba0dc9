#pragma once
// The client-side filter text of a dataset: comparisons of fields with
// literals ('text', numbers with a '.' decimal point, NULL), IS [NOT] NULL,
// AND, OR, NOT and parentheses. Keywords and field names ignore case.

#include <QString>
#include <memory>

namespace db {
class DataSet;
}

namespace db::detail {

class FilterExpr {
public:
    virtual ~FilterExpr() = default;
    // Raises EDatabaseError on a text it cannot read.
    static std::shared_ptr<FilterExpr> parse(const QString& text);
    // Evaluates against the dataset's record in focus.
    virtual bool evaluate(const DataSet& ds) const = 0;
};

}  // namespace db::detail
