#pragma once
// Statement parameters: a value with a declared type and direction, matched by
// name without regard to case.

#include "db/Types.h"

#include <QByteArray>
#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Field;

class Param {
public:
    explicit Param(const QString& name = {}, FieldType type = FieldType::Unknown,
                   ParamDirection direction = ParamDirection::Unknown);

    const QString& Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    FieldType DataType() const { return type_; }
    void setDataType(FieldType t) { type_ = t; }
    ParamDirection ParamType() const { return direction_; }
    void setParamType(ParamDirection d) { direction_ = d; }

    // Assigning a value marks the param bound. Value() keeps the declared type;
    // an undeclared one takes the kind of the value.
    const rtl::Variant& Value() const { return value_; }
    void setValue(const rtl::Variant& v);
    QString AsString() const { return value_.toString(); }
    void setAsString(const QString& v);
    double AsFloat() const;
    void setAsFloat(double v);
    int AsInteger() const;
    void setAsInteger(int v);
    rtl::TDateTime AsDateTime() const;
    void setAsDateTime(rtl::TDateTime v);
    void setAsDate(rtl::TDateTime v);
    rtl::Currency AsCurrency() const;
    void setAsCurrency(rtl::Currency v);
    bool AsBoolean() const;
    void setAsBoolean(bool v);
    QByteArray AsBlob() const { return value_.toBytes(); }
    void setAsBlob(const QByteArray& v);
    void setAsMemo(const QString& v);

    void Clear();                       // null, still bound
    bool IsNull() const { return value_.isNullOrEmpty(); }
    bool Bound() const { return bound_; }
    void setBound(bool b) { bound_ = b; }

    void Assign(const Param& other);    // name, type, direction, value and bound
    void AssignField(const Field& f);   // type and value of a field; the name stays
    // The value converted to the declared type, as bound to a statement.
    rtl::Variant boundValue() const;
    void boundValueInto(rtl::Variant& out) const;   // the same, into `out`

private:
    // Takes a value of a type: the param is bound.
    void bind(FieldType type, const rtl::Variant& value);

    QString name_;
    FieldType type_;
    ParamDirection direction_;
    rtl::Variant value_;
    bool bound_ = false;
};

class ParamList {
public:
    ParamList() = default;
    ParamList(const ParamList& other) { Assign(other); }
    ParamList& operator=(const ParamList& other) { Assign(other); return *this; }

    int Count() const { return int(items_.size()); }
    Param& operator[](int index) const { return Items(index); }
    Param& Items(int index) const;          // raises rtl::EListError out of range
    // By name, without regard to case; any string view, not copied.
    Param* FindParam(QAnyStringView name) const;
    Param& ParamByName(QAnyStringView name) const;   // raises "Parâmetro 'X' não encontrado"
    Param& CreateParam(FieldType type, const QString& name, ParamDirection direction = ParamDirection::Input);
    void Clear() { items_.clear(); }
    // Copies every param (names, types, directions, values).
    void Assign(const ParamList& other);
    // Copies the values of the params of the same name.
    void AssignValues(const ParamList& other);
    // Takes the params a statement text names, keeping the values of names that remain.
    void rebuild(const QStringList& names);

    BindList bindList() const;
    // The same into `out`, reusing its storage.
    void fillBindList(BindList& out) const;
    // Writes the values an execution returned into the output params.
    void takeOutputs(const BindList& binds);

private:
    std::vector<std::unique_ptr<Param>> items_;
};

// The parameter names of a statement in order of first use: ":name" and ":1",
// skipping string literals, quoted identifiers, comments, ":=" and "::".
QStringList parseParamNames(const QString& sql);
// The text sent to the engine: "::" outside literals and comments becomes ":".
QString unescapeColons(const QString& sql);

}  // namespace db
