#pragma once

// Contract data files (*.wsd) and their checks.
//
// A data file describes one contract unit. Lines starting with '#' are
// comments. A keyword at the start of a line opens a declaration; indented
// lines below it belong to it.
//
//   unit <Name>                     first line: the unit (also the C++ namespace)
//   import <Unit>                   units whose types may be copied; this unit's types are
//                                   compared with theirs (below)
//   nsbase <Namespace>              dotted namespace paths are relative to this named namespace
//   fieldorder ordinal|declared     the order every message type's fields must follow
//                                   (ordinal: byte order of the names, upper case first)
//   expect <what> <n>               totals the unit must reach; every one is required:
//                                   porttypes operations methods params classes fields
//                                   itemnames enums values arrays aliases
//
//   porttype <Name>
//     guid {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
//     namespace <ns>
//     encoding <text>|-             - for empty
//     action <ns>|-                 SOAP action pattern with %operationName%
//     style document|rpc|http       document: invoke option ioDocument; rpc and http
//                                   (the HTTP GET/POST bindings) have none
//     details freight|explicit|none operation details: by the freight platform's rule,
//                                   as written, or none
//     op <slot> <Name> [-> <Type>]  operations in slot order; no result: a procedure
//       in|var|out <name> <Type> [(<words>)] [secret]
//                                   parenthesised: the parameter has a registration with
//                                   these flag words; with details explicit also ns=<ns>
//                                   and items=<Name>; secret: a credential (see below)
//       result <Name> (<flags>) [(<words>)]
//                                   details explicit: return element name and flags, and
//                                   its parameter registration
//
//   class <Name> [xml=<X>] ns=<ns> [element=<E>] [order=declared] [twin=<T>]
//     <Field> <Type> [<flag>...] [items=<Item>] [secret]
//   enum <Name> [xml=<X>] ns=<ns> [twin=<T>]
//     <value>                       one wire name a line, in ordinal order
//   array <Name> [xml=<X>] ns=<ns> of <Type> [item=<Item>] [twin=<T>]
//   alias <Name> [xml=<X>] ns=<ns> of <Type>
//   copy <Name> [element=<E>]       the imported unit's type of that name; type names in it
//                                   then mean this unit's types
//
// Types of a unit and of the units it imports agree on the wire wherever they
// meet. The generator compares, field by field and through every type they
// name (XML name, namespace, kind, flags, item names, enumeration values):
// - each copy with the imported type it copies;
// - each type given twin=<T> with the imported type <T> (a twin is the same XML
//   type under another class name, since each unit numbers its classes itself);
// - every other type with each imported message, enumeration or array type of
//   the same XML name and namespace.
// A field or parameter marked secret holds a credential or a password: the
// writer masks it when asked for a diagnostic copy. Twins and copies must agree
// on the mark.
//
// Types: xs:string xs:int xs:long xs:short xs:unsignedByte xs:boolean xs:double
// xs:decimal xs:dateTime xs:anyType xmldoc, or a type of the unit (an element
// class too).
// Flags: opt unb nil unq attr text any ref qual.
// <ns>: {Named}suffix for a named namespace, a dotted path under nsbase, or
// (without nsbase) a literal URI.
//
// A namespaces file lists the named namespaces:
//   namespace <Name> host=<default host> path=<fixed path>
// The URI is the host, one "/" and the path; path=- stands for the host alone,
// with no closing "/".

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace wsgen {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Location {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

struct NamespaceExpr {
    std::string name;     // named namespace, empty for a literal
    std::string suffix;
    bool operator==(const NamespaceExpr&) const = default;
};

struct NamespaceDef {
    std::string name, host, path;
    bool hostOnly = false;   // path=-
};

enum class Kind { String, Int, Long, Short, UnsignedByte, Boolean, Double, Decimal, DateTime, AnyType,
                  XmlDocument, Message, Enumeration, Array };

struct FieldDef {
    std::string name;
    std::string type;
    std::uint16_t flags = 0;
    std::string items;
    bool secret = false;
    Location loc;
    Kind kind = Kind::String;     // resolved
};

struct ClassDef {
    std::string name, xml, element, twin;
    NamespaceExpr ns;
    bool declaredOrder = false;
    std::vector<FieldDef> fields;
    Location loc;
};

struct EnumDef {
    std::string name, xml, twin;
    NamespaceExpr ns;
    std::vector<std::string> values;
    std::vector<std::string> cppValues;   // resolved: ASCII identifiers
    Location loc;
};

struct ArrayDef {
    std::string name, xml, twin;
    NamespaceExpr ns;
    std::string itemType, itemName;
    Location loc;
    Kind itemKind = Kind::String;   // resolved
    std::string effectiveItemName;  // resolved
};

struct AliasDef {
    std::string name, xml;
    NamespaceExpr ns;
    std::string type;
    Location loc;
    Kind kind = Kind::String;       // resolved
};

enum class ParamMode { In, Var, Out };

struct ParamDef {
    ParamMode mode = ParamMode::In;
    std::string name, type;
    bool registered = false;
    std::uint16_t flags = 0;
    std::optional<NamespaceExpr> ns;
    std::string items;
    bool secret = false;
    Location loc;
    Kind kind = Kind::String;       // resolved
};

struct OpDef {
    int slot = 0;
    std::string name, result;       // empty result: a procedure
    std::vector<ParamDef> params;
    bool hasResultSpec = false;     // "result" line (details explicit)
    std::string returnName;
    std::uint16_t returnFlags = 0;
    bool resultParamRegistered = false;
    std::uint16_t resultParamFlags = 0;
    std::optional<NamespaceExpr> resultNs;
    std::string resultItems;
    Location loc;
    Kind resultKind = Kind::Message;   // resolved
};

enum class Details { None, Freight, Explicit };

struct PortDef {
    std::string name, guid, encoding;
    NamespaceExpr ns;
    bool hasNs = false;
    bool hasAction = false;
    NamespaceExpr action;
    bool document = false;
    bool hasStyle = false;
    Details details = Details::None;
    std::vector<OpDef> ops;
    Location loc;
};

enum class DeclKind { Class, Enum, Array, Alias, Copy };

struct Decl {
    DeclKind kind;
    std::size_t index;
};

struct CopyDef {
    std::string name, element;
    bool hasElement = false;
    Location loc;
};

struct UnitDef {
    std::string name, file, nsbase;
    std::vector<std::string> imports;
    bool ordinalOrder = true;
    std::map<std::string, long> expects;
    std::vector<PortDef> ports;
    std::vector<ClassDef> classes;
    std::vector<EnumDef> enums;
    std::vector<ArrayDef> arrays;
    std::vector<AliasDef> aliases;
    std::vector<CopyDef> copies;
    std::vector<Decl> decls;       // declaration order; copies are replaced on resolution
    std::vector<std::pair<std::string, std::string>> copied;   // resolved: copied type, unit copied from
};

// Registration totals of a resolved unit.
struct Totals {
    long porttypes = 0, operations = 0, methods = 0, params = 0, classes = 0, fields = 0, itemnames = 0, enums = 0,
         values = 0, arrays = 0, aliases = 0;
    std::map<std::string, long> asMap() const;
};

std::vector<NamespaceDef> parseNamespaces(const std::string& text, const std::string& file);
UnitDef parseUnit(const std::string& text, const std::string& file);

// Expands copies from the imported units, resolves every type name in the unit
// and checks the unit; throws Error listing every problem found.
void resolveUnit(UnitDef& unit, const std::vector<UnitDef>& others, const std::vector<NamespaceDef>& namespaces);

Totals totals(const UnitDef& unit);

// Helpers shared with the emitter.
std::string cppEnumerator(const std::string& wireName);   // throws Error
bool isSchemaType(const std::string& type);
Kind schemaKind(const std::string& type);

} // namespace wsgen
