#pragma once

// Static description of contract types and port types. Generated contract
// units define these as constant tables; the registries and the writer read them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace soap {

class Remotable;
struct TypeDescriptor;

namespace flags {
inline constexpr std::uint16_t Opt = 1;
inline constexpr std::uint16_t Unb = 2;
inline constexpr std::uint16_t Nil = 4;
inline constexpr std::uint16_t Unq = 8;
inline constexpr std::uint16_t Attr = 16;
inline constexpr std::uint16_t Text = 32;
inline constexpr std::uint16_t Any = 64;
inline constexpr std::uint16_t Ref = 128;
inline constexpr std::uint16_t Qual = 256;
} // namespace flags

enum class FieldKind : std::uint8_t {
    String, Int, Long, Short, UnsignedByte, Boolean, Double, Decimal, DateTime,
    AnyType, XmlDocument, Message, Enumeration, Array,
};

enum class TypeKind : std::uint8_t { Message, Array, Enumeration, Alias };

// A namespace: a named namespace of the settings followed by a fixed suffix,
// or, with an empty name, the suffix alone as a literal URI.
struct NamespaceRef {
    std::string_view name;
    std::string_view suffix;
};

struct FieldDescriptor {
    std::string_view name;
    FieldKind kind;
    std::uint16_t flags;
    const TypeDescriptor* type;   // message, enumeration or array type; null for schema types
    std::string_view itemName;    // item element name of an array field, empty for the default
    bool secret = false;          // a password: masked in diagnostic copies
};

struct TypeDescriptor {
    TypeKind kind;
    std::string_view unit;
    std::string_view name;
    std::string_view xmlName;
    NamespaceRef ns;
    const TypeDescriptor* base;       // element class: the numbered class it derives from
    const FieldDescriptor* fields;    // message: all fields, an element class shares its base's
    std::uint32_t fieldCount;
    FieldKind itemKind;               // array: kind of its items; alias: the aliased kind
    const TypeDescriptor* itemType;   // array of messages or enumeration values
    std::string_view defaultItemName; // array: item element name when a field names none
    const std::string_view* values;   // enumeration: wire names in ordinal order
    std::uint32_t valueCount;
    Remotable* (*create)();           // message: a new object of this class
};

enum class ParamMode : std::uint8_t { In, Var, Out };

struct ParamDescriptor {
    std::string_view name;
    ParamMode mode;
    FieldKind kind;
    const TypeDescriptor* type;
    bool registered;              // has a RegisterParamInfo
    std::uint16_t flags;
    bool hasNamespace;
    NamespaceRef ns;
    std::string_view itemName;
    bool secret = false;          // a credential: masked in diagnostic copies
};

struct OperationDescriptor {
    std::string_view name;
    const ParamDescriptor* params;
    std::uint32_t paramCount;
    bool hasResult;               // false for procedures
    FieldKind resultKind;
    const TypeDescriptor* resultType;
    // Operation details (only for port types that register them).
    bool registersDetails;
    std::string_view returnName;
    std::uint16_t returnFlags;
    bool resultParamRegistered;
    std::uint16_t resultParamFlags;
    bool resultHasNamespace;
    NamespaceRef resultNs;
    std::string_view resultItemName;
};

struct PortTypeDescriptor {
    std::string_view unit;
    std::string_view name;
    std::string_view guid;
    NamespaceRef ns;
    std::string_view encoding;
    bool hasAction;
    NamespaceRef action;          // pattern with "%operationName%"
    bool document;                // invoke option ioDocument
    const OperationDescriptor* operations;
    std::uint32_t operationCount;
};

// One contract unit: its port types, then its types in registration order.
struct UnitDescriptor {
    std::string_view name;
    const PortTypeDescriptor* const* portTypes;
    std::uint32_t portTypeCount;
    const TypeDescriptor* const* types;
    std::uint32_t typeCount;
};

inline bool isElementClass(const TypeDescriptor& t) { return t.kind == TypeKind::Message && t.base != nullptr; }

// True when an object of class t may stand where class of is declared.
inline bool derivesFrom(const TypeDescriptor* t, const TypeDescriptor* of)
{
    for (; t; t = t->base)
        if (t == of)
            return true;
    return false;
}

} // namespace soap
