/*
 * Builds the full URI of each named namespace once, in the constructor, from a configured or
 * default host and a fixed path. Later lookups only read that map, and resolve appends a
 * reference's suffix to what it finds there.
 */
#include "soap/NamespaceSettings.h"

#include <stdexcept>

namespace soap {

namespace {

bool schemeChar(char c, bool first)
{
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return first ? alpha : alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string join(std::string_view host, const NamespaceDefinition& d)
{
    while (!host.empty() && host.back() == '/')
        host.remove_suffix(1);
    std::string out(host);
    if (d.hostOnly)
        return out;
    out += '/';
    out += d.path;
    return out;
}

} // namespace

bool NamespaceSettings::validHost(std::string_view host)
{
    std::size_t sep = host.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return false;
    for (std::size_t i = 0; i < sep; ++i)
        if (!schemeChar(host[i], i == 0))
            return false;
    std::string_view authority = host.substr(sep + 3);
    if (!authority.empty() && authority.back() == '/')
        authority.remove_suffix(1);
    if (authority.empty())
        return false;
    // The URI ends up in attribute texts and SOAP actions built by concatenation.
    for (char c : authority) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '/' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\'
            || c == '%' || c == '?' || c == '#' || c == ',' || c == '[' || c == ']')
            return false;
    }
    return true;
}

NamespaceSettings::NamespaceSettings(std::span<const NamespaceDefinition> definitions, const SettingsSource& source)
{
    for (const auto& d : definitions) {
        std::string host(d.defaultHost);
        if (source) {
            // An absent setting keeps the default silently, while a refused one also leaves an
            // entry in problems_.
            if (auto configured = source(d.name)) {
                if (validHost(*configured))
                    host = *configured;
                else
                    problems_.push_back("namespace host of " + std::string(d.name)
                                        + " is not an absolute scheme://host; the default is kept");
            }
        }
        // A name defined twice keeps the later definition.
        uris_[std::string(d.name)] = join(host, d);
    }
}

const std::string& NamespaceSettings::uri(std::string_view name) const
{
    auto it = uris_.find(name);
    if (it == uris_.end())
        throw std::out_of_range("unknown namespace " + std::string(name));
    return it->second;
}

std::string NamespaceSettings::resolve(const NamespaceRef& ref) const
{
    // An empty name marks a literal URI, which needs no lookup and so cannot throw for an unknown
    // name.
    if (ref.name.empty())
        return std::string(ref.suffix);
    return uri(ref.name) + std::string(ref.suffix);
}

} // namespace soap
