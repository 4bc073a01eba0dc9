#pragma once
// What an edit lets the user type for a number or a date: a character that
// cannot be part of one is refused as it is typed; a text on its way to a
// valid value ("-", "12/05/") is accepted as unfinished. The rules are the
// ones rtl's conversions read (Brazilian decimal comma, "dd/mm/yyyy").

#include "db/Types.h"

#include <QValidator>

namespace vcl {

class NumberValidator : public QValidator {
public:
    // decimals: 0 for whole numbers (no comma), a positive number caps the
    // digits after the comma, -1 leaves them free.
    explicit NumberValidator(int decimals = -1, QObject* parent = nullptr) : QValidator(parent), decimals_(decimals) {}
    State validate(QString& input, int& pos) const override;
    int decimals() const { return decimals_; }

private:
    int decimals_;
};

enum class DateParts { Date, Time, DateTime };

class DateValidator : public QValidator {
public:
    explicit DateValidator(DateParts parts = DateParts::Date, QObject* parent = nullptr)
        : QValidator(parent), parts_(parts) {}
    State validate(QString& input, int& pos) const override;
    DateParts parts() const { return parts_; }

private:
    DateParts parts_;
};

// The validator for an edit of a field of type `type`, owned by `parent`;
// nullptr for the kinds that take any text.
QValidator* validatorForField(db::FieldType type, QObject* parent);

}  // namespace vcl
