#include "soap/Values.h"

#include <libxml/parser.h>

#include <stdexcept>
#include <string>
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

namespace {

// Refuses an element with more attributes than `maxAttributes` before the
// parser sees it: the parser's check for repeated attribute names grows with
// the square of their number. One pass over the text; comments, CDATA,
// processing instructions and quoted values are skipped.
void checkAttributeCounts(std::string_view text, std::size_t maxAttributes)
{
    const std::size_t n = text.size();
    auto skipTo = [&](std::size_t from, std::string_view end) {
        const std::size_t at = text.find(end, from);
        return at == std::string_view::npos ? n : at + end.size();
    };
    std::size_t i = 0;
    while (i < n) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) return;
        const std::string_view rest = text.substr(lt);
        if (rest.starts_with("<!--")) { i = skipTo(lt + 4, "-->"); continue; }
        if (rest.starts_with("<![CDATA[")) { i = skipTo(lt + 9, "]]>"); continue; }
        if (rest.starts_with("<?")) { i = skipTo(lt + 2, "?>"); continue; }
        std::size_t attributes = 0;
        std::size_t j = lt + 1;
        while (j < n && text[j] != '>') {
            const char c = text[j];
            if (c == '"' || c == '\'') {
                const std::size_t close = text.find(c, j + 1);
                j = close == std::string_view::npos ? n : close + 1;
                continue;
            }
            if (c == '=' && ++attributes > maxAttributes)
                throw std::invalid_argument("documento XML recusado: um elemento tem mais de " + std::to_string(maxAttributes)
                                            + " atributos");
            ++j;
        }
        i = j + 1;
    }
}

} // namespace

XmlDocRef parseXmlDocument(std::string_view text, std::size_t maxBytes, std::size_t maxAttributes)
{
    if (text.size() > maxBytes)
        throw std::invalid_argument("documento XML recusado: " + std::to_string(text.size()) + " bytes, acima do limite de "
                                    + std::to_string(maxBytes));
    checkAttributeCounts(text, maxAttributes);
    // No entity substitution, no DTD loading, no network, no huge-document mode.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    if (!doc)
        throw std::invalid_argument("documento XML malformado");
    if (!xmlDocGetRootElement(doc) || doc->intSubset) {
        xmlFreeDoc(doc);
        throw std::invalid_argument("documento XML sem elemento raiz ou com DTD");
    }
    return XmlDocRef(doc, [](_xmlDoc* d) { xmlFreeDoc(d); });
}

} // namespace soap
