#pragma once
// Field and parameter kinds shared by the dataset layer and the drivers.

#include "rtl/Exception.h"
#include "rtl/Variant.h"

#include <QString>
#include <vector>

namespace db {

enum class FieldType {
    Unknown,
    String, WideString, FixedChar,
    ShortInt, Byte, Smallint, Word, Integer, LongWord, Largeint, AutoInc,
    Boolean,
    Float, Single, Currency, BCD, FMTBcd,
    Date, Time, DateTime, TimeStamp,
    Bytes, VarBytes, Blob, Memo, WideMemo, Graphic,
};
const char* fieldTypeName(FieldType t);
bool isBlobType(FieldType t);     // Blob, Memo, WideMemo, Graphic
bool isNumericType(FieldType t);
bool isDateType(FieldType t);     // Date, Time, DateTime, TimeStamp

enum class ParamDirection { Unknown, Input, Output, InputOutput, Result };

// A column of a result as the driver describes it.
struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;        // characters for strings
    int precision = 0;   // NUMBER(p,s)
    int scale = 0;
};

// A value bound to a statement by name (case-insensitive, without the colon).
struct BindValue {
    QString name;
    rtl::Variant value;
    FieldType type = FieldType::Unknown;   // requested kind; Unknown binds by the variant's kind
    ParamDirection direction = ParamDirection::Input;
    bool secret = false;   // never shown to statement logs
};
using BindList = std::vector<BindValue>;

// Errors of the database layer.
RTL_DECLARE_EXCEPTION(EDatabaseError, rtl::Exception)

// An error the database engine reported; `code` is the Oracle-style error
// number where one applies (20000-20999 for application errors, 1 for a
// unique key, 942 for a missing table...), 0 otherwise.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(QString message, int code = 0) : EDatabaseError(std::move(message)), code_(code) {}
    int code() const { return code_; }
    const char* className() const override { return "EDBEngineError"; }

private:
    int code_;
};

}  // namespace db
