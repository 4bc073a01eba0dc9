#pragma once

#include "soap/Export.h"
#include "soap/Registries.h"
#include "soap/Remotable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

// Document/literal serialization of messages and request bodies, following the
// registrations: XML names and namespaces of the types, declared field order,
// optional fields only once set, item element names, enumeration wire names.
//
// Policies the contracts leave to the runtime:
// - a nil object in a nillable element is written with xsi:nil="true"; in a
//   plain element as an empty element;
// - an array without an item name uses its type's default item name;
// - an unqualified (unq) element carries no namespace; an unbounded (unb)
//   array repeats the field's element for each item, with no wrapper;
// - arrays of xs:unsignedByte are one base64 text;
// - xs:anyType values carry xsi:type; xs:double uses the shortest exact form,
//   INF, -INF and NaN;
// - text that is not valid UTF-8 or holds characters XML cannot carry is
//   refused with WriteError (which names the field, never its value).
class SOAP_API WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fields and parameters marked secret (credentials, certificate passwords) go
// on the wire as they are; a diagnostic copy, the only form that may reach a
// log, a dump or an error report, writes each such element with a mask in
// place of its text.
enum class Secrets : std::uint8_t { Write, Mask };

SOAP_API std::string writeMessage(const Registries& registries, const Remotable& message,
                                  Secrets secrets = Secrets::Write);

// Arguments in parameter order, each in the storage of its parameter's kind.
using Arguments = std::vector<FieldValue>;

// The body element of a document-style request: the operation's element in the
// port type's namespace with one element per parameter. RPC port types are
// registered only and refused here.
SOAP_API std::string writeRequest(const Registries& registries, std::string_view portType,
                                  std::string_view operation, const Arguments& arguments,
                                  Secrets secrets = Secrets::Write);

// The text a diagnostic copy writes in place of a secret.
inline constexpr std::string_view kSecretMask = "********";

} // namespace soap
