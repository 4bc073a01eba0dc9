#include "soap/Values.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <stdexcept>

namespace soap {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool validDecimal(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && digit(s[i])) {
        ++i;
        ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) {
            ++i;
            ++fracDigits;
        }
    }
    return i == s.size() && intDigits + fracDigits > 0;
}

// Reads exactly n digits at s[i] into out.
bool number(std::string_view s, std::size_t& i, std::size_t n, int& out)
{
    if (i + n > s.size())
        return false;
    out = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!digit(s[i + k]))
            return false;
        out = out * 10 + (s[i + k] - '0');
    }
    i += n;
    return true;
}

bool expect(std::string_view s, std::size_t& i, char c)
{
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

bool validDateTime(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    std::size_t yearStart = i;
    while (i < s.size() && digit(s[i]))
        ++i;
    if (i - yearStart < 4)
        return false;
    int month, day, hour, minute, second;
    if (!expect(s, i, '-') || !number(s, i, 2, month) || !expect(s, i, '-') || !number(s, i, 2, day)
        || !expect(s, i, 'T') || !number(s, i, 2, hour) || !expect(s, i, ':') || !number(s, i, 2, minute)
        || !expect(s, i, ':') || !number(s, i, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 59)
        return false;
    if (expect(s, i, '.')) {
        std::size_t start = i;
        while (i < s.size() && digit(s[i]))
            ++i;
        if (i == start)
            return false;
    }
    if (i == s.size())
        return true;
    if (s[i] == 'Z')
        return i + 1 == s.size();
    if (s[i] != '+' && s[i] != '-')
        return false;
    ++i;
    int oh, om;
    return number(s, i, 2, oh) && expect(s, i, ':') && number(s, i, 2, om) && i == s.size() && oh <= 14
        && om <= 59;
}

} // namespace

XsDecimal::XsDecimal(std::string_view lexical) : text_(lexical)
{
    if (!validDecimal(lexical))
        throw std::invalid_argument("invalid xs:decimal lexical form");
}

std::optional<XsDecimal> XsDecimal::parse(std::string_view lexical)
{
    if (!validDecimal(lexical))
        return std::nullopt;
    return XsDecimal(Valid{}, std::string(lexical));
}

XsDecimal XsDecimal::fromInteger(std::int64_t value) { return XsDecimal(Valid{}, std::to_string(value)); }

XsDateTime::XsDateTime(std::string_view lexical) : text_(lexical)
{
    if (!validDateTime(lexical))
        throw std::invalid_argument("invalid xs:dateTime lexical form");
}

std::optional<XsDateTime> XsDateTime::parse(std::string_view lexical)
{
    if (!validDateTime(lexical))
        return std::nullopt;
    return XsDateTime(Valid{}, std::string(lexical));
}

XmlDocRef parseXmlDocument(std::string_view text, std::size_t maxBytes)
{
    if (text.size() > maxBytes)
        throw std::invalid_argument("XML document too large");
    // No entity substitution, no DTD loading, no network, no huge-document mode.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    if (!doc)
        throw std::invalid_argument("malformed XML document");
    if (!xmlDocGetRootElement(doc) || doc->intSubset) {
        xmlFreeDoc(doc);
        throw std::invalid_argument("XML document without a root element or with a DTD");
    }
    return XmlDocRef(doc, [](_xmlDoc* d) { xmlFreeDoc(d); });
}

} // namespace soap
