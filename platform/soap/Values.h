#pragma once

#include "soap/Export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct _xmlDoc;

namespace soap {

// xs:decimal held as its lexical form, so no digit is lost to binary floating point.
class SOAP_API XsDecimal {
public:
    XsDecimal() : text_("0") {}
    explicit XsDecimal(std::string_view lexical);   // throws std::invalid_argument
    static std::optional<XsDecimal> parse(std::string_view lexical);
    static XsDecimal fromInteger(std::int64_t value);

    const std::string& text() const { return text_; }
    friend bool operator==(const XsDecimal&, const XsDecimal&) = default;

private:
    struct Valid {};
    XsDecimal(Valid, std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// xs:dateTime held as its lexical form (date, time, optional fraction and offset).
class SOAP_API XsDateTime {
public:
    XsDateTime() : text_("0001-01-01T00:00:00") {}
    explicit XsDateTime(std::string_view lexical);  // throws std::invalid_argument
    static std::optional<XsDateTime> parse(std::string_view lexical);

    const std::string& text() const { return text_; }
    friend bool operator==(const XsDateTime&, const XsDateTime&) = default;

private:
    struct Valid {};
    XsDateTime(Valid, std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// xs:anyType: an untyped value; empty (monostate) is written as nil.
using AnyValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

// An XML document held by reference count, never owned by the message.
using XmlDocRef = std::shared_ptr<_xmlDoc>;

// Parses outside XML text without network access, entity expansion or DTD
// loading. The documents the contracts carry (a dataset's schema) are a few
// kilobytes with a handful of attributes per element: texts above maxBytes
// and elements with more than maxAttributes attributes are refused before
// parsing. Throws std::invalid_argument with a message in Portuguese.
inline constexpr std::size_t kXmlDocumentMaxBytes = 1u << 20;
inline constexpr std::size_t kXmlElementMaxAttributes = 64;
SOAP_API XmlDocRef parseXmlDocument(std::string_view text, std::size_t maxBytes = kXmlDocumentMaxBytes,
                                    std::size_t maxAttributes = kXmlElementMaxAttributes);

} // namespace soap
