/*
 * Names the field types and sorts them into blob, numeric and date groups by plain comparison,
 * with no state.
 */
#include "db/Types.h"

namespace db {

const char* fieldTypeName(FieldType t)
{
    // There is no default case, so a compiler that checks enum switches can point out an
    // enumerator added without a name.
    switch (t) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::String: return "String";
    case FieldType::WideString: return "WideString";
    case FieldType::FixedChar: return "FixedChar";
    case FieldType::ShortInt: return "ShortInt";
    case FieldType::Byte: return "Byte";
    case FieldType::Smallint: return "Smallint";
    case FieldType::Word: return "Word";
    case FieldType::Integer: return "Integer";
    case FieldType::LongWord: return "LongWord";
    case FieldType::Largeint: return "Largeint";
    case FieldType::AutoInc: return "AutoInc";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Float: return "Float";
    case FieldType::Single: return "Single";
    case FieldType::Currency: return "Currency";
    case FieldType::BCD: return "BCD";
    case FieldType::FMTBcd: return "FMTBcd";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::TimeStamp: return "TimeStamp";
    case FieldType::Bytes: return "Bytes";
    case FieldType::VarBytes: return "VarBytes";
    case FieldType::Blob: return "Blob";
    case FieldType::Memo: return "Memo";
    case FieldType::WideMemo: return "WideMemo";
    case FieldType::Graphic: return "Graphic";
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer; it
    // gets the same name as Unknown.
    return "Unknown";
}

bool isBlobType(FieldType t)
{
    // Bytes and VarBytes are not in this group, although they hold binary data too.
    return t == FieldType::Blob || t == FieldType::Memo || t == FieldType::WideMemo || t == FieldType::Graphic;
}

bool isNumericType(FieldType t)
{
    // Boolean falls to the default and is not numeric. A new numeric type must be listed here, or
    // it is silently treated as something else.
    switch (t) {
    case FieldType::ShortInt: case FieldType::Byte: case FieldType::Smallint: case FieldType::Word:
    case FieldType::Integer: case FieldType::LongWord: case FieldType::Largeint: case FieldType::AutoInc:
    case FieldType::Float: case FieldType::Single: case FieldType::Currency: case FieldType::BCD:
    case FieldType::FMTBcd:
        return true;
    default:
        return false;
    }
}

bool isDateType(FieldType t)
{
    // Time belongs to the group although it carries no date, so a caller that needs a calendar day
    // must test further.
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime || t == FieldType::TimeStamp;
}

}  // namespace db
